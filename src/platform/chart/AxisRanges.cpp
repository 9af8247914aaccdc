// The axes' ranges, their ticks with room for the labels, and the titles and offsets at their ends.
#include "platform/chart/AxisRanges.h"

#include "platform/chart/DrawnAxes.h"
#include "platform/chart/TLineSeries.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// A gesture narrows an axis no further than this fraction of its distance from zero: the ticks,
// a few a range, stay apart.
constexpr double SmallestRelativeSpan = 1e-12;
// How many plot widths from the plot a gesture may leave the data at most: Qt Charts gets them
// in plot units, and lines to points this far still leave the plot in their own direction.
constexpr Extended FarthestReach = 1e15L;
// About as many ticks an axis as Qt Charts' own axes showed over this plot.
constexpr int WantedTicks = 10;
// A label of more significant digits is written less an offset: "0,875542" stays whole.
constexpr int MostLabelDigits = 6;

// The largest distance of the range from zero.
double FarthestFromZero(double minimum, double maximum)
{
    return std::max(std::fabs(minimum), std::fabs(maximum));
}

// A span of at least this much, so that an axis over equal values, or values that differ only
// in their last digits, still has a range to draw and ticks to mark it. The widened range stays
// within the doubles, and denormals widen by a few of the smallest steps.
void WidenNarrowSpan(double &minimum, double &maximum)
{
    const double magnitude = FarthestFromZero(minimum, maximum);
    if (maximum > minimum && Extended(maximum) - minimum >= magnitude * SmallestRelativeSpan)
        return;
    const double widen =
        magnitude == 0 ? 1
                       : std::max(magnitude * 0.01, 16 * std::numeric_limits<double>::denorm_min());
    minimum = std::max(minimum - widen, -DBL_MAX);
    maximum = std::min(maximum + widen, DBL_MAX);
}

// Whether a gesture may take an axis there, with the data over [low, high]; where not, the axis
// stays as it is.
bool Drawable(double minimum, double maximum, double low, double high)
{
    const Extended span = Extended(maximum) - minimum;
    return std::isfinite(minimum) && std::isfinite(maximum) && maximum > minimum &&
           span >= FarthestFromZero(minimum, maximum) * SmallestRelativeSpan &&
           Extended(high) - minimum <= FarthestReach * span &&
           maximum - Extended(low) <= FarthestReach * span;
}

// A few pixels between neighbouring labels keep them apart.
constexpr double LabelGap = 6;

// Whether every label has its room between the ticks, over an axis `pixels` long; a single label
// has the axis.
bool LabelsFit(const std::vector<AxisTick> &ticks, double minimum, double maximum, double pixels,
               const QFontMetricsF &metrics, Qt::Orientation orientation)
{
    if (ticks.empty())
        return true;
    const double room = ticks.size() < 2
                            ? pixels
                            : double(pixels * (Extended(ticks[1].value) - ticks[0].value) /
                                     (Extended(maximum) - minimum));
    double needed = 0;
    for (const AxisTick &tick : ticks) {
        needed = std::max(needed, orientation == Qt::Horizontal
                                      ? std::max(metrics.horizontalAdvance(tick.label),
                                                 metrics.boundingRect(tick.label).width())
                                      : metrics.height());
    }
    return needed + LabelGap <= room;
}

// Of the 1-2-5 steps, the finest whose labels fit, but never one that leaves fewer than two
// ticks to read the scale by; where not even two fit, the middle one alone, and where that does
// not either, none.
AxisLabels FittedTicks(const QCategoryAxis *axis, double minimum, double maximum, double pixels)
{
    const QFontMetricsF metrics(axis->labelsFont());
    const auto fits = [&](const AxisLabels &labels) {
        return LabelsFit(labels.ticks, minimum, maximum, pixels, metrics, axis->orientation());
    };
    AxisLabels labels;
    for (int wanted = WantedTicks; wanted >= 2; --wanted) {
        AxisLabels coarser = ShortAxisTicks(minimum, maximum, wanted, MostLabelDigits);
        if (coarser.ticks.size() < 2 && !labels.ticks.empty())
            break;
        labels = std::move(coarser);
        if (fits(labels))
            return labels;
    }
    if (labels.ticks.size() > 1) {
        const AxisTick middle = labels.ticks[(labels.ticks.size() - 1) / 2];
        labels.ticks = {middle};
    }
    if (!fits(labels))
        labels = {};
    return labels;
}

// Before the chart's first layout its plot has no size: the ticks are chosen as if every label
// had its room, and the first layout checks them against the plot it makes. Chosen for a plot of
// no size, they would be the fewest, and the chart laid out once more with the right ones.
const QSizeF NotLaidOut(INFINITY, INFINITY);
} // namespace

