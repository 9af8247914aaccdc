#pragma once

// What makes an axis's ticks round, checked from their values alone; their labels as a list.

#include "core/AxisTicks.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

inline QStringList TickLabels(const std::vector<AxisTick> &ticks)
{
    QStringList labels;
    for (const AxisTick &tick : ticks)
        labels << tick.label;
    return labels;
}

// Empty when the ticks are two to fourteen consecutive multiples of one step of 1, 2 or 5 times
// a power of ten, each the double nearest its multiple, inside [minimum, maximum] with none
// missing at either end, and with labels that differ; else what is wrong.
inline QString TickProblem(const std::vector<AxisTick> &ticks, double minimum, double maximum)
{
    const auto range =
        QStringLiteral(" over %1..%2").arg(minimum, 0, 'g', 17).arg(maximum, 0, 'g', 17);
    if (ticks.size() < 2 || ticks.size() > 14)
        return QStringLiteral("%1 ticks").arg(ticks.size()) + range;
    // The doubles near the ticks may be few steps apart: the step as they give it is good to
    // a percent, which tells 1, 2 and 5 apart.
    const long double measured = (long double)ticks[1].value - ticks[0].value;
    const long double power = std::pow(10.0L, std::floor(std::log10(measured) + 0.01L));
    const long double mantissa = std::round(measured / power);
    if (!(mantissa == 1 || mantissa == 2 || mantissa == 5) ||
        std::fabs(measured / power - mantissa) > 0.01L * mantissa)
        return QStringLiteral("a step of %1").arg(double(measured), 0, 'g', 17) + range;
    const long double step = mantissa * power;
    const long double first = std::round(ticks[0].value / step);
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double value = ticks[i].value;
        const double spacing = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
        if (std::fabs(value - (first + i) * step) > spacing ||
            !(value >= minimum && value <= maximum))
            return QStringLiteral("a tick at %1").arg(value, 0, 'g', 17) + range;
        if (i > 0 && ticks[i].label == ticks[i - 1].label)
            return QStringLiteral("two ticks read %1").arg(ticks[i].label) + range;
    }
    if (double((first - 1) * step) >= minimum || double((first + ticks.size()) * step) <= maximum)
        return QStringLiteral("a tick missing at an end") + range;
    return {};
}
