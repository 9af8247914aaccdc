#include "platform/chart/TChart.h"

#include "core/NumberText.h"
#include "platform/Bevels.h"
#include "platform/TApplication.h"
#include "platform/chart/TLineSeries.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace {
// The two one-pixel bevels around the plot.
constexpr int BevelWidth = 2;

// Ranges the axes can still draw and tick: far from overflow, and wide enough for their
// magnitude that the ticks, a few a range, differ; Qt Charts never finishes laying out ticks
// that do not.
constexpr double LargestValue = 1e300;
constexpr double SmallestRelativeSpan = 1e-12;
constexpr double SmallestSpan = 1e-290;

double Magnitude(double minimum, double maximum)
{
    return std::max(std::fabs(minimum), std::fabs(maximum));
}

// A span of at least this much, so that an axis over equal values, or values that differ only
// in their last digits, still has a range to draw and ticks to mark it.
void WidenNarrowSpan(double &minimum, double &maximum)
{
    const double magnitude = Magnitude(minimum, maximum);
    if (maximum > minimum && maximum - minimum >= magnitude * SmallestRelativeSpan)
        return;
    const double widen = magnitude == 0 ? 1 : magnitude * 0.01;
    minimum -= widen;
    maximum += widen;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five to ten ticks.
double NiceStep(double span)
{
    const long double raw = static_cast<long double>(span) / 8;
    const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
    const long double fraction = raw / power;
    const long double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return static_cast<double>(nice * power);
}

// Flat caps, so that a segment lights only the pixels whose centres it passes, and one device
// pixel wide at any scale, so that Qt strokes it as a hairline: what the reduction to the plot's
// pixels relies on.
QPen LinePen(const QColor &color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

// Shorter moves of a pressed mouse are a click.
constexpr double MinimumDrag = 4;
// How much one notch of the wheel zooms.
constexpr double WheelFactor = 1.25;
constexpr double WheelNotch = 120;

// Whether a gesture may take an axis there; where not, the axis stays as it is.
bool Drawable(double minimum, double maximum)
{
    const double magnitude = Magnitude(minimum, maximum);
    const double span = maximum - minimum;
    return magnitude <= LargestValue && span >= SmallestSpan &&
           span >= magnitude * SmallestRelativeSpan;
}

// Ticks at round values of the range; the range itself is left as it is.
void SetTicks(QValueAxis *axis, double minimum, double maximum)
{
    const double step = NiceStep(maximum - minimum);
    if (std::isfinite(step) && step > 0) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(std::ceil(minimum / step) * step);
        axis->setTickInterval(step);
    } else {
        axis->setTickType(QValueAxis::TicksFixed);
    }
}

void SetAxisRange(QValueAxis *axis, double minimum, double maximum)
{
    WidenNarrowSpan(minimum, maximum);
    SetTicks(axis, minimum, maximum);
    axis->setRange(minimum, maximum);
}

} // namespace

// Hands the mouse, the wheel and the menu key to the chart and paints its readout over the plot.
// QChartView's own mouse handling is never called: it has nothing to do here, and Qt 6.4's press
// handler looks at the item under the mouse without checking that there is one.
class TChart::ChartView : public QChartView
{
public:
    ChartView(QChart *chart, TChart *owner) : QChartView(chart, owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        Application->Guard([&] { owner_->MousePressed(event); });
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        Application->Guard([&] { owner_->MouseMoved(event); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Application->Guard([&] { owner_->MouseReleased(event); });
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second press of a double click.
        Application->Guard([&] { owner_->MousePressed(event); });
    }
    void wheelEvent(QWheelEvent *event) override
    {
        Application->Guard([&] { owner_->WheelTurned(event); });
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        Application->Guard([&] { owner_->MenuRequested(event); });
    }
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::Leave)
            Application->Guard([&] { owner_->HideReadout(); });
        return QChartView::viewportEvent(event);
    }
    void drawForeground(QPainter *painter, const QRectF &rect) override
    {
        QChartView::drawForeground(painter, rect);
        Application->Guard([&] { owner_->DrawReadout(*painter); });
    }

private:
    TChart *owner_;
};

