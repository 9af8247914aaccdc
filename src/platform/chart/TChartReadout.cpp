// TChart's readout: the nearest point of the first series under the mouse, marked with its values.
#include "platform/chart/TChart.h"

#include "core/NumberText.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/TLineSeries.h"

#include <QChart>
#include <QXYSeries>

#include <utility>

void TChart::ShowReadout(QPointF at)
{
    // The plot is tested in view coordinates, but the search runs in device pixels like Mapping:
    // at a ratio of 2, (100, 50) is looked up as (200, 100). While a refresh is pending, nearest_
    // still holds the old points, so none is looked for.
    const int index = !refreshPending_ && !series_.empty() && PlotInView().contains(at)
                          ? nearest_.Nearest(at * view_->devicePixelRatioF(), Mapping())
                          : -1;
    if (index == readoutIndex_)
        return;
    if (index < 0) {
        HideReadout();
        return;
    }
    const QPointF point = series_.front().source->Point(index);
    TChartReadout readout;
    if (OnReadout)
        readout = OnReadout(point);
    // Prepended in reverse, so that x comes first, then y, then the owner's own lines.
    readout.lines.prepend(QStringLiteral("y = ") + FloatToStr(point.y()));
    readout.lines.prepend(QStringLiteral("x = ") + FloatToStr(point.x()));
    readout_ = std::move(readout);
    readoutIndex_ = index;
    readoutPoint_ = point;
    view_->viewport()->update();
}

void TChart::HideReadout()
{
    if (readoutIndex_ < 0)
        return;
    readoutIndex_ = -1;
    readout_ = {};
    view_->viewport()->update();
}

void TChart::DrawReadout(QPainter &painter) const
{
    if (readoutIndex_ < 0)
        return;
    // A shown readout implies a first series, as ShowReadout sets the index only when there is
    // one.
    QXYSeries *drawn = series_.front().drawn;
    const PlotScale scale(Mapping());
    PaintReadout(
        painter, readout_, readoutPoint_,
        [&](QPointF value) {
            // The drawn series holds plot units, not data values, so the value is converted before
            // Qt Charts maps it.
            return chart_->mapToScene(chart_->mapToPosition(scale.Units(value), drawn));
        },
        chart_->mapRectToScene(chart_->plotArea()),
        view_->mapToScene(view_->viewport()->rect()).boundingRect(), font());
}
