/*
 * Gives a test a chart that is already filled, sized, exposed and settled once the constructor
 * returns. The points and the size go in before the chart is shown, and the accessors then reach
 * the same chart and series.
 */
#pragma once

// A chart of its own, shown offscreen, holding one series.

#include "Settle.h"
#include "platform/chart/ChartInspector.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"

#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QTest>

class ChartFixture
{
public:
    explicit ChartFixture(const QList<QPointF> &points, QSize size = {458, 425})
        : series_(new TLineSeries())
    {
        for (const QPointF &point : points)
            series_->AddXY(point.x(), point.y());
        chart_.resize(size);
        chart_.AddSeries(series_);
        ShowExposed(chart_, "the chart");
        Settle();
    }

    TChart &operator*() { return chart_; }
    TChart *operator->() { return &chart_; }
    TLineSeries &Series() { return *series_; }
    // Qt delivers a scroll area's mouse events to its viewport, so simulated ones belong here.
    QWidget *Viewport() { return ChartInspector(chart_).View()->viewport(); }

private:
    TChart chart_;
    TLineSeries *series_;
};
