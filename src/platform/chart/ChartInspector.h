#pragma once

// The chart's inner parts, for tests, benchmarks and tools only.

#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartIconStrip.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/DrawnAxes.h"
#include "platform/chart/TChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QStringList>
#include <QXYSeries>

// The parts of a chart that only tests, benchmarks and tools look at: what Qt Charts is given
// and where it lands. The program itself goes through TChart's own functions.
class ChartInspector
{
public:
    explicit ChartInspector(const TChart &chart) : chart_(chart) {}

    QChart *Chart() const { return chart_.chart_; }
    QChartView *View() const { return chart_.view_; }
    // Qt Charts' axes, over the plot units, which draw nothing but hold the axes' pens and font.
    QCategoryAxis *AxisX() const { return chart_.axisX_; }
    QCategoryAxis *AxisY() const { return chart_.axisY_; }
    // The axes' ranges in the data's values, and their ticks.
    PlotBounds Bounds() const { return chart_.ranges_->Current(); }
    const std::vector<AxisTick> &TicksX() const { return chart_.ranges_->TicksX(); }
    const std::vector<AxisTick> &TicksY() const { return chart_.ranges_->TicksY(); }
    // What the labels are read with (empty: their values whole), and the texts at the axes' ends.
    const AxisRanges &Ranges() const { return *chart_.ranges_; }
    // The labels the axes draw, with their boxes.
    std::vector<DrawnAxes::DrawnLabel> DrawnLabels(Qt::Orientation orientation) const
    {
        return chart_.ranges_->Drawn().Labels(orientation);
    }
    QStringList DrawnLabelTexts(Qt::Orientation orientation) const
    {
        QStringList texts;
        for (const DrawnAxes::DrawnLabel &label : DrawnLabels(orientation))
            texts << label.text;
        return texts;
    }
    // Every text the chart shows now as it is drawn: Qt Charts' (the title), the axes' labels and
    // the axes' ends.
    QStringList DrawnTexts() const
    {
        QStringList texts = DrawnLabelTexts(Qt::Horizontal) + DrawnLabelTexts(Qt::Vertical);
        for (const QGraphicsItem *item : chart_.chart_->scene()->items()) {
            if (!item->isVisible())
                continue;
            if (const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item))
                texts << text->toPlainText();
            else if (const auto *simple = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item))
                texts << simple->text();
        }
        return texts;
    }
    // What Qt Charts draws for a series: only the points that show on the plot's pixels.
    QXYSeries *DrawnSeries(int index) const { return chart_.series_.at(index).drawn; }
    // Its line and the copies that lay it again beside it on a denser device, all in use.
    QList<QXYSeries *> DrawnLines(int index) const
    {
        const TChart::SeriesPair &pair = chart_.series_.at(index);
        QList<QXYSeries *> lines{pair.drawn};
        for (std::size_t i = 0; i < pair.copiesUsed; ++i)
            lines << pair.copies[i].series;
        return lines;
    }
    // Where the axes land on the device's pixels now.
    PlotMapping Mapping() const { return chart_.Mapping(); }
    // The plot in the view's coordinates.
    QRectF PlotInView() const { return chart_.PlotInView(); }
    // The index in the first series of the point the readout shows, -1 while it is hidden.
    int ReadoutIndex() const { return chart_.readoutIndex_; }
    // The chart's menu, made when first opened.
    QMenu *ContextMenu() const { return chart_.commands_->MenuIfMade(); }
    // The icon strip, made when the mouse first comes over the chart.
    ChartIconStrip *IconStrip() const { return chart_.strip_; }

private:
    const TChart &chart_;
};