AxisRanges::AxisRanges(QChart *chart, QCategoryAxis *axisX, QCategoryAxis *axisY, QObject *parent)
    : QObject(parent), chart_(chart), axisX_(axisX), axisY_(axisY),
      endX_(new QGraphicsSimpleTextItem(chart)), endY_(new QGraphicsSimpleTextItem(chart)),
      drawn_(new DrawnAxes(*axisX, *axisY, chart)), baseMargins_(chart->margins())
{
    // Read bottom to top, as a vertical axis's title is.
    endY_->setRotation(-90);
    connect(chart_, &QChart::plotAreaChanged, this, &AxisRanges::PlaceEnds);
    // The plot is ours to place, within the chart wherever it is resized to.
    connect(chart_, &QGraphicsWidget::geometryChanged, this, &AxisRanges::LayOutPlot);
    for (QCategoryAxis *axis : {axisX_, axisY_}) {
        // Qt Charts' axes only map the plot units onto the plot: their labels, laid out as rich
        // text, cost more than the rest of the chart's first frame, and DrawnAxes draws them.
        axis->setVisible(false);
        axis->setRange(0, 1);
        connect(axis, &QValueAxis::rangeChanged, this, &AxisRanges::AxisRangeChanged);
    }
    Apply(bounds_, NotLaidOut);
}

std::optional<PlotBounds> AxisRanges::OfData(std::span<TLineSeries *const> series)
{
    std::optional<PlotBounds> bounds;
    for (const TLineSeries *source : series) {
        if (source->Count() == 0)
            continue;
        const double firstX = source->XValue(0);
        const double lastX = source->XValue(source->Count() - 1);
        if (!bounds) {
            bounds = PlotBounds{firstX, lastX, source->MinY(), source->MaxY()};
            continue;
        }
        bounds->minX = std::min(bounds->minX, firstX);
        bounds->maxX = std::max(bounds->maxX, lastX);
        bounds->minY = std::min(bounds->minY, source->MinY());
        bounds->maxY = std::max(bounds->maxY, source->MaxY());
    }
    return bounds;
}

void AxisRanges::Set(const PlotBounds &bounds)
{
    PlotBounds widened = bounds;
    WidenNarrowSpan(widened.minX, widened.maxX);
    WidenNarrowSpan(widened.minY, widened.maxY);
    reach_ = widened;
    Apply(widened);
}

void AxisRanges::SetWhereDrawable(const PlotBounds &bounds)
{
    PlotBounds taken = bounds_;
    if (Drawable(bounds.minX, bounds.maxX, reach_.minX, reach_.maxX)) {
        taken.minX = bounds.minX;
        taken.maxX = bounds.maxX;
    }
    if (Drawable(bounds.minY, bounds.maxY, reach_.minY, reach_.maxY)) {
        taken.minY = bounds.minY;
        taken.maxY = bounds.maxY;
    }
    Apply(taken);
}

void AxisRanges::Apply(const PlotBounds &bounds)
{
    Apply(bounds, chart_->plotArea().size());
}

void AxisRanges::Apply(const PlotBounds &bounds, const QSizeF &plot)
{
    const QScopedValueRollback guard(setting_, true);
    const bool resized = plot != ticksFor_;
    // The same ticks over the same range keep their labels' layouts.
    const auto fit = [this, resized](QCategoryAxis *axis, AxisLabels &shown, double minimum,
                                     double maximum, double shownMinimum, double shownMaximum,
                                     double pixels) {
        const bool moved = minimum != shownMinimum || maximum != shownMaximum;
        if (!resized && !moved)
            return;
        AxisLabels labels = FittedTicks(axis, minimum, maximum, pixels);
        if (moved || labels.ticks != shown.ticks)
            drawn_->SetTicks(axis->orientation(), labels.ticks, minimum, maximum);
        shown = std::move(labels);
    };
    fit(axisX_, labelsX_, bounds.minX, bounds.maxX, bounds_.minX, bounds_.maxX, plot.width());
    fit(axisY_, labelsY_, bounds.minY, bounds.maxY, bounds_.minY, bounds_.maxY, plot.height());
    ticksFor_ = plot;
    bounds_ = bounds;
    for (QCategoryAxis *axis : {axisX_, axisY_})
        axis->setRange(0, 1);
    ShowEnds();
    SetChartMargins();
}

void AxisRanges::SetTitles(const QString &x, const QString &y)
{
    titleX_ = x;
    titleY_ = y;
    ShowEnds();
}

namespace {
// The title, then what the labels are read with.
QString EndText(const QString &title, const AxisLabels &labels)
{
    QStringList parts;
    if (!title.isEmpty())
        parts << title;
    if (labels.power != 0)
        parts << QStringLiteral("×1E") + QString::number(labels.power);
    if (!labels.offset.isEmpty())
        parts << labels.offset;
    return parts.join(QStringLiteral("   "));
}
} // namespace

QString AxisRanges::EndTextX() const
{
    return EndText(titleX_, labelsX_);
}

QString AxisRanges::EndTextY() const
{
    return EndText(titleY_, labelsY_);
}

void AxisRanges::SetMargins(const QMarginsF &margins)
{
    baseMargins_ = margins;
    SetChartMargins();
}

