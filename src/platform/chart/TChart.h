#pragma once

#include "platform/chart/ChartReadout.h"
#include "platform/chart/NearestPoint.h"
#include "platform/chart/PointReduction.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QMenu;
class QPainter;
class QRubberBand;
class QValueAxis;
class TLineSeries;

// A flat chart panel with a title, a left and a bottom axis that take their ranges from the data,
// and line series. Series changes are gathered and drawn once control is back in the event loop.
//
// Over the plot, a left drag towards the bottom right zooms into the dragged rectangle and one
// towards the top left brings back the ranges of the data; the mouse wheel zooms around the
// cursor and a right drag pans. A move of a few pixels is a click; a right click or the menu key
// opens the chart's menu. The next change of the data brings the ranges back to the data. Where
// the mouse rests on the plot, the nearest point of the first series is marked with its x and y
// and what OnReadout adds.
class TChart : public QWidget
{
    Q_OBJECT

public:
    // What the readout adds for a point of the first series, below its x and y.
    using ReadoutHandler = std::function<TChartReadout(QPointF point)>;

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
    // Where the axes land on the device's pixels now.
    PixelMapping Mapping() const;

    // The plot in the view's coordinates.
    QRectF PlotInView() const;

    // Brings what Qt Charts draws up to date with the series now, instead of in the event loop.
    void Refresh();

    // The ranges of the data, or 0 to 1 without any.
    void ResetZoom();
    // The chart as a picture, without the readout, to the clipboard.
    void CopyImage();
    // The first series' points to the clipboard as text, a line "x<Tab>y" each, every value in
    // the shortest form that reads back to it.
    void CopyData();

    ReadoutHandler OnReadout;
    // The index in the first series of the point the readout shows, -1 while it is hidden.
    int ReadoutIndex() const { return readoutIndex_; }
    // What the readout shows: "x = ", "y = " and the lines of OnReadout.
    const TChartReadout &Readout() const { return readout_; }
    // The chart's menu, made when first opened.
    QMenu *ContextMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TLineSeries;
    class ChartView;

    struct Ranges
    {
        double minX, maxX, minY, maxY;
    };
    enum class Drag
    {
        None,
        Zoom,
        Pan,
    };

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
    bool DataRanges(Ranges &ranges) const;
    Ranges CurrentRanges() const;
    // Ranges taken as they are, a span too narrow to draw widened.
    void SetAxisRanges(const Ranges &ranges);
    // Ranges a gesture asks for; an axis keeps its own where the new one would not draw.
    void SetRanges(const Ranges &ranges);

    // From the view, each inside the application's guard.
    void MousePressed(QMouseEvent *event);
    void MouseMoved(QMouseEvent *event);
    void MouseReleased(QMouseEvent *event);
    void WheelTurned(QWheelEvent *event);
    void MenuRequested(QContextMenuEvent *event);
    void DrawReadout(QPainter &painter) const;

    void ZoomByDrag(QPointF end);
    void PanBy(QPointF offset);
    // Ranges of these spans that put the value under the point of the view.
    void KeepUnder(QPointF at, QPointF value, double spanX, double spanY);
    void ShowMenu(const QPoint &globalPosition);
    void ShowReadout(QPointF at);
    void HideReadout();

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

    Drag drag_ = Drag::None;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    // Moved far enough from the press to be more than a click.
    bool dragged_ = false;
    QPointF dragStart_;
    Ranges dragRanges_{};
    QRectF dragPlot_;
    QRubberBand *rubberBand_ = nullptr;
    QMenu *menu_ = nullptr;

    int readoutIndex_ = -1;
    QPointF readoutPoint_;
    TChartReadout readout_;
    // Over the first series' points.
    NearestPointFinder nearest_;
};
