// An owner's drawing as a graphics item at its place in the chart's stack.
#include "platform/chart/ChartLayer.h"

#include "platform/TApplication.h"

#include <utility>

ChartLayer::ChartLayer(QGraphicsItem *chart, ChartStack place, Painter paint)
    : QGraphicsItem(chart), paint_(std::move(paint))
{
    setZValue(StackZ(place));
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QRectF ChartLayer::boundingRect() const
{
    // The painter clips to the plot; the chart's whole area is where that may be.
    return parentItem()->boundingRect();
}

void ChartLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    Application->Guard([&] { paint_(*painter); });
}
