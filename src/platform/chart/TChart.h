#pragma once

// The chart panel: its series, ranges, layers, readout, commands and pictures.

#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartGestures.h"
#include "platform/chart/ChartLayer.h"
#include "platform/chart/ChartReadout.h"
#include "platform/chart/NearestPoint.h"
#include "platform/chart/PlotMapping.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AxisRanges;
class ChartCommands;
class ChartIconStrip;
class ChartView;
class QAction;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QXYSeries;
class QPainter;
class QTransform;
class TLineSeries;

// A flat chart panel with a title, a left and a bottom axis that take their ranges from the data,
// and line series (or point series, markers without a line). Series changes are gathered and drawn
// once control is back in the event loop. The mouse zooms and pans the plot (ChartGestures); the
// next change of the data brings the ranges back to the data. Where the mouse rests on the plot,
// the nearest point of the first series is marked with its x and y and what OnReadout adds.
//
// Its jobs each have a file: TChart.cpp the panel (its parts, title, colour, frame, menu and icon
// strip), TChartSeries.cpp the series' store and their hand-over to Qt Charts, TChartRanges.cpp
// what part of the data the plot shows (zoom, gestures, equal scale), TChartLayers.cpp the owner's
// drawings, TChartPicture.cpp the picture mode, TChartCommands.cpp its own commands and
// TChartReadout.cpp the readout.
class TChart : public QWidget, private ChartGestures::Target
{
    Q_OBJECT

public:
    // What the readout adds for a point of the first series, below its x and y.
    using ReadoutHandler = std::function<TChartReadout(QPointF point)>;

    explicit TChart(QWidget *parent = nullptr);
    ~TChart() override;

    void SetColor(const QColor &color);
    void SetTitle(const QString &title, const QFont &font, const QColor &color);
    QString Title() const;
    // What the axes measure, with units ("t, с"), written at their ends; none by default.
    void SetAxisTitles(const QString &x, const QString &y);
    // The room between the panel's edge and the title, the axes and their texts; Qt Charts'
    // own by default.
    void SetMargins(int pixels);
    // The chart owns the series from here on. Its index is the next whatever its place in the
    // chart's stack.
    void AddSeries(TLineSeries *series, ChartStack place = ChartStack::Series);
    TLineSeries *Series(int index) const { return series_.at(index).source; }
    int SeriesCount() const { return static_cast<int>(series_.size()); }

    // The keyboard's focus to the plot, where the chart's own keys work.
    void TakeFocus();
    // Brings what Qt Charts draws up to date with the series now, instead of in the event loop.
    void Refresh();
    // For a chart that is never on a screen (the batch mode): its points are reduced for the
    // pictures made of it only, which saves reducing millions of them for pixels nobody sees.
    void ReduceForPicturesOnly() { picturesOnly_ = true; }

    // Its commands, for the menu, the shortcuts and the icon strip; owners add their own.
    ChartCommands &Commands() const { return *commands_; }

    // The built-in commands. ResetZoom: back to the ranges of the data, or 0 to 1 without any.
    void ResetZoom() override;
    // The chart as a picture, without the readout, to the clipboard.
    void CopyImage();
    // The first series' points to the clipboard as text (DataText).
    void CopyData();
    // The picture to a PNG, SVG or PDF file, the type by the name's extension.
    void SaveImage();
    // The first series' points to a CSV file, after SavedColumn if it has a name.
    void SaveData();
    // The print dialog, then the picture on the printer.
    void Print();
    // The pages as they would print, with the dialog's own print button, over most of the screen.
    void PrintPreview();
    // What printing and a PDF are on: white paper, or the screen's look where «Фон как на
    // экране» is on.
    Background PageBackground() const;

    // What the saved data have before x and y.
    DataColumn SavedColumn;
    // The name, without an extension, that the save dialogs propose.
    QString SavedName;
    // The line under the chart on a printed or PDF page: what the chart shows, in words.
    std::function<QString()> PictureCaption;

    // For a picture: the readout and the icon strip hidden, and the line handed to Qt Charts for
    // a device on which the chart's own coordinates land through `chartToDevice`, drawn for its
    // pixels or, on a vector device (SVG, PDF, a printer), as strokes of the chart's pixel's width;
    // on `background`. EndPicture brings back the screen's.
    void BeginPicture(const QTransform &chartToDevice, bool vector = false,
                      Background background = Background::Screen);
    void EndPicture();
    // The picture begun, in the chart's pixels: the panel's colour if `panelColour`, the frame
    // where the picture has one, and the view's scene, each painted straight onto the painter.
    // A printer's page needs this: QWidget::render takes it through one pixmap at the printer's
    // resolution (7157 × 6641 pixels at 1200 dpi), which prints as a single image.
    void PaintPicture(QPainter &painter, bool panelColour);

    // Drawings of the owner's in the chart's coordinates, with the plot's mapping there: one below
    // the series and one above them, under the readout. Both also go into the chart's pictures.
    using LayerPainter = std::function<void(QPainter &painter, const PlotScale &scale)>;
    void SetLayers(LayerPainter below, LayerPainter above);
    // Paints the layers anew, e.g. for the next frame of an animation.
    void UpdateLayers();

    // The same length per pixel on both axes, through zoom and pan; the view takes in the origin
    // and `mustShow` besides the data.
    void SetEqualScale(bool on, const PlotBounds &mustShow = {});
    // What the ranges take in besides the series' points, such as curves the layers draw; none
    // by default.
    void SetAlsoShown(const std::optional<PlotBounds> &alsoShown);
    // The first series drawn faint, while another drawing traces it.
    void SetFirstSeriesFaded(bool faded);

