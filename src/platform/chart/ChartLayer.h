#pragma once

#include <QGraphicsItem>

#include <functional>

// A drawing of the owner's inside a chart, stacked among Qt Charts' own items by its z value:
// below the series, or above them. It paints in the chart's coordinates, inside the
// application's guard, and also into the chart's pictures.
class ChartLayer : public QGraphicsItem
{
public:
    using Painter = std::function<void(QPainter &painter)>;

    ChartLayer(QGraphicsItem *chart, qreal z, Painter paint);

    // Before the chart's size changes, which is the layer's.
    void ChartResizing() { prepareGeometryChange(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    Painter paint_;
};
