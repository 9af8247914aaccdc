#pragma once

// The axes' lines, ticks, grid and labels, drawn in the chart's scene by the program itself.

#include "core/AxisTicks.h"

#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QAbstractAxis;

// What the chart shows of its left and bottom axis: a grid line at each tick and along the
// plot's edges, the axis lines with their ticks, and each tick's label centred on its value,
// in the axes' own pens, colour and font. It lays out as Qt Charts laid out its own axes over
// this plot (the same room for the labels, each on the same whole pixel), so that the plot and
// every pixel around it stay where they were, but each label's text is laid out once, when the
// ticks change, as a plain text layout.
class DrawnAxes : public QGraphicsItem
{
public:
    // Draws for the two axes, with their pens, colour and font.
    DrawnAxes(const QAbstractAxis &axisX, const QAbstractAxis &axisY, QGraphicsItem *parent);
    ~DrawnAxes() override;

    // The ticks of one axis, each at its value's place over [minimum, maximum].
    void SetTicks(Qt::Orientation orientation, const std::vector<AxisTick> &ticks, double minimum,
                  double maximum);
    // The plot within the room the chart leaves it and the axes: the left axis's labels, their
    // padding and the tick beside it, the bottom one's under it.
    QRectF PlotWithin(const QRectF &room) const;
    // The plot to draw around.
    void SetPlot(const QRectF &room, const QRectF &plot);

    // A label as drawn: its text and its box in the chart's coordinates.
    struct DrawnLabel
    {
        QString text;
        QRectF box;
    };
    // The labels of one axis as they are drawn now, in the order of their ticks.
    std::vector<DrawnLabel> Labels(Qt::Orientation orientation) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The height of a line of text in this font as a label's box has it.
    static double BoxHeight(const QFont &font);

private:
    struct Label
    {
        // Its place over the axis, 0 to 1.
        double unit = 0;
        std::unique_ptr<QTextLayout> layout;
        // Its box's width.
        double width = 0;
        QString text;
    };
    struct Axis
    {
        std::vector<Label> labels;
        const QAbstractAxis *axis;
    };
    // Where the labels stand on the plot, each at a whole pixel as Qt Charts put them.
    QPointF LabelAt(Qt::Orientation orientation, const Label &label) const;
    double TickX(double unit) const;
    double TickY(double unit) const;
    // The width of the left axis's labels with their padding and tick, and the height of the
    // bottom one's.
    double LeftWidth() const;
    double BottomHeight() const;

    Axis x_;
    Axis y_;
    QFont font_;
    double boxHeight_;
    QRectF plot_;
    // The left axis's line, and the bottom one's, each on the whole pixel Qt Charts drew it at.
    double lineX_ = 0;
    double lineY_ = 0;
};
