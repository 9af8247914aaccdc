#pragma once

// The chart's stack of drawings and an owner's drawing at its place in it.

#include <QGraphicsItem>

#include <functional>

// The chart's drawings, bottom to top. Each is stacked among Qt Charts' own items by its z value:
// Qt Charts puts its grid and axes at 3 and its series at 4, each series over those added before.
enum class ChartStack
{
    // The owner's drawing beneath every series.
    BelowSeries,
    // A series beneath the others, wherever it comes in the chart's list.
    BackSeries,
    // Where Qt Charts puts a series.
    Series,
    // The owner's drawing over every series.
    AboveSeries,
};

constexpr qreal StackZ(ChartStack place)
{
    switch (place) {
    case ChartStack::BelowSeries:
        return 3.5;
    case ChartStack::BackSeries:
        return 3.75;
    case ChartStack::Series:
        return 4;
    case ChartStack::AboveSeries:
        return 4.5;
    }
    return 4;
}

// A drawing of the owner's inside a chart, at its place in the chart's stack. It paints in the
// chart's coordinates, inside the application's guard, and also into the chart's pictures.
class ChartLayer : public QGraphicsItem
{
public:
    using Painter = std::function<void(QPainter &painter)>;

    ChartLayer(QGraphicsItem *chart, ChartStack place, Painter paint);

    // Before the chart's size changes, which is the layer's.
    void ChartResizing() { prepareGeometryChange(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    Painter paint_;
};
