// TChart's series: their store, their styles, the refresh once per command and the hand-over of
// their reduced points to Qt Charts.
#include "platform/chart/TChart.h"

#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartPens.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/PointReduction.h"
#include "platform/chart/TLineSeries.h"
#include "platform/chart/TPointSeries.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTimer>

#include <algorithm>

namespace {
// How faint a faded series is.
constexpr int FadedAlpha = 70;

// What the reduction to the plot's pixels is exact for: a line one device pixel wide at any
// scale, which Qt strokes as a hairline, with flat caps, so that a segment lights only the pixels
// whose centres it passes. On a denser device it is laid side by side at whole device pixels, a
// square of them as wide as the chart's pixel, and lights the pixels the whole line laid so does.
QPen HairlinePen(const QColor &color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

// A line a chart's pixel wide on any device, with round ends and joins: whole on a vector
// device's page at any zoom, and one stroke where a translucent line's copies would darken
// each other.
QPen StrokePen(const QColor &color)
{
    return QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A point series' markers: round, filled, a few pixels across.
constexpr qreal MarkerSize = 7;

void SetPen(QXYSeries &drawn, const QPen &pen)
{
    if (drawn.pen() != pen)
        drawn.setPen(pen);
}
} // namespace

QGraphicsItem *TChart::AddDrawn(QXYSeries *drawn, ChartStack place)
{
    // Qt Charts makes each series' item a child of its chart when the series is added.
    const QList<QGraphicsItem *> before = chart_->childItems();
    chart_->addSeries(drawn);
    QGraphicsItem *added = nullptr;
    for (QGraphicsItem *item : chart_->childItems()) {
        if (!before.contains(item)) {
            item->setZValue(StackZ(place));
            item->setCacheMode(LineCache());
            added = item;
        }
    }
    drawn->attachAxis(axisX_);
    drawn->attachAxis(axisY_);
    return added;
}

QGraphicsItem::CacheMode TChart::LineCache() const
{
    return inPicture_ ? QGraphicsItem::NoCache : QGraphicsItem::DeviceCoordinateCache;
}

void TChart::CacheLines()
{
    for (const SeriesPair &pair : series_) {
        if (pair.item)
            pair.item->setCacheMode(LineCache());
        for (const LineCopy &copy : pair.copies) {
            if (copy.item)
                copy.item->setCacheMode(LineCache());
        }
    }
}

QColor TChart::ColorOf(std::size_t index) const
{
    QColor color = series_[index].source->SeriesColor();
    if (index == 0 && firstFaded_)
        color.setAlpha(FadedAlpha);
    return color;
}

bool TChart::Weigh(SeriesPair &pair, const QColor &color)
{
    if (pair.drawn->type() == QAbstractSeries::SeriesTypeScatter) {
        if (pair.drawn->color() != color)
            pair.drawn->setColor(color);
        SetPen(*pair.drawn, ChartPen(color));
        return false;
    }
    const double density = inPicture_ ? picturePixels_ : view_->devicePixelRatioF();
    const bool stroked = (inPicture_ && pictureVector_) || color.alpha() < 255;
    const int side = stroked ? 1 : std::max(1, qRound(density));
    const QPen pen = stroked ? StrokePen(color) : HairlinePen(color);
    SetPen(*pair.drawn, pen);
    // The square of copies about the first line, whole device pixels apart in either direction.
    const int first = -(side - 1) / 2;
    std::size_t used = 0;
    for (int dy = first; dy < first + side; ++dy) {
        for (int dx = first; dx < first + side; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            if (used == pair.copies.size())
                AddCopy(pair);
            const LineCopy &copy = pair.copies[used++];
            SetPen(*copy.series, pen);
            const QTransform offset = QTransform::fromTranslate(dx / density, dy / density);
            if (copy.item && copy.item->transform() != offset)
                copy.item->setTransform(offset);
        }
    }
    const bool changed = used != pair.copiesUsed;
    pair.copiesUsed = used;
    return changed;
}

void TChart::AddCopy(SeriesPair &pair)
{
    auto *copy = new QLineSeries(chart_);
    copy->setPointsVisible(false);
    QGraphicsItem *item = AddDrawn(copy, pair.place);
    pair.copies.push_back({copy, item});
    // Among the series of its place, with its own line, under those that came after it.
    const auto at = std::find_if(series_.begin(), series_.end(),
                                 [&](const SeriesPair &each) { return &each == &pair; });
    for (auto later = at + 1; later != series_.end() && item; ++later) {
        if (later->place == pair.place && later->item) {
            item->stackBefore(later->item);
            break;
        }
    }
}

bool TChart::WeighAll()
{
    bool changed = false;
    for (std::size_t i = 0; i < series_.size(); ++i)
        changed = Weigh(series_[i], ColorOf(i)) || changed;
    return changed;
}

void TChart::AddSeries(TLineSeries *series, ChartStack place)
{
    series->setParent(this);
    connect(series, &TLineSeries::changed, this, &TChart::ScheduleRefresh);
    QXYSeries *drawn;
    if (qobject_cast<TPointSeries *>(series)) {
        auto *markers = new QScatterSeries(chart_);
        markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        markers->setMarkerSize(MarkerSize);
        drawn = markers;
    } else {
        drawn = new QLineSeries(chart_);
        drawn->setPointsVisible(false);
    }
    QGraphicsItem *item = AddDrawn(drawn, place);
    series_.push_back({series, drawn, item, place, {}});
    Weigh(series_.back(), ColorOf(series_.size() - 1));
    ScheduleRefresh();
}

void TChart::PostRefresh()
{
    // The point the readout shows may be gone.
    HideReadout();
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A Refresh called directly meanwhile has done this one's work: reducing millions of
        // points again for the same plot would only cost their time.
        if (refreshPending_)
            Refresh();
    });
}