    ReadoutHandler OnReadout;
    // What the readout shows: "x = ", "y = " and the lines of OnReadout.
    const TChartReadout &Readout() const { return readout_; }
    // Until the mouse moves over the plot again.
    void HideReadout() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Looks at the parts inside, for tests, benchmarks and tools.
    friend class ChartInspector;
    // The panel's frame, on the screen and on a picture on its background.
    void PaintFrame(QPainter &painter) const;

    void ScheduleRefresh()
    {
        if (!refreshPending_)
            PostRefresh();
    }
    void PostRefresh();
    void AddCommands();
    void ShowIconStrip();
    // Hands each series' points for the current plot to Qt Charts, unless that is done already.
    void Reduce();
    // Each series' points reduced for the mapping, to Qt Charts.
    void HandOver(const PlotMapping &mapping);
    void LayOut();
    std::optional<PlotBounds> DataBounds() const;
    // The bounds the data are shown in: with equal scale, taking in the origin and mustShow, and
    // widened to the same length per pixel on both axes.
    PlotBounds Fitted(const PlotBounds &bounds) const;
    PlotBounds Equalized(const PlotBounds &bounds) const;
    PlotBounds WithRoomForMarkers(const PlotBounds &bounds) const;
    // The ranges of the data, as the plot is now.
    void FitData(const PlotBounds &bounds);
    void KeepMarkersWhole();
    void PlotAreaChanged();
    void KeepScaleEqual();
    PlotMapping ChartMapping() const;

    // What the gestures act on.
    QRectF PlotInView() const override;
    PlotMapping Mapping() const override;
    void SetGestureBounds(const PlotBounds &bounds) override;
    void ShowMenu(const QPoint &globalPosition) override;
    // Not before the chart shows the data as they are.
    void ShowReadout(QPointF at) override;

    void DrawReadout(QPainter &painter) const;

    // A line drawn once more beside the first, whole device pixels away.
    struct LineCopy
    {
        QXYSeries *series;
        QGraphicsItem *item;
    };
    struct SeriesPair
    {
        TLineSeries *source;
        // A line, or markers for a TPointSeries.
        QXYSeries *drawn;
        QGraphicsItem *item;
        ChartStack place;
        // On a device of more pixels than the chart's, the line again beside `drawn`, so that it
        // is as many device pixels wide as the chart's pixel; unused ones hold no points.
        std::vector<LineCopy> copies;
        std::size_t copiesUsed = 0;
    };
    // Qt Charts' new series at its place in the stack, on the axes; its item, if it made one.
    QGraphicsItem *AddDrawn(QXYSeries *drawn, ChartStack place);
    // On the screen each series' item keeps the pixels it drew, so that the chart painted again
    // (an exposure, the readout, a frame of the animation) puts its lines back instead of
    // stroking their thousands of segments again; a picture for another device has them drawn
    // anew, as lines on a vector device and at its own pixels on a finer one. CacheLines: every
    // series' and copy's item as the device now wants.
    QGraphicsItem::CacheMode LineCache() const;
    void CacheLines();
    // The pens of a series and its copies, and the copies it uses, for the device now; whether
    // that number changed. WeighAll: each series in its colour now.
    bool Weigh(SeriesPair &pair, const QColor &color);
    bool WeighAll();
    void AddCopy(SeriesPair &pair);
    // The points Qt Charts is to draw for the series, on its line and the line's copies in use.
    static void Show(SeriesPair &pair, const QList<QPointF> &points);
    QColor ColorOf(std::size_t index) const;

    QChart *chart_;
    QCategoryAxis *axisX_;
    QCategoryAxis *axisY_;
    AxisRanges *ranges_;
    ChartView *view_;
    std::vector<SeriesPair> series_;
    PlotMapping reducedFor_;
    bool refreshPending_ = false;
    bool picturesOnly_ = false;
    ChartCommands *commands_;
    QAction *screenBackground_ = nullptr;
    // Made the first time the mouse comes over the chart.
    ChartIconStrip *strip_ = nullptr;
    bool inPicture_ = false;
    // The device of the picture: its pixels to the chart's, whether it draws vectors, and the
    // background the picture is on.
    double picturePixels_ = 1;
    bool pictureVector_ = false;
    Background pictureBackground_ = Background::Screen;
    // The chart's and the view's backgrounds on the screen, while a picture is on another.
    QBrush screenBrush_;
    QBrush screenViewBrush_;
    bool screenAutoFill_ = false;
    QPen screenBorder_;
    // What the screen showed before the picture: given back after it, when the plot is the same,
    // instead of reducing every point once more.
    PlotMapping screenReducedFor_;
    std::vector<QList<QPointF>> screenPoints_;

    ChartLayer *below_ = nullptr;
    ChartLayer *above_ = nullptr;
    bool equalScale_ = false;
    PlotBounds mustShow_;
    std::optional<PlotBounds> alsoShown_;
    // The ranges last fitted to the data and the plot's size they were fitted for.
    struct DataFit
    {
        PlotBounds bounds;
        QSizeF plot;
    };
    DataFit dataFit_;
    bool firstFaded_ = false;

    int readoutIndex_ = -1;
    QPointF readoutPoint_;
    TChartReadout readout_;
    // Over the first series' points.
    NearestPointFinder nearest_;
};
