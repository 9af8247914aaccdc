#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>

class QFont;
class QPainter;
class QRectF;

// What the readout shows with a point: lines of text, and lines and markers in data coordinates.
struct TChartReadout
{
    QStringList lines;
    QList<QLineF> segments;
    QList<QPointF> markers;
    // Points on the first segment, each drawn as a short rung across it.
    QList<QPointF> rungs;
};

// Paints a figure's segments, rungs and markers within `plot`; `toScene` takes data coordinates to
// the painter's. The readout and whatever else shows the same figure draw it with this.
void PaintFigure(QPainter &painter, const TChartReadout &figure,
                 const std::function<QPointF(QPointF)> &toScene, const QRectF &plot);

// Paints the readout of `point` over a plot: its segments, its markers and a ring around the
// point, all within `plot`, and its lines in a box beside the point that stays inside `view`.
// `toScene` takes data coordinates to the painter's.
void PaintReadout(QPainter &painter, const TChartReadout &readout, QPointF point,
                  const std::function<QPointF(QPointF)> &toScene, const QRectF &plot,
                  const QRectF &view, const QFont &font);
