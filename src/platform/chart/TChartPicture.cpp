// TChart's picture mode: the chart as a picture for another device, and back to the screen.
#include "platform/chart/TChart.h"

#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartIconStrip.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/PointReduction.h"

#include <QChart>
#include <QPainter>
#include <QTransform>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace {
// A vector device's line is reduced for pixels finer than a viewer's zoom or a printer shows: 1200
// to the inch, the chart's own pixels being 96.
constexpr double FinePixels = 1200.0 / 96;
} // namespace

void TChart::BeginPicture(const QTransform &chartToDevice, bool vector, Background background)
{
    HideReadout();
    inPicture_ = true;
    CacheLines();
    picturePixels_ = std::hypot(chartToDevice.m11(), chartToDevice.m12());
    pictureVector_ = vector;
    pictureBackground_ = background;
    if (strip_)
        strip_->hide();
    screenBrush_ = chart_->backgroundBrush();
    screenViewBrush_ = view_->backgroundBrush();
    if (background == Background::White) {
        chart_->setBackgroundBrush(Qt::white);
        // Qt Charts' hairline round its background is a frame too.
        screenBorder_ = chart_->backgroundPen();
        chart_->setBackgroundPen(Qt::NoPen);
        view_->setBackgroundBrush(Qt::white);
        // The panel's own colour shows around the view, under the frame paper has none of.
        screenAutoFill_ = autoFillBackground();
        setAutoFillBackground(false);
    }
    // A vector device's line is reduced for the fine pixels whatever its own resolution, and
    // coarser only where the chart would not fit the room the reduction works in: a printer
    // of 4800 dpi, or a wide chart in a PDF, lost the curve's points beyond it.
    const double fine = std::min(FinePixels, ReducibleDeviceExtent / std::max(width(), height()));
    const QTransform reducedFor = vector ? QTransform::fromScale(fine, fine) : chartToDevice;
    const QRectF plot = PlotInView().translated(view_->pos());
    screenReducedFor_ = reducedFor_;
    screenPoints_.clear();
    for (const SeriesPair &pair : series_)
        screenPoints_.push_back(pair.drawn->points());
    HandOver({ranges_->Current(), reducedFor.mapRect(plot)});
}

void TChart::EndPicture()
{
    inPicture_ = false;
    CacheLines();
    if (pictureBackground_ == Background::White) {
        setAutoFillBackground(screenAutoFill_);
        chart_->setBackgroundPen(screenBorder_);
    }
    pictureBackground_ = Background::Screen;
    chart_->setBackgroundBrush(screenBrush_);
    view_->setBackgroundBrush(screenViewBrush_);
    // The screen's points again, unless the plot or the series changed meanwhile.
    if (!refreshPending_ && screenReducedFor_ == Mapping() &&
        screenPoints_.size() == series_.size()) {
        reducedFor_ = screenReducedFor_;
        for (std::size_t i = 0; i < series_.size(); ++i) {
            Weigh(series_[i], ColorOf(i));
            Show(series_[i], screenPoints_[i]);
        }
    }
    screenPoints_.clear();
    Reduce();
    if (underMouse())
        ShowIconStrip();
}

void TChart::PaintPicture(QPainter &painter, bool panelColour)
{
    if (panelColour && autoFillBackground())
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    PaintFrame(painter);
    view_->render(&painter, QRectF(view_->geometry()), view_->viewport()->rect(),
                  Qt::IgnoreAspectRatio);
}
