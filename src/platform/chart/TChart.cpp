// TChart's panel: its parts, title and colour, frame, menu and icon strip.
#include "platform/chart/TChart.h"

#include "platform/Background.h"
#include "platform/Bevels.h"
#include "platform/TApplication.h"
#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartIconStrip.h"
#include "platform/chart/ChartView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QMenu>
#include <QPainter>

namespace {
// The two one-pixel bevels around the plot.
constexpr int BevelWidth = 2;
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
    ranges_->LayOutPlot();
}

QString TChart::Title() const
{
    return chart_->title();
}

void TChart::TakeFocus()
{
    view_->setFocus(Qt::ShortcutFocusReason);
}

void TChart::ShowMenu(const QPoint &globalPosition)
{
    HideReadout();
    commands_->Menu()->popup(globalPosition);
}

void TChart::ShowIconStrip()
{
    if (!strip_)
        strip_ = new ChartIconStrip(commands_->IconRows(), this);
    strip_->PlaceAt(view_->geometry(), *view_);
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

void TChart::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintFrame(painter);
}

void TChart::PaintFrame(QPainter &painter) const
{
    // The frame is the panel's on the screen; paper has none.
    if (inPicture_ && pictureBackground_ == Background::White)
        return;
    DrawEtchedFrame(painter, rect(), palette());
}

void TChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    view_->setGeometry(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
    if (strip_)
        strip_->PlaceAt(view_->geometry(), *view_);
}
