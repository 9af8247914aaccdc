// TChart's layers: the owner's drawings below and above the series.
#include "platform/chart/TChart.h"

#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartLayer.h"
#include "platform/chart/ChartView.h"

#include <QChart>

#include <utility>

// In the chart's own coordinates, where its layers paint; Mapping gives the same ranges over the
// plot in the view's device pixels.
PlotMapping TChart::ChartMapping() const
{
    return {ranges_->Current(), chart_->plotArea()};
}

// Replaces both layers; on the first call the deletes meet null pointers.
void TChart::SetLayers(LayerPainter below, LayerPainter above)
{
    const auto layer = [this](ChartStack place, LayerPainter paint) {
        return new ChartLayer(chart_, place, [this, paint = std::move(paint)](QPainter &painter) {
            // Worked out at each paint, so a layer follows zoom and resizing without being set
            // again.
            const PlotMapping mapping = ChartMapping();
            if (mapping.HasArea())
                paint(painter, PlotScale(mapping));
        });
    };
    delete below_;
    delete above_;
    below_ = layer(ChartStack::BelowSeries, std::move(below));
    above_ = layer(ChartStack::AboveSeries, std::move(above));
}

void TChart::UpdateLayers()
{
    view_->viewport()->update();
}
