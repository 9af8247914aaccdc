#pragma once

#include "PointReduction.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class TLineSeries;

// A flat chart panel with a title, a left and a bottom axis that take their ranges from the data,
// and line series. Series changes are gathered and drawn once control is back in the event loop.
// A left drag over the plot zooms into the dragged rectangle, a right click zooms out; the next
// change of the data brings the ranges back to the data.
class TChart : public QWidget
{
    Q_OBJECT

public:
    explicit TChart(QWidget *parent = nullptr);
    ~TChart() override;

    void SetColor(const QColor &color);
    void SetTitle(const QString &title, const QFont &font, const QColor &color);
    // The chart owns the series from here on.
    void AddSeries(TLineSeries *series);
    TLineSeries *Series(int index) const { return series_.at(index).source; }
    int SeriesCount() const { return static_cast<int>(series_.size()); }

    QChart *Chart() const { return chart_; }
    QChartView *View() const { return view_; }
    QValueAxis *AxisX() const { return axisX_; }
    QValueAxis *AxisY() const { return axisY_; }
    // What Qt Charts draws for a series: only the points that show on the plot's pixels.
    QLineSeries *DrawnSeries(int index) const { return series_.at(index).drawn; }
    // Where the x axis lands in the view's pixels now.
    PixelMapping Mapping() const;

    // Brings what Qt Charts draws up to date with the series now, instead of in the event loop.
    void Refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TLineSeries;
    void ScheduleRefresh()
    {
        if (!refreshPending_)
            PostRefresh();
    }
    void PostRefresh();
    void UpdateAxes();
    // Hands each series' points for the current plot to Qt Charts, unless that is done already.
    void Reduce(bool dataChanged);
    void AxisRangeChanged();

    struct SeriesPair
    {
        TLineSeries *source;
        QLineSeries *drawn;
    };

    QChart *chart_;
    QValueAxis *axisX_;
    QValueAxis *axisY_;
    QChartView *view_;
    std::vector<SeriesPair> series_;
    PixelMapping reducedFor_;
    bool refreshPending_ = false;
    bool settingRanges_ = false;
};
