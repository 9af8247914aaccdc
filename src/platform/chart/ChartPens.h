#pragma once

// The pen of every drawing on the chart, its width in the chart's own pixels.

#include <QColor>
#include <QPen>

// A pen of the chart's drawings, `width` in the chart's own pixels (device-independent): the
// painter's scale takes it to the device, so a line keeps its weight beside the text and the grid
// on a screen of any density, in a PNG of any scale, in SVG, in PDF and on paper. One such pixel
// on a device of the same density is Qt's fastest one-pixel line.
inline QPen ChartPen(const QColor &color, qreal width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(color, width, style, Qt::FlatCap);
}
