// The chart's gestures: zoom by drag, pan, the wheel, the click and the menu key.
#include "platform/chart/ChartGestures.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Shorter moves of a pressed mouse are a click.
constexpr double MinimumDrag = 4;
// How much one notch of the wheel zooms.
constexpr double WheelFactor = 1.25;
constexpr double WheelNotch = 120;

QPointF ClampTo(QPointF at, const QRectF &rect)
{
    return {std::clamp(at.x(), rect.left(), rect.right()),
            std::clamp(at.y(), rect.top(), rect.bottom())};
}
} // namespace

ChartGestures::ChartGestures(Target &target, QAbstractScrollArea &view)
    : target_(target), view_(view)
{
}

QPointF ChartGestures::ToDevice(QPointF inView) const
{
    return inView * view_.devicePixelRatioF();
}

bool ChartGestures::Dragged(QPointF at)
{
    const QPointF offset = at - dragStart_;
    dragged_ = dragged_ || std::max(std::fabs(offset.x()), std::fabs(offset.y())) >= MinimumDrag;
    return dragged_;
}

void ChartGestures::MousePressed(QMouseEvent *event)
{
    event->accept();
    if (drag_ != Drag::None)
        return;
    const QPointF at = event->position();
    const QRectF plot = target_.PlotInView();
    if (event->button() == Qt::LeftButton && plot.contains(at))
        drag_ = Drag::Zoom;
    else if (event->button() == Qt::RightButton)
        drag_ = Drag::Pan;
    else
        return;
    dragButton_ = event->button();
    dragged_ = false;
    dragStart_ = at;
    dragPlot_ = plot;
    dragMapping_ = target_.Mapping();
    target_.HideReadout();
}

void ChartGestures::MouseMoved(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    if (drag_ == Drag::None) {
        target_.ShowReadout(at);
        return;
    }
    if (!Dragged(at))
        return;
    if (drag_ == Drag::Pan) {
        PanBy(at - dragStart_);
        return;
    }
    if (!rubberBand_)
        rubberBand_ = new QRubberBand(QRubberBand::Rectangle, view_.viewport());
    rubberBand_->setGeometry(QRectF(dragStart_, ClampTo(at, dragPlot_)).normalized().toRect());
    rubberBand_->show();
}

void ChartGestures::MouseReleased(QMouseEvent *event)
{
    event->accept();
    if (drag_ == Drag::None || event->button() != dragButton_)
        return;
    const Drag drag = std::exchange(drag_, Drag::None);
    if (rubberBand_)
        rubberBand_->hide();
    const QPointF at = event->position();
    if (!Dragged(at) && drag == Drag::Pan) {
        target_.ShowMenu(event->globalPosition().toPoint());
        return;
    }
    if (drag == Drag::Pan)
        PanBy(at - dragStart_);
    else if (dragged_)
        ZoomByDrag(at);
    target_.ShowReadout(at);
}

void ChartGestures::ZoomByDrag(QPointF end)
{
    end = ClampTo(end, dragPlot_);
    const QPointF size = end - dragStart_;
    if (size.x() < 0 || size.y() < 0) {
        target_.ResetZoom();
        return;
    }
    // Too thin a rectangle to zoom into.
    if (size.x() < MinimumDrag || size.y() < MinimumDrag)
        return;
    const QPointF topLeft = dragMapping_.ToValue(ToDevice(dragStart_));
    const QPointF bottomRight = dragMapping_.ToValue(ToDevice(end));
    target_.SetGestureBounds({topLeft.x(), bottomRight.x(), bottomRight.y(), topLeft.y()});
}

void ChartGestures::PanBy(QPointF offset)
{
    // The value under the cursor at the press, with the spans of then, so that the steps of the
    // drag do not add up errors.
    const QPointF grabbed = dragMapping_.ToValue(ToDevice(dragStart_));
    KeepUnder(dragStart_ + offset, grabbed, dragMapping_.SpanX(), dragMapping_.SpanY());
}

void ChartGestures::WheelTurned(QWheelEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    const int delta = event->angleDelta().y();
    if (drag_ != Drag::None || delta == 0 || !target_.PlotInView().contains(at))
        return;
    const double factor = std::pow(WheelFactor, delta / WheelNotch);
    const PlotMapping from = target_.Mapping();
    KeepUnder(at, from.ToValue(ToDevice(at)), from.SpanX() / factor, from.SpanY() / factor);
    // The point under the cursor may be another now.
    target_.ShowReadout(at);
}

// New tick labels can move the plot's edges at once; the ranges follow a few times, so that the
// value stays under the cursor in the plot as it ends up.
void ChartGestures::KeepUnder(QPointF at, QPointF value, double spanX, double spanY)
{
    PlotMapping mapping = target_.Mapping();
    for (int attempt = 0; attempt < 3; ++attempt) {
        target_.SetGestureBounds(mapping.Placing(value, ToDevice(at), spanX, spanY));
        const PlotMapping moved = target_.Mapping();
        if (moved.plot == mapping.plot)
            return;
        mapping = moved;
    }
}

void ChartGestures::MenuRequested(QContextMenuEvent *event)
{
    event->accept();
    // A right click opens the menu when the button comes up without a drag.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    target_.ShowMenu(view_.mapToGlobal(target_.PlotInView().center().toPoint()));
}
