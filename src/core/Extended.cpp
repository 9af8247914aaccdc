// The checked arithmetic's out-of-line part: division, the faults' throws, sine and cosine.
#include "core/Extended.h"

#include <cmath>

Extended Divide(Extended dividend, Extended divisor)
{
    // Tested before dividing: 1/0 would give an infinity, which Checked reports as EOverflow
    // instead of EZeroDivide.
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(dividend / divisor);
}

void ThrowNotFinite(Extended result)
{
    // Checked passes only NaN or an infinity, so what is not NaN here overflowed.
    if (std::isnan(result))
        throw EInvalidOp();
    throw EOverflow();
}

void ThrowOverflow()
{
    throw EOverflow();
}

Extended Sin(Extended radians)
{
    // An infinity gives 0 too; NaN fails the comparison and comes back as NaN.
    return std::fabs(radians) >= TrigArgumentLimit ? 0 : std::sin(radians);
}

Extended Cos(Extended radians)
{
    return std::fabs(radians) >= TrigArgumentLimit ? 0 : std::cos(radians);
}
