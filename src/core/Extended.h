#pragma once

#include "core/Errors.h"

#include <limits>

// The model's extended float: the x87 80-bit format.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit format with a 64-bit significand");

// Checked arithmetic: faults are found by looking at the values and thrown as the errors of
// Errors.h. Underflow, denormals and inexact results pass silently.
Extended Divide(Extended dividend, Extended divisor);
// The result of an operation on finite operands; throws EOverflow when it is not finite.
Extended Checked(Extended result);
// The hand-over to 64-bit double; throws EOverflow when the rounded value does not fit.
double ToDouble(Extended value);
// Sine and cosine at extended precision; 0 for an argument of magnitude 2^63 or more.
Extended Sin(Extended radians);
Extended Cos(Extended radians);
// Both from one call, bit for bit the values of Sin and Cos, in about the time of one of them.
void SinCos(Extended radians, Extended &sine, Extended &cosine);
