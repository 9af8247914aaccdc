#pragma once

// The state machine of the mouse and the keys over the chart's view.

#include "platform/chart/PlotMapping.h"

#include <QPointF>
#include <QRectF>

class QAbstractScrollArea;
class QContextMenuEvent;
class QMouseEvent;
class QPoint;
class QRubberBand;
class QWheelEvent;

// The mouse over a chart's view: a left drag towards the bottom right zooms into the dragged
// rectangle and one towards the top left brings back the ranges of the data; the wheel zooms
// around the cursor and a right drag pans. A move of a few pixels is a click; a right click or
// the menu key opens the chart's menu. Where no button is held, the mouse moves the readout.
// Positions are in the view's coordinates; values are found through the device's pixels, as the
// chart's mapping has them.
class ChartGestures
{
public:
    // What the gestures act on.
    class Target
    {
    public:
        // The plot in the view's coordinates.
        virtual QRectF PlotInView() const = 0;
        // The axes' ranges on the device's pixels now.
        virtual PlotMapping Mapping() const = 0;
        // Bounds a gesture asks for; an axis keeps its own where the new one would not draw.
        virtual void SetGestureBounds(const PlotBounds &bounds) = 0;
        virtual void ResetZoom() = 0;
        virtual void ShowMenu(const QPoint &globalPosition) = 0;
        virtual void ShowReadout(QPointF at) = 0;
        virtual void HideReadout() = 0;

    protected:
        ~Target() = default;
    };

    ChartGestures(Target &target, QAbstractScrollArea &view);

    void MousePressed(QMouseEvent *event);
    void MouseMoved(QMouseEvent *event);
    void MouseReleased(QMouseEvent *event);
    void WheelTurned(QWheelEvent *event);
    void MenuRequested(QContextMenuEvent *event);

private:
    enum class Drag
    {
        None,
        Zoom,
        Pan,
    };

    // Whether the mouse is now far enough from the press to be more than a click.
    bool Dragged(QPointF at);
    void ZoomByDrag(QPointF end);
    void PanBy(QPointF offset);
    // Ranges of these spans that put the value under the point of the view.
    void KeepUnder(QPointF at, QPointF value, double spanX, double spanY);
    QPointF ToDevice(QPointF inView) const;

    Target &target_;
    QAbstractScrollArea &view_;
    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    bool dragged_ = false;
    QPointF dragStart_;
    // The plot at the press, in the view's coordinates and as a mapping.
    QRectF dragPlot_;
    PlotMapping dragMapping_;
    QRubberBand *rubberBand_ = nullptr;
};