// The view gets the chart at its birth: setChart would make it lay out a chart of its own and
// then ours, a millisecond or two of start-up each.
TChart::TChart(QWidget *parent)
    : QWidget(parent), chart_(new QChart()), axisX_(new QValueAxis(chart_)),
      axisY_(new QValueAxis(chart_)), view_(new ChartView(chart_, this))
{
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setPlotAreaBackgroundVisible(false);
    chart_->legend()->hide();
    // The axes write in the panel's font, which the window's fields already use: the theme's
    // would be one more font to load and lay out at start-up.
    chart_->legend()->setFont(font());
    for (QValueAxis *axis : {axisX_, axisY_}) {
        axis->setLabelsFont(font());
        axis->setTitleFont(font());
    }
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    for (QValueAxis *axis : {axisX_, axisY_}) {
        axis->setLabelFormat(QStringLiteral("%.6g"));
        axis->setRange(0, 1);
    }
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameShape(QFrame::NoFrame);
    // The panel's colour shows where the chart does not paint; a style sheet would cost more at
    // start-up and would reach the zoom's rubber band too.
    view_->viewport()->setAutoFillBackground(false);
    view_->viewport()->setMouseTracking(true);
    // Out of the tab order, but a click gives it the focus for the menu key.
    view_->setFocusPolicy(Qt::ClickFocus);
    // Zooming and resizing change which points show on which pixels.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { Reduce(false); });
    connect(axisX_, &QValueAxis::rangeChanged, this, &TChart::AxisRangeChanged);
    connect(axisY_, &QValueAxis::rangeChanged, this, &TChart::AxisRangeChanged);
}

TChart::~TChart() = default;

void TChart::SetColor(const QColor &color)
{
    chart_->setBackgroundBrush(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TChart::SetTitle(const QString &title, const QFont &font, const QColor &color)
{
    chart_->setTitle(title);
    chart_->setTitleFont(font);
    chart_->setTitleBrush(color);
}

void TChart::AddSeries(TLineSeries *series)
{
    series->setParent(this);
    series->chart_ = this;
    auto *drawn = new QLineSeries(chart_);
    drawn->setPen(LinePen(series->SeriesColor()));
    drawn->setPointsVisible(false);
    chart_->addSeries(drawn);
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
        pair.drawn->setPen(LinePen(pair.source->SeriesColor()));
    if (!series_.empty())
        nearest_.SetPoints(series_.front().source->Points());
    UpdateAxes();
    Reduce(true);
}

QRectF TChart::PlotInView() const
{
    return view_->viewportTransform().mapRect(chart_->mapRectToScene(chart_->plotArea()));
}

PixelMapping TChart::Mapping() const
{
    // Whole pixels between the view and the device do not change which pixels a line lights;
    // the scale of a high-density screen does.
    const QRectF inView = PlotInView();
    const qreal ratio = view_->devicePixelRatioF();
    const QRectF onDevice(inView.topLeft() * ratio, inView.size() * ratio);
    return {axisX_->min(), axisX_->max(), axisY_->min(), axisY_->max(), onDevice};
}

void TChart::Reduce(bool dataChanged)
{
    const PixelMapping mapping = Mapping();
    if (!dataChanged && mapping == reducedFor_)
        return;
    reducedFor_ = mapping;
    for (const SeriesPair &pair : series_)
        pair.drawn->replace(ReduceToPixels(pair.source->Points(), mapping));
}

void TChart::AxisRangeChanged()
{
    if (settingRanges_)
        return;
    // A zoom: ticks for the new range, and the points that show in it.
    for (QValueAxis *axis : {axisX_, axisY_})
        SetTicks(axis, axis->min(), axis->max());
    Reduce(false);
}

bool TChart::DataRanges(Ranges &ranges) const
{
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const SeriesPair &pair : series_) {
        const TLineSeries &source = *pair.source;
        if (source.Count() == 0)
            continue;
        const double firstX = source.XValue(0);
        const double lastX = source.XValue(source.Count() - 1);
        minX = any ? std::min(minX, firstX) : firstX;
        maxX = any ? std::max(maxX, lastX) : lastX;
        minY = any ? std::min(minY, source.MinY()) : source.MinY();
        maxY = any ? std::max(maxY, source.MaxY()) : source.MaxY();
        any = true;
    }
    ranges = {minX, maxX, minY, maxY};
    return any;
}

TChart::Ranges TChart::CurrentRanges() const
{
    return {axisX_->min(), axisX_->max(), axisY_->min(), axisY_->max()};
}

void TChart::SetAxisRanges(const Ranges &ranges)
{
    const QScopedValueRollback guard(settingRanges_, true);
    SetAxisRange(axisX_, ranges.minX, ranges.maxX);
    SetAxisRange(axisY_, ranges.minY, ranges.maxY);
}

void TChart::UpdateAxes()
{
    Ranges ranges;
    if (DataRanges(ranges))
        SetAxisRanges(ranges);
}

void TChart::ResetZoom()
{
    Ranges ranges;
    if (!DataRanges(ranges))
        ranges = {0, 1, 0, 1};
    SetAxisRanges(ranges);
    Reduce(false);
}

void TChart::SetRanges(const Ranges &ranges)
{
    {
        const QScopedValueRollback guard(settingRanges_, true);
        if (Drawable(ranges.minX, ranges.maxX))
            SetAxisRange(axisX_, ranges.minX, ranges.maxX);
        if (Drawable(ranges.minY, ranges.maxY))
            SetAxisRange(axisY_, ranges.minY, ranges.maxY);
    }
    Reduce(false);
}

void TChart::MousePressed(QMouseEvent *event)
{
    event->accept();
    if (drag_ != Drag::None)
        return;
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton && PlotInView().contains(at))
        drag_ = Drag::Zoom;
    else if (event->button() == Qt::RightButton)
        drag_ = Drag::Pan;
    else
        return;
    dragButton_ = event->button();
    dragged_ = false;
    dragStart_ = at;
    dragRanges_ = CurrentRanges();
    dragPlot_ = PlotInView();
    HideReadout();
}

