#pragma once

// A second reading of the number texts, written from their grammar with regular expressions and
// sharing nothing with NumberText.cpp, for the number text fuzzer to hold the parser against.

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// A float text as 0.<digits> * 10^exponent.
struct FloatShape
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int64_t exponent = 0;
};

std::optional<FloatShape> MatchFloat(const QString &text, QChar separator);

// Where a float shape lies against the top of the extended range, LDBL_MAX plus half its ulp
// (1.18973149535723176505...e4932): certainly below, certainly above, or too close to tell.
enum class Range
{
    Fits,
    Overflows,
    TooClose,
};
Range RangeOf(const FloatShape &shape);

// The nearest extended value, to within a few units in the 18th digit; only for shapes whose
// exponent lies in [-4900, 4900], where no denormal or overflow can be involved.
long double Approximate(const FloatShape &shape);
constexpr int64_t ApproximateLimit = 4900;

// An integer text: its sign and magnitude, saturated just above 2^32.
struct IntShape
{
    bool negative = false;
    uint64_t magnitude = 0;
};

std::optional<IntShape> MatchInt(const QString &text);

bool FitsInt32(const IntShape &shape);
// How IntToStr prints the value: "-" for a nonzero negative, the decimal digits without leading
// zeros.
QString Normalised(const IntShape &shape);
