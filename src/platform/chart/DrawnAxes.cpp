// The axes drawn by the program: grid, lines, ticks and labels, where Qt Charts put its own.
#include "platform/chart/DrawnAxes.h"

#include "core/Extended.h"

#include <QAbstractAxis>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {
// The gap between a label and its axis's line, which is also the ticks' length.
constexpr double LabelPadding = 4;
// Qt Charts counts one pixel more beside each axis's labels.
constexpr double AxisExtra = 1;
// A label's box is its text with half a pixel all round and a pixel for the text cursor.
constexpr double BoxMargin = 0.5;
constexpr double CursorWidth = 1;
// Where Qt Charts' labels had their text in their boxes (measured: their pixels match at 1x
// and 2x).
const QPointF TextInBox(1, 1);
// No axis takes more than this share of the chart's room across it.
constexpr double LargestAxisShare = 0.4;
// An edge without an axis keeps half a pixel of the room.
constexpr double EdgeWithoutAxis = 0.5;
} // namespace

DrawnAxes::DrawnAxes(const QAbstractAxis &axisX, const QAbstractAxis &axisY, QGraphicsItem *parent)
    : QGraphicsItem(parent), x_{{}, &axisX}, y_{{}, &axisY}, font_(axisX.labelsFont()),
      boxHeight_(BoxHeight(font_))
{
    // Above the grid of Qt Charts' own plot and below the series, as its axes were.
    setZValue(3);
    setFlag(ItemHasNoContents, false);
}

DrawnAxes::~DrawnAxes() = default;

double DrawnAxes::BoxHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).lineSpacing()) + 2 * BoxMargin + CursorWidth;
}

void DrawnAxes::SetTicks(Qt::Orientation orientation, const std::vector<AxisTick> &ticks,
                         double minimum, double maximum)
{
    Axis &axis = orientation == Qt::Horizontal ? x_ : y_;
    font_ = axis.axis->labelsFont();
    boxHeight_ = BoxHeight(font_);
    const Extended per = 1 / (Extended(maximum) - minimum);
    axis.labels.clear();
    axis.labels.reserve(ticks.size());
    for (const AxisTick &tick : ticks) {
        Label label;
        label.unit = double((tick.value - Extended(minimum)) * per);
        label.text = tick.label;
        label.layout = std::make_unique<QTextLayout>(tick.label, font_);
        label.layout->setCacheEnabled(true);
        label.layout->beginLayout();
        QTextLine line = label.layout->createLine();
        label.layout->endLayout();
        label.width = line.naturalTextWidth() + 2 * BoxMargin + CursorWidth;
        axis.labels.push_back(std::move(label));
    }
    update();
}

double DrawnAxes::LeftWidth() const
{
    // Qt Charts' layout gave an axis at least the room of a label cut short to "...".
    double widest =
        QFontMetricsF(font_).horizontalAdvance(QStringLiteral("...")) + 2 * BoxMargin + CursorWidth;
    for (const Label &label : y_.labels)
        widest = std::max(widest, label.width);
    return widest + LabelPadding + AxisExtra;
}

double DrawnAxes::BottomHeight() const
{
    // With no labels too, the height of one, "...".
    return boxHeight_ + LabelPadding + AxisExtra;
}

namespace {
// An axis's extent, cut to its share of the room across it.
double Squeezed(double extent, double room)
{
    const int most = int(LargestAxisShare * room);
    return extent > most ? extent * (most / extent) : extent;
}
} // namespace

QRectF DrawnAxes::PlotWithin(const QRectF &room) const
{
    const double left = Squeezed(LeftWidth(), room.width());
    const double bottom = Squeezed(BottomHeight(), room.height());
    return room.adjusted(std::max(left, EdgeWithoutAxis), EdgeWithoutAxis, -EdgeWithoutAxis,
                         -std::max(bottom, EdgeWithoutAxis));
}

