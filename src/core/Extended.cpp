#include "core/Extended.h"

#include <cmath>

namespace {
// The trajectory has always taken sine and cosine as 0 from here on, where the hardware gives up
// reducing the argument; glibc would reduce it.
constexpr Extended TrigArgumentLimit = 0x1p63L;
} // namespace

Extended Divide(Extended dividend, Extended divisor)
{
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(dividend / divisor);
}

Extended Checked(Extended result)
{
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isinf(result))
        throw EOverflow();
    return result;
}

double ToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value))
        throw EOverflow();
    return rounded;
}

Extended Sin(Extended radians)
{
    return std::fabs(radians) >= TrigArgumentLimit ? 0 : std::sin(radians);
}

Extended Cos(Extended radians)
{
    return std::fabs(radians) >= TrigArgumentLimit ? 0 : std::cos(radians);
}

void SinCos(Extended radians, Extended &sine, Extended &cosine)
{
    if (std::fabs(radians) >= TrigArgumentLimit) {
        sine = cosine = 0;
        return;
    }
    sincosl(radians, &sine, &cosine);
}
