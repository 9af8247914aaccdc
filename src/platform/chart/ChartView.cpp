// The chart's view: its input handed to the gestures inside the guard, the readout painted last.
#include "platform/chart/ChartView.h"

#include "platform/TApplication.h"

#include <QEvent>
#include <QMouseEvent>

#include <utility>

// The view gets the chart at its birth: setChart would make it lay out a chart of its own and
// then ours, a millisecond or two of start-up each.
ChartView::ChartView(QChart *chart, ChartGestures::Target &target, Painter paintOver,
                     QWidget *parent)
    : QChartView(chart, parent), target_(target), gestures_(target, *this),
      paintOver_(std::move(paintOver))
{
    setRenderHint(QPainter::Antialiasing, false);
    setFrameShape(QFrame::NoFrame);
    // The panel's colour shows where the chart does not paint; a style sheet would cost more at
    // start-up and would reach the zoom's rubber band too.
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    // Out of the tab order, but a click gives it the focus for the menu key.
    setFocusPolicy(Qt::ClickFocus);
}

void ChartView::mousePressEvent(QMouseEvent *event)
{
    Application->Guard([&] { gestures_.MousePressed(event); });
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    Application->Guard([&] { gestures_.MouseMoved(event); });
}

void ChartView::mouseReleaseEvent(QMouseEvent *event)
{
    Application->Guard([&] { gestures_.MouseReleased(event); });
}

void ChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click.
    Application->Guard([&] { gestures_.MousePressed(event); });
}

void ChartView::wheelEvent(QWheelEvent *event)
{
    Application->Guard([&] { gestures_.WheelTurned(event); });
}

void ChartView::contextMenuEvent(QContextMenuEvent *event)
{
    Application->Guard([&] { gestures_.MenuRequested(event); });
}

bool ChartView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        Application->Guard([&] { target_.HideReadout(); });
    return QChartView::viewportEvent(event);
}

void ChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (paintOver_)
        Application->Guard([&] { paintOver_(*painter); });
}
