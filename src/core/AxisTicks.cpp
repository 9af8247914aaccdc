// The axes' ticks: the nice 1-2-5 step over a range, its multiples, and their labels.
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

// The multiples of a step inside a range.
struct TickRun
{
    NiceStep step;
    std::vector<int64_t> counts;
    std::vector<double> values;
};

TickRun Ticks(double minimum, double maximum, int wantedCount)
{
    TickRun run{};
    if (!(std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum))
        return run;

    const Extended span = Extended(maximum) - Extended(minimum);
    const NiceStep range = NiceNumber(span, true);
    const NiceStep wanted = NiceNumber(range.Value() / (std::max(wantedCount, 2) - 1), false);
    // Two spacings apart, neighbouring ticks stay apart after rounding to double.
    run.step = std::max(wanted, NiceNumber(2 * DoubleSpacing(minimum, maximum), true));

    // The quotients are good to far below one step; the neighbours settle which multiple is the
    // first and the last inside the range.
    const Extended stepValue = run.step.Value();
    const auto first = int64_t(std::ceil(minimum / stepValue)) - 1;
    const auto last = int64_t(std::floor(maximum / stepValue)) + 1;
    for (int64_t count = first; count <= last; ++count) {
        const auto value = double(Tick(count, run.step).value);
        if (value < minimum || value > maximum)
            continue;
        run.counts.push_back(count);
        run.values.push_back(value);
    }
    return run;
}

// units * 10^power, written by the fields' rule with every digit of units.
QString Label(int64_t units, int power, QChar separator)
{
    if (units == 0)
        return QStringLiteral("0");
    const TickValue tick = Tick(units, {1, power});
    return FloatToStrDigits(tick.value, int(tick.digits.size()), separator);
}

// The fields' rule writes a number plainly up to this many digits before the separator.
constexpr int PlainDigits = 15;

int DigitCount(int64_t units)
{
    return int(std::to_string(std::abs(units)).size());
}

} // namespace

std::vector<AxisTick> AxisTicks(double minimum, double maximum, int wantedCount, QChar separator)
{
    const TickRun run = Ticks(minimum, maximum, wantedCount);
    std::vector<AxisTick> ticks;
    for (std::size_t i = 0; i < run.counts.size(); ++i)
        ticks.push_back(
            {run.values[i], Label(run.counts[i] * run.step.mantissa, run.step.power, separator)});
    return ticks;
}

AxisLabels ShortAxisTicks(double minimum, double maximum, int wantedCount, int mostDigits,
                          QChar separator)
{
    const TickRun run = Ticks(minimum, maximum, wantedCount);
    // Each tick in units of the step's power of ten.
    std::vector<int64_t> units;
    int digits = 0;
    for (const int64_t count : run.counts) {
        units.push_back(count * run.step.mantissa);
        digits = std::max(digits, DigitCount(units.back()));
    }
    AxisLabels labels;
    int64_t offset = 0;
    int power = 0;
    if (digits > mostDigits) {
        // The round number below the first tick at the first power of ten above the ticks'
        // spread: the rest of every tick has at most one digit more than that spread.
        int64_t round = 10;
        while (round <= units.back() - units.front())
            round *= 10;
        offset = units.front() / round * round;
        if (offset > units.front())
            offset -= round;
        const QString offsetText = Label(offset, run.step.power, separator);
        labels.offset = offset > 0 ? QStringLiteral("+") + offsetText : offsetText;
    } else if (run.step.power > 0 && digits + run.step.power > mostDigits &&
               digits + run.step.power <= PlainDigits) {
        // Whole numbers the fields' rule writes with all their zeros: in units of the step's
        // power of ten instead.
        power = run.step.power;
        labels.power = power;
    }
    for (std::size_t i = 0; i < units.size(); ++i)
        labels.ticks.push_back(
            {run.values[i], Label(units[i] - offset, run.step.power - power, separator)});
    return labels;
}