void AxisRanges::ShowEnds()
{
    const QString textX = EndTextX();
    const QString textY = EndTextY();
    if (textX == endX_->text() && textY == endY_->text())
        return;
    const QFont font = axisX_->titleFont();
    for (auto [item, text] : {std::pair(endX_, textX), std::pair(endY_, textY)}) {
        item->setFont(font);
        item->setText(text);
        item->setVisible(!text.isEmpty());
    }
    SetChartMargins();
}

// A row under the bottom axis's labels and a column beside the left one's, where there is
// something to write.
// Besides, half the widest label of the bottom axis beyond the plot's right edge, where the
// last one may stand.
void AxisRanges::SetChartMargins()
{
    const double row = QFontMetricsF(axisX_->titleFont()).height();
    QMarginsF margins = baseMargins_;
    if (!endX_->text().isEmpty())
        margins.setBottom(margins.bottom() + row);
    if (!endY_->text().isEmpty())
        margins.setLeft(margins.left() + row);
    const QFontMetricsF labels(axisX_->labelsFont());
    double widest = 0;
    for (const AxisTick &tick : labelsX_.ticks)
        widest = std::max(widest, labels.horizontalAdvance(tick.label));
    margins.setRight(std::max(margins.right(), std::ceil(widest / 2) + 1));
    if (chart_->margins() != margins.toMargins())
        chart_->setMargins(margins.toMargins());
    LayOutPlot();
    PlaceEnds();
}

// The plot where Qt Charts' layout put it beside its own axes: the room within the chart's
// margins and under its title, less the axes' labels.
void AxisRanges::LayOutPlot()
{
    // A plot placed anew may choose other ticks, whose labels need other room: as Qt Charts'
    // own layout did, the chart is laid out again from the event loop, never from within.
    if (layingOut_) {
        if (!layOutQueued_) {
            layOutQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    layOutQueued_ = false;
                    LayOutPlot();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    const QScopedValueRollback guard(layingOut_, true);
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    chart_->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const QRectF background = chart_->rect().adjusted(left, top, -right, -bottom);
    const QMargins margins = chart_->margins();
    QRectF room =
        background.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    PlaceTitleAndBackground(background, room);
    // Qt Charts' title takes its line and a pixel.
    if (!chart_->title().isEmpty())
        room.adjust(0, DrawnAxes::BoxHeight(chart_->titleFont()) + 1, 0, 0);
    const QRectF plot = drawn_->PlotWithin(room);
    drawn_->SetPlot(room, plot);
    if (plot.isValid() && plot != chart_->plotArea())
        chart_->setPlotArea(plot);
}

// Around a plot placed by hand Qt Charts' layout places neither the chart's background nor its
// title (nor gives the title its text): both go where it put them, the title centred at the
// top of the room within the margins, cut short with "…" where it is wider.
void AxisRanges::PlaceTitleAndBackground(const QRectF &background, const QRectF &room)
{
    // The title is the chart's lowest text (its axes' texts, hidden, lie above).
    QGraphicsTextItem *title = nullptr;
    for (QGraphicsItem *item : chart_->childItems()) {
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && !title)
            title = text;
        else if (auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item);
                 rect && rect->zValue() < 0 && rect->rect() != background)
            rect->setRect(background);
    }
    if (!title)
        return;
    // The title's box, as a label's, is its text with a pixel and a half besides.
    const double besides = 2;
    const QFontMetricsF metrics(chart_->titleFont());
    QString text = chart_->title();
    if (metrics.horizontalAdvance(text) + besides > room.width())
        text = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room.width() - besides));
    const double width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + besides;
    if (text != shownTitle_ || width != title->textWidth()) {
        title->setHtml(text);
        title->setTextWidth(width);
        shownTitle_ = text;
    }
    const QPointF centre = (room.center() - title->boundingRect().center()).toPoint();
    title->setPos(centre.x(), room.top());
}

// The bottom axis's text ends under the plot's right edge, the left one's at its top, each in
// the room its margin keeps.
void AxisRanges::PlaceEnds()
{
    const QRectF plot = chart_->plotArea();
    const QRectF chart = chart_->rect();
    const QRectF x = endX_->boundingRect();
    endX_->setPos(plot.right() - x.width(), chart.bottom() - baseMargins_.bottom() - x.height());
    const QRectF y = endY_->boundingRect();
    endY_->setPos(chart.left() + baseMargins_.left(), plot.top() + y.width());
}

void AxisRanges::FitTicks()
{
    if (chart_->plotArea().size() != ticksFor_)
        Apply(bounds_);
}

// Qt Charts' own zoom moves its axes over the units; the ranges take the values there, and
// its axes go back to the units.
void AxisRanges::AxisRangeChanged()
{
    if (setting_)
        return;
    const PlotBounds &from = bounds_;
    const auto value = [](double minimum, Extended span, double unit) {
        return double(minimum + unit * span);
    };
    PlotBounds moved = {value(from.minX, from.SpanX(), axisX_->min()),
                        value(from.minX, from.SpanX(), axisX_->max()),
                        value(from.minY, from.SpanY(), axisY_->min()),
                        value(from.minY, from.SpanY(), axisY_->max())};
    Apply(moved);
    emit movedElsewhere();
}
