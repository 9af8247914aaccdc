#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <span>

// Where Qt Charts puts a data point on the paint device: a point's position in the plot is
// ((x - minX) * (width / (maxX - minX)), height - (y - minY) * (height / (maxY - minY))), and
// the plot's top left corner is added to that.
struct PixelMapping
{
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    QRectF plot; // in device pixels

    bool operator==(const PixelMapping &) const = default;
};

// The points of a line through `points` (in ascending x) that light the same pixels as all of
// them, when Qt draws the line one pixel wide, without antialiasing and with flat caps: per
// pixel column of the plot the first, the highest, the lowest and the last point (M4), plus,
// where Qt's rasterizer would light a pixel that a line through those four does not, the two
// ends of the segment that lights it; and the nearest point beyond each side of the plot, so
// that the line runs out of it. Empty when the mapping has no area or an axis has no range.
QList<QPointF> ReduceToPixels(std::span<const QPointF> points, const PixelMapping &mapping);