void DrawnAxes::SetPlot(const QRectF &room, const QRectF &plot)
{
    prepareGeometryChange();
    plot_ = plot;
    // Qt Charts gave each axis a rectangle of whole pixels, cut towards zero.
    const double left = Squeezed(LeftWidth(), room.width());
    lineX_ = int(plot.left() - left) + int(left);
    lineY_ = int(plot.bottom());
    update();
}

QRectF DrawnAxes::boundingRect() const
{
    return parentItem() ? parentItem()->boundingRect() : QRectF();
}

double DrawnAxes::TickX(double unit) const
{
    return unit * plot_.width() + plot_.left();
}

double DrawnAxes::TickY(double unit) const
{
    return -unit * plot_.height() + plot_.bottom();
}

QPointF DrawnAxes::LabelAt(Qt::Orientation orientation, const Label &label) const
{
    if (orientation == Qt::Horizontal)
        return QPointF(std::min(TickX(label.unit), plot_.right()) - label.width / 2,
                       lineY_ + LabelPadding)
            .toPoint();
    return QPointF(lineX_ - label.width - LabelPadding,
                   std::max(TickY(label.unit), plot_.top()) - boxHeight_ / 2)
        .toPoint();
}

std::vector<DrawnAxes::DrawnLabel> DrawnAxes::Labels(Qt::Orientation orientation) const
{
    const Axis &axis = orientation == Qt::Horizontal ? x_ : y_;
    std::vector<DrawnLabel> drawn;
    for (const Label &label : axis.labels)
        drawn.push_back(
            {label.text, QRectF(LabelAt(orientation, label), QSizeF(label.width, boxHeight_))});
    return drawn;
}

void DrawnAxes::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!plot_.isValid())
        return;
    painter->save();
    painter->setPen(x_.axis->gridLinePen());
    for (const Label &label : x_.labels) {
        const double x = TickX(label.unit);
        if (x >= plot_.left() && x <= plot_.right())
            painter->drawLine(QLineF(x, plot_.top(), x, plot_.bottom()));
    }
    painter->drawLine(QLineF(plot_.right(), plot_.top(), plot_.right(), plot_.bottom()));
    painter->drawLine(QLineF(plot_.left(), plot_.top(), plot_.left(), plot_.bottom()));
    painter->setPen(y_.axis->gridLinePen());
    for (const Label &label : y_.labels) {
        const double y = TickY(label.unit);
        if (y >= plot_.top() && y <= plot_.bottom())
            painter->drawLine(QLineF(plot_.left(), y, plot_.right(), y));
    }
    painter->drawLine(QLineF(plot_.left(), plot_.top(), plot_.right(), plot_.top()));
    painter->drawLine(QLineF(plot_.left(), plot_.bottom(), plot_.right(), plot_.bottom()));

    painter->setPen(x_.axis->linePen());
    painter->drawLine(QLineF(plot_.left(), lineY_, plot_.right(), lineY_));
    for (const Label &label : x_.labels) {
        const double x = TickX(label.unit);
        if (x >= plot_.left() && x <= plot_.right())
            painter->drawLine(QLineF(x, lineY_, x, lineY_ + LabelPadding));
    }
    painter->setPen(y_.axis->linePen());
    painter->drawLine(QLineF(lineX_, plot_.top(), lineX_, plot_.bottom()));
    for (const Label &label : y_.labels) {
        const double y = TickY(label.unit);
        if (y >= plot_.top() && y <= plot_.bottom())
            painter->drawLine(QLineF(lineX_ - LabelPadding, y, lineX_, y));
    }

    for (const auto &[orientation, axis] :
         {std::pair(Qt::Horizontal, &x_), std::pair(Qt::Vertical, &y_)}) {
        painter->setPen(axis->axis->labelsBrush().color());
        for (const Label &label : axis->labels)
            label.layout->draw(painter, LabelAt(orientation, label) + TextInBox);
    }
    painter->restore();
}
