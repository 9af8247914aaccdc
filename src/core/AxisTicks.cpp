#include "core/AxisTicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

// Everything runs in extended precision, whose range holds any span of two doubles and any
// power of ten a double's tick needs, down to the denormals.

namespace {

// mantissa * 10^power, with a mantissa of 1, 2 or 5.
struct NiceStep
{
    int mantissa;
    int power;
    Extended Value() const { return mantissa * std::pow(10.0L, power); }
};

bool operator<(NiceStep a, NiceStep b)
{
    return a.power != b.power ? a.power < b.power : a.mantissa < b.mantissa;
}

// Heckbert's nice number for a positive x: the next of 1, 2, 5, 10 times a power of ten at or
// above it when rounding up, else the nearest on his scale.
NiceStep NiceNumber(Extended x, bool roundUp)
{
    int power = int(std::floor(std::log10(x)));
    const Extended fraction = x / std::pow(10.0L, power);
    int mantissa;
    if (roundUp)
        mantissa = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    else
        mantissa = fraction < 1.5L ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    if (mantissa == 10) {
        mantissa = 1;
        ++power;
    }
    return {mantissa, power};
}

// The spacing of doubles just below the larger magnitude: no double in the range is further
// from its neighbours.
Extended DoubleSpacing(double minimum, double maximum)
{
    const double magnitude = std::max(std::fabs(minimum), std::fabs(maximum));
    return Extended(magnitude) - Extended(std::nextafter(magnitude, 0.0));
}

// count * step, exactly as a decimal text and as the nearest extended value.
struct TickValue
{
    bool negative;
    std::string digits;
    Extended value;
};

TickValue Tick(int64_t count, NiceStep step)
{
    TickValue tick{count < 0, std::to_string(std::abs(count) * step.mantissa), 0};
    const std::string text = tick.digits + 'e' + std::to_string(step.power);
    std::from_chars(text.data(), text.data() + text.size(), tick.value,
                    std::chars_format::scientific);
    if (tick.negative)
        tick.value = -tick.value;
    return tick;
}

} // namespace

std::vector<AxisTick> AxisTicks(double minimum, double maximum, int wantedCount, QChar separator)
{
    if (!(std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum))
        return {};

    const Extended span = Extended(maximum) - Extended(minimum);
    const NiceStep range = NiceNumber(span, true);
    const NiceStep wanted = NiceNumber(range.Value() / (std::max(wantedCount, 2) - 1), false);
    // Two spacings apart, neighbouring ticks stay apart after rounding to double.
    const NiceStep step = std::max(wanted, NiceNumber(2 * DoubleSpacing(minimum, maximum), true));

    // The quotients are good to far below one step; the neighbours settle which multiple is the
    // first and the last inside the range.
    const Extended stepValue = step.Value();
    const auto first = int64_t(std::ceil(minimum / stepValue)) - 1;
    const auto last = int64_t(std::floor(maximum / stepValue)) + 1;
    std::vector<AxisTick> ticks;
    for (int64_t count = first; count <= last; ++count) {
        const TickValue tick = Tick(count, step);
        const auto value = double(tick.value);
        if (value < minimum || value > maximum)
            continue;
        const QString label =
            count == 0 ? QStringLiteral("0")
                       : FloatToStrDigits(tick.value, int(tick.digits.size()), separator);
        ticks.push_back({value, label});
    }
    return ticks;
}