void TChart::MouseMoved(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    if (drag_ == Drag::None) {
        ShowReadout(at);
        return;
    }
    const QPointF offset = at - dragStart_;
    dragged_ = dragged_ || std::max(std::fabs(offset.x()), std::fabs(offset.y())) >= MinimumDrag;
    if (!dragged_)
        return;
    if (drag_ == Drag::Pan) {
        PanBy(offset);
        return;
    }
    if (!rubberBand_)
        rubberBand_ = new QRubberBand(QRubberBand::Rectangle, view_->viewport());
    const QPointF end(std::clamp(at.x(), dragPlot_.left(), dragPlot_.right()),
                      std::clamp(at.y(), dragPlot_.top(), dragPlot_.bottom()));
    rubberBand_->setGeometry(QRectF(dragStart_, end).normalized().toRect());
    rubberBand_->show();
}

void TChart::MouseReleased(QMouseEvent *event)
{
    event->accept();
    if (drag_ == Drag::None || event->button() != dragButton_)
        return;
    const Drag drag = std::exchange(drag_, Drag::None);
    if (rubberBand_)
        rubberBand_->hide();
    const QPointF at = event->position();
    const QPointF offset = at - dragStart_;
    dragged_ = dragged_ || std::max(std::fabs(offset.x()), std::fabs(offset.y())) >= MinimumDrag;
    if (drag == Drag::Pan && !dragged_) {
        ShowMenu(event->globalPosition().toPoint());
        return;
    }
    if (drag == Drag::Pan)
        PanBy(offset);
    else if (dragged_)
        ZoomByDrag(at);
    ShowReadout(at);
}

void TChart::ZoomByDrag(QPointF end)
{
    const QRectF &plot = dragPlot_;
    end = {std::clamp(end.x(), plot.left(), plot.right()),
           std::clamp(end.y(), plot.top(), plot.bottom())};
    const QPointF size = end - dragStart_;
    if (size.x() < 0 || size.y() < 0) {
        ResetZoom();
        return;
    }
    // Too thin a rectangle to zoom into.
    if (size.x() < MinimumDrag || size.y() < MinimumDrag)
        return;
    const Ranges &from = dragRanges_;
    const double perPixelX = (from.maxX - from.minX) / plot.width();
    const double perPixelY = (from.maxY - from.minY) / plot.height();
    SetRanges({from.minX + (dragStart_.x() - plot.left()) * perPixelX,
               from.minX + (end.x() - plot.left()) * perPixelX,
               from.maxY - (end.y() - plot.top()) * perPixelY,
               from.maxY - (dragStart_.y() - plot.top()) * perPixelY});
}

