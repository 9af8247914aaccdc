#include "platform/chart/AxisRanges.h"

#include "platform/chart/TLineSeries.h"

#include <QScopedValueRollback>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// Ranges the axes can still draw and tick: far from overflow, and wide enough for their
// magnitude that the ticks, a few a range, differ; Qt Charts never finishes laying out ticks
// that do not.
constexpr double LargestValue = 1e300;
constexpr double SmallestRelativeSpan = 1e-12;
constexpr double SmallestSpan = 1e-290;

// The largest distance of the range from zero.
double FarthestFromZero(double minimum, double maximum)
{
    return std::max(std::fabs(minimum), std::fabs(maximum));
}

// A span of at least this much, so that an axis over equal values, or values that differ only
// in their last digits, still has a range to draw and ticks to mark it.
void WidenNarrowSpan(double &minimum, double &maximum)
{
    const double magnitude = FarthestFromZero(minimum, maximum);
    if (maximum > minimum && maximum - minimum >= magnitude * SmallestRelativeSpan)
        return;
    const double widen = magnitude == 0 ? 1 : magnitude * 0.01;
    minimum -= widen;
    maximum += widen;
}

// Whether a gesture may take an axis there; where not, the axis stays as it is.
bool Drawable(double minimum, double maximum)
{
    const double magnitude = FarthestFromZero(minimum, maximum);
    const double span = maximum - minimum;
    return magnitude <= LargestValue && span >= SmallestSpan &&
           span >= magnitude * SmallestRelativeSpan;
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

AxisRanges::AxisRanges(QValueAxis *axisX, QValueAxis *axisY, QObject *parent)
    : QObject(parent), axisX_(axisX), axisY_(axisY)
{
    for (QValueAxis *axis : {axisX_, axisY_}) {
        axis->setLabelFormat(QStringLiteral("%.6g"));
        axis->setRange(0, 1);
        connect(axis, &QValueAxis::rangeChanged, this, &AxisRanges::AxisRangeChanged);
    }
}

std::optional<PlotBounds> AxisRanges::OfData(std::span<TLineSeries *const> series)
{
    std::optional<PlotBounds> bounds;
    for (const TLineSeries *source : series) {
        if (source->Count() == 0)
            continue;
        const double firstX = source->XValue(0);
        const double lastX = source->XValue(source->Count() - 1);
        if (!bounds) {
            bounds = PlotBounds{firstX, lastX, source->MinY(), source->MaxY()};
            continue;
        }
        bounds->minX = std::min(bounds->minX, firstX);
        bounds->maxX = std::max(bounds->maxX, lastX);
        bounds->minY = std::min(bounds->minY, source->MinY());
        bounds->maxY = std::max(bounds->maxY, source->MaxY());
    }
    return bounds;
}

PlotBounds AxisRanges::Current() const
{
    return {axisX_->min(), axisX_->max(), axisY_->min(), axisY_->max()};
}

void AxisRanges::Set(const PlotBounds &bounds)
{
    const QScopedValueRollback guard(setting_, true);
    SetAxisRange(axisX_, bounds.minX, bounds.maxX);
    SetAxisRange(axisY_, bounds.minY, bounds.maxY);
}

void AxisRanges::SetWhereDrawable(const PlotBounds &bounds)
{
    const QScopedValueRollback guard(setting_, true);
    if (Drawable(bounds.minX, bounds.maxX))
        SetAxisRange(axisX_, bounds.minX, bounds.maxX);
    if (Drawable(bounds.minY, bounds.maxY))
        SetAxisRange(axisY_, bounds.minY, bounds.maxY);
}

void AxisRanges::AxisRangeChanged()
{
    if (setting_)
        return;
    for (QValueAxis *axis : {axisX_, axisY_})
        SetTicks(axis, axis->min(), axis->max());
    emit movedElsewhere();
}
