#pragma once

// The readout's painting over the plot.

#include <QPointF>
#include <QStringList>

#include <functional>

class QFont;
class QPainter;
class QRectF;

// What the readout shows with a point: lines of text, and a drawing of the owner's over the plot.
struct TChartReadout
{
    // Paints within `plot`; `toScene` takes data coordinates to the painter's.
    using Figure = std::function<void(
        QPainter &painter, const std::function<QPointF(QPointF)> &toScene, const QRectF &plot)>;

    QStringList lines;
    Figure figure;
};

// Paints the readout of `point` over a plot: its figure and a ring around the point, both within
// `plot`, and its lines in a box beside the point that stays inside `view`.
// `toScene` takes data coordinates to the painter's.
void PaintReadout(QPainter &painter, const TChartReadout &readout, QPointF point,
                  const std::function<QPointF(QPointF)> &toScene, const QRectF &plot,
                  const QRectF &view, const QFont &font);
