// TChart's ranges: where the plot lies, zoom and gestures, equal scale.
#include "platform/chart/TChart.h"

#include "core/Extended.h"
#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/TLineSeries.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QScatterSeries>

#include <algorithm>

namespace {
// The room an equal-scale view leaves around what it shows.
constexpr double EqualScaleMargin = 0.05;
} // namespace

QRectF TChart::PlotInView() const
{
    return view_->viewportTransform().mapRect(chart_->mapRectToScene(chart_->plotArea()));
}

PlotMapping TChart::Mapping() const
{
    const QRectF inView = PlotInView();
    const qreal ratio = view_->devicePixelRatioF();
    return {ranges_->Current(), QRectF(inView.topLeft() * ratio, inView.size() * ratio)};
}

void TChart::ResetZoom()
{
    FitData(Fitted(DataBounds().value_or(PlotBounds{0, 1, 0, 1})));
    LayOut();
}

void TChart::FitData(const PlotBounds &bounds)
{
    // The plot the bounds were fitted for: set, they may have the plot placed anew at once.
    const QSizeF plot = PlotInView().size();
    ranges_->Set(bounds);
    dataFit_ = {ranges_->Current(), plot};
}

// The room kept for markers is worked out for the plot's size; a plot of another size that still
// shows the data as they were fitted gets it anew.
void TChart::KeepMarkersWhole()
{
    const QSizeF plot = PlotInView().size();
    if (equalScale_ || refreshPending_ || ranges_->Current() != dataFit_.bounds ||
        plot == dataFit_.plot)
        return;
    if (const std::optional<PlotBounds> bounds = DataBounds()) {
        const PlotBounds fitted = WithRoomForMarkers(*bounds);
        dataFit_.plot = plot;
        if (fitted == *bounds)
            return;
        FitData(fitted);
        LayOut();
    }
}

void TChart::SetGestureBounds(const PlotBounds &bounds)
{
    ranges_->SetWhereDrawable(equalScale_ ? Equalized(bounds) : bounds);
    LayOut();
}

PlotBounds TChart::Fitted(const PlotBounds &bounds) const
{
    if (!equalScale_)
        return WithRoomForMarkers(bounds);
    PlotBounds shown{
        std::min({bounds.minX, mustShow_.minX, 0.0}), std::max({bounds.maxX, mustShow_.maxX, 0.0}),
        std::min({bounds.minY, mustShow_.minY, 0.0}), std::max({bounds.maxY, mustShow_.maxY, 0.0})};
    const double marginX = double(shown.SpanX() * EqualScaleMargin);
    const double marginY = double(shown.SpanY() * EqualScaleMargin);
    shown = {shown.minX - marginX, shown.maxX + marginX, shown.minY - marginY,
             shown.maxY + marginY};
    return Equalized(shown);
}

// Half a marker and a pixel more on every side than the data, for the plot as it is: a marker
// at the data's edge is drawn whole.
PlotBounds TChart::WithRoomForMarkers(const PlotBounds &bounds) const
{
    qreal marker = 0;
    for (const SeriesPair &pair : series_) {
        if (const auto *markers = qobject_cast<const QScatterSeries *>(pair.drawn);
            markers && pair.source->Count() > 0)
            marker = std::max(marker, markers->markerSize());
    }
    const QRectF plot = PlotInView();
    const double room = marker / 2 + 1;
    if (marker == 0 || plot.width() <= 4 * room || plot.height() <= 4 * room)
        return bounds;
    const Extended perX = bounds.SpanX() / (plot.width() - 2 * room);
    const Extended perY = bounds.SpanY() / (plot.height() - 2 * room);
    return {double(bounds.minX - room * perX), double(bounds.maxX + room * perX),
            double(bounds.minY - room * perY), double(bounds.maxY + room * perY)};
}

PlotBounds TChart::Equalized(const PlotBounds &bounds) const
{
    const QRectF plot = PlotInView();
    if (plot.width() <= 0 || plot.height() <= 0 || !(bounds.SpanX() >= 0) || !(bounds.SpanY() >= 0))
        return bounds;
    // The larger length per pixel for both, each axis widened about its centre; in extended
    // precision, where the span of any two doubles fits. An axis over equal values, as a vertical
    // line's x, takes the other's; a single point two units across the plot's shorter side, as an
    // axis over equal values gets without equal scale.
    Extended perPixel = std::max(bounds.SpanX() / plot.width(), bounds.SpanY() / plot.height());
    if (perPixel == 0)
        perPixel = 2 / Extended(std::min(plot.width(), plot.height()));
    const Extended halfX = perPixel * plot.width() / 2;
    const Extended halfY = perPixel * plot.height() / 2;
    const Extended centreX = (Extended(bounds.minX) + bounds.maxX) / 2;
    const Extended centreY = (Extended(bounds.minY) + bounds.maxY) / 2;
    return {double(centreX - halfX), double(centreX + halfX), double(centreY - halfY),
            double(centreY + halfY)};
}

void TChart::PlotAreaChanged()
{
    // A new size of the plot, or of the axes' labels, changes the length per pixel of each axis.
    // Qt Charts may lay out between setting the two axes, so the lengths are made equal again
    // once the axes are set.
    if (equalScale_)
        QMetaObject::invokeMethod(this, &TChart::KeepScaleEqual, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(this, &TChart::KeepMarkersWhole, Qt::QueuedConnection);
    ranges_->FitTicks();
    if (below_)
        below_->ChartResizing();
    if (above_)
        above_->ChartResizing();
    Reduce();
}

void TChart::KeepScaleEqual()
{
    if (!equalScale_)
        return;
    const PlotBounds current = ranges_->Current();
    const PlotBounds equal = Equalized(current);
    if (equal == current)
        return;
    ranges_->Set(equal);
    LayOut();
}

void TChart::SetEqualScale(bool on, const PlotBounds &mustShow)
{
    if (on == equalScale_ && mustShow == mustShow_)
        return;
    equalScale_ = on;
    mustShow_ = mustShow;
    // A refresh on its way fits the new data anyway.
    if (!refreshPending_)
        ResetZoom();
}

void TChart::SetAlsoShown(const std::optional<PlotBounds> &alsoShown)
{
    if (alsoShown == alsoShown_)
        return;
    alsoShown_ = alsoShown;
    if (!refreshPending_)
        ResetZoom();
}

void TChart::SetAxisTitles(const QString &x, const QString &y)
{
    ranges_->SetTitles(x, y);
}

void TChart::SetMargins(int pixels)
{
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    // Places the plot again too.
    ranges_->SetMargins(QMarginsF(pixels, pixels, pixels, pixels));
}
