#pragma once

// A chart of its own, shown offscreen, holding one series.

#include "platform/chart/ChartInspector.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"

#include <QApplication>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QTest>

// Lets the queued refresh and the layout it causes run.
inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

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
        chart_.show();
        if (!QTest::qWaitForWindowExposed(&chart_))
            qFatal("the chart was never exposed");
        Settle();
    }

    TChart &operator*() { return chart_; }
    TChart *operator->() { return &chart_; }
    TLineSeries &Series() { return *series_; }
    QWidget *Viewport() { return ChartInspector(chart_).View()->viewport(); }

private:
    TChart chart_;
    TLineSeries *series_;
};