void TChart::Refresh()
{
    refreshPending_ = false;
    for (const SeriesPair &pair : series_)
        pair.source->AcknowledgeChanges();
    WeighAll();
    if (!series_.empty())
        nearest_.SetPoints(series_.front().source->Points());
    if (const std::optional<PlotBounds> bounds = DataBounds())
        FitData(Fitted(*bounds));
    reducedFor_ = {};
    LayOut();
}

std::optional<PlotBounds> TChart::DataBounds() const
{
    std::vector<TLineSeries *> sources;
    sources.reserve(series_.size());
    for (const SeriesPair &pair : series_)
        sources.push_back(pair.source);
    std::optional<PlotBounds> bounds = AxisRanges::OfData(sources);
    if (!alsoShown_)
        return bounds;
    if (!bounds)
        return alsoShown_;
    return PlotBounds{
        std::min(bounds->minX, alsoShown_->minX), std::max(bounds->maxX, alsoShown_->maxX),
        std::min(bounds->minY, alsoShown_->minY), std::max(bounds->maxY, alsoShown_->maxY)};
}

// New tick labels can move the plot's edges, and a plot of another size can take other ticks;
// laid out at once, the points are reduced once, for the plot as it ends up.
void TChart::LayOut()
{
    chart_->layout()->activate();
    ranges_->FitTicks();
    chart_->layout()->activate();
    Reduce();
}

void TChart::Reduce()
{
    const PlotMapping mapping = Mapping();
    if (mapping == reducedFor_ || picturesOnly_)
        return;
    HandOver(mapping);
    // The readout moves with the plot; a repaint of only what Qt Charts changed would leave
    // pieces of it where it was.
    if (readoutIndex_ >= 0)
        view_->viewport()->update();
}

void TChart::HandOver(const PlotMapping &mapping)
{
    reducedFor_ = mapping;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        SeriesPair &pair = series_[i];
        Weigh(pair, ColorOf(i));
        Show(pair, InPlotUnits(ReduceToPixels(pair.source->Points(), mapping), mapping));
    }
}

void TChart::Show(SeriesPair &pair, const QList<QPointF> &points)
{
    pair.drawn->replace(points);
    for (std::size_t c = 0; c < pair.copies.size(); ++c) {
        QXYSeries &copy = *pair.copies[c].series;
        if (c < pair.copiesUsed)
            copy.replace(points);
        else if (copy.count() > 0)
            copy.clear();
    }
}

void TChart::SetFirstSeriesFaded(bool faded)
{
    firstFaded_ = faded;
    // A faded line is one stroke: its copies go, or come back with the points.
    if (WeighAll() && !refreshPending_) {
        reducedFor_ = {};
        Reduce();
    }
}