void TChart::PanBy(QPointF offset)
{
    // The value under the cursor at the press, with the spans of then, so that the steps of the
    // drag do not add up errors.
    const Ranges &from = dragRanges_;
    const QRectF &plot = dragPlot_;
    const QPointF grabbed(
        from.minX + (dragStart_.x() - plot.left()) * (from.maxX - from.minX) / plot.width(),
        from.maxY - (dragStart_.y() - plot.top()) * (from.maxY - from.minY) / plot.height());
    KeepUnder(dragStart_ + offset, grabbed, from.maxX - from.minX, from.maxY - from.minY);
}

void TChart::WheelTurned(QWheelEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    const QRectF plot = PlotInView();
    const int delta = event->angleDelta().y();
    if (drag_ != Drag::None || delta == 0 || !plot.contains(at))
        return;
    const double factor = std::pow(WheelFactor, delta / WheelNotch);
    const Ranges from = CurrentRanges();
    const QPointF value(from.minX + (at.x() - plot.left()) * (from.maxX - from.minX) / plot.width(),
                        from.maxY -
                            (at.y() - plot.top()) * (from.maxY - from.minY) / plot.height());
    KeepUnder(at, value, (from.maxX - from.minX) / factor, (from.maxY - from.minY) / factor);
    // The point under the cursor may be another now.
    ShowReadout(at);
}

// New tick labels can move the plot's edges at once; the ranges follow a few times, so that the
// value stays under the cursor in the plot as it ends up.
void TChart::KeepUnder(QPointF at, QPointF value, double spanX, double spanY)
{
    QRectF plot = PlotInView();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double minX = value.x() - (at.x() - plot.left()) * spanX / plot.width();
        const double maxY = value.y() + (at.y() - plot.top()) * spanY / plot.height();
        SetRanges({minX, minX + spanX, maxY - spanY, maxY});
        const QRectF moved = PlotInView();
        if (moved == plot)
            return;
        plot = moved;
    }
}

void TChart::MenuRequested(QContextMenuEvent *event)
{
    event->accept();
    // A right click opens the menu when the button comes up without a drag.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    ShowMenu(view_->mapToGlobal(PlotInView().center().toPoint()));
}

void TChart::ShowMenu(const QPoint &globalPosition)
{
    HideReadout();
    if (!menu_) {
        menu_ = new QMenu(this);
        const auto add = [this](const QString &text, void (TChart::*command)()) {
            connect(menu_->addAction(text), &QAction::triggered, this, [this, command] {
                Application->Guard([this, command] { (this->*command)(); });
            });
        };
        add(QStringLiteral("Копировать изображение"), &TChart::CopyImage);
        add(QStringLiteral("Копировать данные"), &TChart::CopyData);
        add(QStringLiteral("Сбросить масштаб"), &TChart::ResetZoom);
    }
    menu_->popup(globalPosition);
}

void TChart::CopyImage()
{
    HideReadout();
    QApplication::clipboard()->setImage(grab().toImage());
}

void TChart::CopyData()
{
    const std::span<const QPointF> points =
        series_.empty() ? std::span<const QPointF>() : series_.front().source->Points();
    const QChar separator = DecimalSeparator();
    QByteArray text;
    // Most values take up to 17 digits, a sign and a point.
    text.reserve(qsizetype(points.size()) * 40);
    for (const QPointF &point : points) {
        AppendShortest(text, point.x(), separator);
        text.append('\t');
        AppendShortest(text, point.y(), separator);
        text.append('\n');
    }
    auto *data = new QMimeData();
    data->setData(QStringLiteral("text/plain"), text);
    QApplication::clipboard()->setMimeData(data);
}

// Not before the chart shows the data as they are.
void TChart::ShowReadout(QPointF at)
{
    const int index = !refreshPending_ && !series_.empty() && PlotInView().contains(at)
                          ? nearest_.Nearest(at, {axisX_->min(), axisX_->max(), axisY_->min(),
                                                  axisY_->max(), PlotInView()})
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
    QLineSeries *drawn = series_.front().drawn;
    PaintReadout(
        painter, readout_, readoutPoint_,
        [&](QPointF value) { return chart_->mapToScene(chart_->mapToPosition(value, drawn)); },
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
}
