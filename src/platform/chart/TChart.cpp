#include "platform/chart/TChart.h"

#include "core/NumberText.h"
#include "platform/Background.h"
#include "platform/Bevels.h"
#include "platform/SafeFile.h"
#include "platform/SaveDialog.h"
#include "platform/TApplication.h"
#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/ChartIconStrip.h"
#include "platform/chart/ChartLayer.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/PointReduction.h"
#include "platform/chart/TLineSeries.h"
#include "platform/chart/TPointSeries.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScatterSeries>
#include <QTimer>

#include <algorithm>
#include <span>
#include <utility>

namespace {
// The two one-pixel bevels around the plot.
constexpr int BevelWidth = 2;

// How faint a faded series is, and the room an equal-scale view leaves around what it shows.
constexpr int FadedAlpha = 70;
constexpr double EqualScaleMargin = 0.05;
// PNG at each of its scales, then the vector formats; a name's extension decides the format.
const QList<FileType> ImageTypes = {
    {QStringLiteral("PNG, 1×"), QStringLiteral("png")},
    {QStringLiteral("PNG, 2×"), QStringLiteral("png")},
    {QStringLiteral("PNG, 4×"), QStringLiteral("png")},
    {QStringLiteral("SVG"), QStringLiteral("svg")},
    {QStringLiteral("PDF"), QStringLiteral("pdf")},
};
constexpr int PngScales[] = {1, 2, 4};
const QList<FileType> DataTypes = {{QStringLiteral("CSV"), QStringLiteral("csv")}};
// The name the save dialogs propose.
const QString BaseName = QStringLiteral("траектория");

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

TChart::TChart(QWidget *parent)
    : QWidget(parent), chart_(new QChart()), axisX_(new QCategoryAxis(chart_)),
      axisY_(new QCategoryAxis(chart_)),
      view_(new ChartView(
          chart_, *this, [this](QPainter &painter) { DrawReadout(painter); }, this)),
      commands_(new ChartCommands(*this))
{
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setPlotAreaBackgroundVisible(false);
    chart_->legend()->hide();
    // The axes write in the panel's font, which the window's fields already use: the theme's
    // would be one more font to load and lay out at start-up.
    chart_->legend()->setFont(font());
    for (QCategoryAxis *axis : {axisX_, axisY_}) {
        axis->setLabelsFont(font());
        axis->setTitleFont(font());
    }
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    ranges_ = new AxisRanges(chart_, axisX_, axisY_, this);
    // Zooming and resizing change which points show on which pixels.
    connect(chart_, &QChart::plotAreaChanged, this, &TChart::PlotAreaChanged);
    connect(ranges_, &AxisRanges::movedElsewhere, this, &TChart::LayOut);
    AddCommands();
}

void TChart::AddCommands()
{
    using Group = ChartCommands::Group;
    commands_->Add({Group::Output, QStringLiteral("Копировать изображение"), QKeySequence::Copy,
                    Qt::WidgetWithChildrenShortcut},
                   [this] { CopyImage(); });
    commands_->Add({Group::Output, QStringLiteral("Копировать данные")}, [this] { CopyData(); });
    commands_->Add({Group::Output, QStringLiteral("Сохранить изображение…"), QKeySequence::Save,
                    Qt::WindowShortcut, QStringLiteral(":/icons/save-image.svg"),
                    QStringLiteral("Сохранить изображение в PNG, SVG или PDF")},
                   [this] { SaveImage(); });
    commands_->Add({Group::Output, QStringLiteral("Сохранить данные…"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Qt::WindowShortcut,
                    QStringLiteral(":/icons/save-data.svg"),
                    QStringLiteral("Сохранить точки в CSV")},
                   [this] { SaveData(); });
    commands_->Add({Group::Output, QStringLiteral("Печать…"), QKeySequence::Print,
                    Qt::WindowShortcut, QStringLiteral(":/icons/print.svg"),
                    QStringLiteral("Напечатать график")},
                   [this] { Print(); });
    commands_->Add({Group::Output, QStringLiteral("Предварительный просмотр…")},
                   [this] { PrintPreview(); });
    commands_->Add({Group::Zoom,
                    QStringLiteral("Сбросить масштаб"),
                    {},
                    Qt::WindowShortcut,
                    QStringLiteral(":/icons/reset-zoom.svg"),
                    QStringLiteral("Вернуть масштаб по данным")},
                   [this] { ResetZoom(); });
}

TChart::~TChart() = default;

void TChart::SetColor(const QColor &color)
{
    chart_->setBackgroundBrush(color);
    SetBackgroundColor(*this, color);
}

void TChart::SetTitle(const QString &title, const QFont &font, const QColor &color)
{
    chart_->setTitle(title);
    chart_->setTitleFont(font);
    chart_->setTitleBrush(color);
}

QString TChart::Title() const
{
    return chart_->title();
}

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

void TChart::ResetZoom()
{
    ranges_->Set(Fitted(DataBounds().value_or(PlotBounds{0, 1, 0, 1})));
    LayOut();
}

void TChart::SetGestureBounds(const PlotBounds &bounds)
{
    ranges_->SetWhereDrawable(equalScale_ ? Equalized(bounds) : bounds);
    LayOut();
}

PlotBounds TChart::Fitted(const PlotBounds &bounds) const
{
    if (!equalScale_)
        return bounds;
    PlotBounds shown{
        std::min({bounds.minX, mustShow_.minX, 0.0}), std::max({bounds.maxX, mustShow_.maxX, 0.0}),
        std::min({bounds.minY, mustShow_.minY, 0.0}), std::max({bounds.maxY, mustShow_.maxY, 0.0})};
    const double marginX = double(shown.SpanX() * EqualScaleMargin);
    const double marginY = double(shown.SpanY() * EqualScaleMargin);
    shown = {shown.minX - marginX, shown.maxX + marginX, shown.minY - marginY,
             shown.maxY + marginY};
    return Equalized(shown);
}

PlotBounds TChart::Equalized(const PlotBounds &bounds) const
{
    const QRectF plot = PlotInView();
    if (plot.width() <= 0 || plot.height() <= 0 || !(bounds.SpanX() >= 0) || !(bounds.SpanY() >= 0))
        return bounds;
    // The larger length per pixel for both, each axis widened about its centre; in extended
    // precision, where the span of any two doubles fits. An axis over equal values, as an upright
    // ladder's, takes the other's; a single point two units across the plot's shorter side, as
    // an axis over equal values gets without equal scale.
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

PlotMapping TChart::ChartMapping() const
{
    return {ranges_->Current(), chart_->plotArea()};
}

void TChart::SetLayers(LayerPainter below, LayerPainter above)
{
    const auto layer = [this](ChartStack place, LayerPainter paint) {
        return new ChartLayer(chart_, place, [this, paint = std::move(paint)](QPainter &painter) {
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

void TChart::ShowMenu(const QPoint &globalPosition)
{
    HideReadout();
    commands_->Menu()->popup(globalPosition);
}

void TChart::CopyImage()
{
    QApplication::clipboard()->setImage(ChartImage(*this));
}

void TChart::CopyData()
{
    auto *data = new QMimeData();
    data->setData(
        QStringLiteral("text/plain"),
        DataText(series_.empty() ? std::span<const QPointF>() : series_.front().source->Points()));
    QApplication::clipboard()->setMimeData(data);
}

void TChart::SaveImage()
{
    const std::optional<SaveChoice> choice =
        AskWhereToSave(this, QStringLiteral("Сохранить изображение"), BaseName, ImageTypes);
    if (!choice)
        return;
    const ImageFormat format = ImageFormatOf(choice->path);
    const int scale = format == ImageFormat::Png && choice->type < int(std::size(PngScales))
                          ? PngScales[choice->type]
                          : 1;
    SafeFile file(choice->path);
    file.Write([&](QIODevice &device) { WriteImage(*this, format, scale, device); });
    file.Commit();
}

void TChart::SaveData()
{
    const std::optional<SaveChoice> choice =
        AskWhereToSave(this, QStringLiteral("Сохранить данные"), BaseName, DataTypes);
    if (!choice)
        return;
    SafeFile file(choice->path);
    file.Write([&](QIODevice &device) {
        WriteDataCsv(series_.empty() ? std::span<const QPointF>()
                                     : series_.front().source->Points(),
                     SavedColumn, device);
    });
    file.Commit();
}

void TChart::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintChart(*this, printer);
}

void TChart::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { Application->Guard([&] { PrintChart(*this, *target); }); });
    preview.exec();
}

void TChart::BeginPicture(const QTransform &chartToDevice)
{
    HideReadout();
    inPicture_ = true;
    if (strip_)
        strip_->hide();
    const QRectF plot = PlotInView().translated(view_->pos());
    HandOver({ranges_->Current(), chartToDevice.mapRect(plot)});
}

void TChart::HandOver(const PlotMapping &mapping)
{
    reducedFor_ = mapping;
    for (const SeriesPair &pair : series_)
        pair.drawn->replace(InPlotUnits(ReduceToPixels(pair.source->Points(), mapping), mapping));
}

void TChart::EndPicture()
{
    inPicture_ = false;
    Reduce();
    if (underMouse())
        ShowIconStrip();
}

void TChart::ShowIconStrip()
{
    if (!strip_)
        strip_ = new ChartIconStrip(commands_->IconRows(), this);
    strip_->PlaceAt(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
    strip_->raise();
    strip_->show();
}

void TChart::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!inPicture_)
        Application->Guard([this] { ShowIconStrip(); });
}

void TChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (strip_)
        strip_->hide();
}

void TChart::ShowReadout(QPointF at)
{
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
    QXYSeries *drawn = series_.front().drawn;
    const PlotScale scale(Mapping());
    PaintReadout(
        painter, readout_, readoutPoint_,
        [&](QPointF value) {
            return chart_->mapToScene(chart_->mapToPosition(scale.Units(value), drawn));
        },
        chart_->mapRectToScene(chart_->plotArea()),
        view_->mapToScene(view_->viewport()->rect()).boundingRect(), font());
}

void TChart::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    DrawEtchedFrame(painter, rect(), palette());
}

void TChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    view_->setGeometry(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
    if (strip_)
        strip_->PlaceAt(view_->geometry());
}
