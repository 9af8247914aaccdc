#pragma once

// The extended float and its checked arithmetic: faults found by their values and thrown.

#include "core/Errors.h"

#include <cmath>
#include <limits>

// The model's extended float: the x87 80-bit format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit format with a 64-bit significand");

// Checked arithmetic: faults are found by looking at the values and thrown as the errors of
// Errors.h. Underflow, denormals and inexact results pass silently. The checks a sweep makes on
// every point are inline, so that its values stay in the FPU's registers between them.
Extended Divide(Extended dividend, Extended divisor);

// The throws of the inline checks, out of line and out of the way.
[[noreturn]] void ThrowNotFinite(Extended result);
[[noreturn]] void ThrowOverflow();

// The result of an operation on finite operands; throws EInvalidOp when it is not a number and
// EOverflow when it is infinite.
inline Extended Checked(Extended result)
{
    if (!std::isfinite(result)) [[unlikely]]
        ThrowNotFinite(result);
    return result;
}

// The hand-over to 64-bit double; throws EOverflow when the rounded value does not fit.
inline double ToDouble(Extended value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value)) [[unlikely]]
        ThrowOverflow();
    return rounded;
}

// The trajectory has always taken sine and cosine as 0 from here on, where the hardware gives up
// reducing the argument; glibc would reduce it.
inline constexpr Extended TrigArgumentLimit = 0x1p63L;

// Sine and cosine at extended precision; 0 for an argument of magnitude 2^63 or more.
Extended Sin(Extended radians);
Extended Cos(Extended radians);
// Both from one call, bit for bit the values of Sin and Cos, in about the time of one of them.
inline void SinCos(Extended radians, Extended &sine, Extended &cosine)
{
    if (std::fabs(radians) >= TrigArgumentLimit) {
        sine = cosine = 0;
        return;
    }
    sincosl(radians, &sine, &cosine);
}
