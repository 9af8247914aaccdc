#include "TChart.h"

#include "Bevels.h"
#include "TLineSeries.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// The two one-pixel bevels around the plot.
constexpr int BevelWidth = 2;

// A span of at least this much, so that an axis over equal values still has a range to draw.
void WidenZeroSpan(double &minimum, double &maximum)
{
    if (maximum > minimum)
        return;
    const double widen = minimum == 0 ? 1 : std::fabs(minimum) * 0.01;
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

// Flat caps, so that a segment lights only the pixels whose centres it passes, which is what the
// reduction to the plot's pixels relies on.
QPen LinePen(const QColor &color)
{
    return QPen(color, 1, Qt::SolidLine, Qt::FlatCap);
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
    WidenZeroSpan(minimum, maximum);
    SetTicks(axis, minimum, maximum);
    axis->setRange(minimum, maximum);
}

// Qt 6.4's QChartView looks at the item under a pressed mouse without checking that there is
// one; where there is none, the press skips it.
class ChartView : public QChartView
{
public:
    using QChartView::QChartView;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (itemAt(event->position().toPoint()))
            QChartView::mousePressEvent(event);
        else
            QGraphicsView::mousePressEvent(event);
    }
};
} // namespace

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
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    for (QValueAxis *axis : {axisX_, axisY_}) {
        axis->setLabelFormat(QStringLiteral("%.6g"));
        axis->setRange(0, 1);
    }
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::NoFocus);
    // The panel's colour shows where the chart does not paint; a style sheet would cost more at
    // start-up and would reach the zoom's rubber band too.
    view_->viewport()->setAutoFillBackground(false);
    view_->setRubberBand(QChartView::RectangleRubberBand);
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
    refreshPending_ = true;
    QTimer::singleShot(0, this, &TChart::Refresh);
}

void TChart::Refresh()
{
    refreshPending_ = false;
    for (const SeriesPair &pair : series_)
        pair.drawn->setPen(LinePen(pair.source->SeriesColor()));
    UpdateAxes();
    Reduce(true);
}

PixelMapping TChart::Mapping() const
{
    // Whole pixels between the view and the device do not change which pixels a line lights.
    const QRectF plot = chart_->plotArea();
    const QRectF inView = view_->viewportTransform().mapRect(chart_->mapRectToScene(plot));
    return {axisX_->min(), axisX_->max(), axisY_->min(), axisY_->max(), inView};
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

void TChart::UpdateAxes()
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
    if (!any)
        return;
    const QScopedValueRollback guard(settingRanges_, true);
    SetAxisRange(axisX_, minX, maxX);
    SetAxisRange(axisY_, minY, maxY);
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
