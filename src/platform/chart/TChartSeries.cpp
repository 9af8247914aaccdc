// TChart's series: their store, their styles, the refresh once per command and the hand-over of
// their reduced points to Qt Charts.
#include "platform/chart/TChart.h"

#include "platform/chart/AxisRanges.h"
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

namespace {
// How faint a faded series is.
constexpr int FadedAlpha = 70;

// Flat caps, so that a segment lights only the pixels whose centres it passes, and one device
// pixel wide at any scale, so that Qt strokes it as a hairline: what the reduction to the plot's
// pixels relies on.
QPen LinePen(const QColor &color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

// A point series' markers: round, filled, a few pixels across.
constexpr qreal MarkerSize = 7;

void SetStyle(QXYSeries &drawn, const QColor &color)
{
    drawn.setPen(LinePen(color));
    if (drawn.type() == QAbstractSeries::SeriesTypeScatter)
        drawn.setColor(color);
}
} // namespace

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
    SetStyle(*drawn, series->SeriesColor());
    // Qt Charts makes each series' item a child of its chart when the series is added.
    const QList<QGraphicsItem *> before = chart_->childItems();
    chart_->addSeries(drawn);
    for (QGraphicsItem *item : chart_->childItems())
        if (!before.contains(item))
            item->setZValue(StackZ(place));
    drawn->attachAxis(axisX_);
    drawn->attachAxis(axisY_);
    series_.push_back({series, drawn});
    ScheduleRefresh();
}

void TChart::PostRefresh()
{
    // The point the readout shows may be gone.
    HideReadout();
    refreshPending_ = true;
    QTimer::singleShot(0, this, &TChart::Refresh);
}

void TChart::Refresh()
{
    refreshPending_ = false;
    for (const SeriesPair &pair : series_)
        pair.source->AcknowledgeChanges();
    SetFirstSeriesFaded(firstFaded_);
    if (!series_.empty())
        nearest_.SetPoints(series_.front().source->Points());
    if (const std::optional<PlotBounds> bounds = DataBounds())
        ranges_->Set(Fitted(*bounds));
    reducedFor_ = {};
    LayOut();
}

std::optional<PlotBounds> TChart::DataBounds() const
{
    std::vector<TLineSeries *> sources;
    sources.reserve(series_.size());
    for (const SeriesPair &pair : series_)
        sources.push_back(pair.source);
    return AxisRanges::OfData(sources);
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
    if (mapping == reducedFor_)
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
    for (const SeriesPair &pair : series_)
        pair.drawn->replace(InPlotUnits(ReduceToPixels(pair.source->Points(), mapping), mapping));
}

void TChart::SetFirstSeriesFaded(bool faded)
{
    firstFaded_ = faded;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        QColor color = series_[i].source->SeriesColor();
        if (i == 0 && faded)
            color.setAlpha(FadedAlpha);
        if (series_[i].drawn->pen().color() != color)
            SetStyle(*series_[i].drawn, color);
    }
}
