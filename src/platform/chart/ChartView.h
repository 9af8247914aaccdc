#pragma once

// The Qt Charts view that owns the chart's input.

#include "platform/chart/ChartGestures.h"

#include <QChartView>

#include <functional>

// The view of a chart that owns its input: the mouse, the wheel and the menu key go to the
// chart's gestures, each inside the application's guard, and what the owner paints over the plot
// comes after the chart. QChartView's own mouse handling is never called: it has nothing to do
// here, and Qt 6.4's press handler looks at the item under the mouse without checking that there
// is one.
class ChartView : public QChartView
{
public:
    // Paints over the chart, in the scene's coordinates.
    using Painter = std::function<void(QPainter &painter)>;

    ChartView(QChart *chart, ChartGestures::Target &target, Painter paintOver, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    ChartGestures::Target &target_;
    ChartGestures gestures_;
    Painter paintOver_;
};
