#include "TChart.h"

#include "Bevels.h"
#include "TLineSeries.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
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

void SetAxisRange(QValueAxis *axis, double minimum, double maximum)
{
    WidenZeroSpan(minimum, maximum);
    const double step = NiceStep(maximum - minimum);
    if (std::isfinite(step) && step > 0) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(std::ceil(minimum / step) * step);
        axis->setTickInterval(step);
    } else {
        axis->setTickType(QValueAxis::TicksFixed);
    }
    axis->setRange(minimum, maximum);
}
} // namespace

TChart::TChart(QWidget *parent)
    : QWidget(parent), view_(new QChartView(this)), chart_(new QChart()),
      axisX_(new QValueAxis(chart_)), axisY_(new QValueAxis(chart_))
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
    view_->setChart(chart_);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setStyleSheet(QStringLiteral("background: transparent"));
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
    drawn->setPen(QPen(series->SeriesColor(), 1));
    drawn->setPointsVisible(false);
    chart_->addSeries(drawn);
    drawn->attachAxis(axisX_);
    drawn->attachAxis(axisY_);
    series_.push_back({series, drawn});
    ScheduleRefresh();
}

void TChart::ScheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, &TChart::Refresh);
}

void TChart::Refresh()
{
    refreshPending_ = false;
    UpdateAxes();
    for (const SeriesPair &pair : series_) {
        const TLineSeries &source = *pair.source;
        QList<QPointF> points;
        points.reserve(source.Count());
        for (int i = 0; i < source.Count(); ++i)
            points.append(source.Point(i));
        pair.drawn->setPen(QPen(source.SeriesColor(), 1));
        pair.drawn->replace(points);
    }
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
    SetAxisRange(axisX_, minX, maxX);
    SetAxisRange(axisY_, minY, maxY);
}

void TChart::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    DrawBevel(painter, rect(), palette(), BevelStyle::Lowered);
    DrawBevel(painter, rect().adjusted(1, 1, -1, -1), palette(), BevelStyle::Raised);
}

void TChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    view_->setGeometry(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
}
