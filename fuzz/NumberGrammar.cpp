// The number texts read a second time, from their grammar alone, for the number text fuzzer.
#include "NumberGrammar.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Far past any exponent that can matter, and far from overflowing the arithmetic below.
constexpr int64_t ExponentSaturation = 1'000'000'000;
// Clamping after each digit keeps the next step near 2^37 at most (2^33 * 16 + 15), well inside 64
// bits, while a clamped value still lies beyond both 32-bit limits.
constexpr uint64_t MagnitudeSaturation = uint64_t(1) << 33;

// Captures: 1 sign, 2 integer digits, 3 fraction digits after them, 4 fraction digits alone,
// 5 exponent sign, 6 exponent digits.
QRegularExpression FloatPattern(QChar separator)
{
    // Unescaped, a point would match any character.
    const QString point = QRegularExpression::escape(QString(separator));
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral(" *([+-]?)(?:([0-9]+)(?:%1([0-9]*))?|%1([0-9]+))(?:[eE]([+-]?)([0-9]+))? *")
            .arg(point)));
}

QRegularExpression FloatPatternFor(QChar separator)
{
    // The two usual separators are compiled once and shared; any other is compiled anew on each
    // call.
    static const QRegularExpression point = FloatPattern(u'.');
    static const QRegularExpression comma = FloatPattern(u',');
    if (separator == u'.')
        return point;
    if (separator == u',')
        return comma;
    return FloatPattern(separator);
}

// Captures: 1 sign, 2 hexadecimal prefix, 3 hexadecimal digits, 4 decimal digits.
const QRegularExpression IntPattern(QRegularExpression::anchoredPattern(
    QStringLiteral(" *([+-]?)(?:(\\$|0[xX]|[xX])([0-9a-fA-F]+)|([0-9]+))")));

// The two shortest decimals around the overflow threshold, as the digits of 0.d * 10^4933.
const std::string BelowThreshold = "118973149535723176505";
const std::string AboveThreshold = "118973149535723176506";
constexpr int64_t ThresholdExponent = 4933;

} // namespace

std::optional<FloatShape> MatchFloat(const QString &text, QChar separator)
{
    const QRegularExpressionMatch match = FloatPatternFor(separator).match(text);
    if (!match.hasMatch())
        return std::nullopt;

    FloatShape shape;
    shape.negative = match.capturedView(1) == u"-";
    const QString integer = match.captured(2);
    // At most one of captures 3 and 4 takes part in a match and the other reads as empty, so this
    // is every mantissa digit in order.
    const QString all = integer + match.captured(3) + match.captured(4);
    const qsizetype first =
        std::find_if(all.begin(), all.end(), [](QChar c) { return c != u'0'; }) - all.begin();
    qsizetype last = all.size();
    while (last > first && all[last - 1] == u'0')
        --last;
    // Only zeros: digits stays empty and the exponent 0 whatever the text's own exponent, but the
    // sign is kept.
    if (first == last)
        return shape;
    shape.digits = all.mid(first, last - first).toStdString();

    int64_t exponent = 0;
    for (const QChar c : match.capturedView(6))
        exponent = std::min(exponent * 10 + (c.unicode() - u'0'), ExponentSaturation);
    if (match.capturedView(5) == u"-")
        exponent = -exponent;
    // Moves the point in front of the first nonzero digit. For 0.0012e5 the integer part has 1
    // digit, first is 3 and the exponent 5, so 1 - 3 + 5 = 3 and the shape is 0.12 * 10^3.
    shape.exponent = int64_t(integer.size()) - int64_t(first) + exponent;
    return shape;
}

Range RangeOf(const FloatShape &shape)
{
    if (shape.digits.empty() || shape.exponent < ThresholdExponent)
        return Range::Fits;
    if (shape.exponent > ThresholdExponent)
        return Range::Overflows;
    // With equal exponents and no leading zeros, text order is numeric order, even for different
    // lengths. Digits that equal BelowThreshold or continue it come out as TooClose. The sign
    // plays no part.
    if (shape.digits < BelowThreshold)
        return Range::Fits;
    if (shape.digits >= AboveThreshold)
        return Range::Overflows;
    return Range::TooClose;
}

long double Approximate(const FloatShape &shape)
{
    // 19 digits fit 64 bits exactly; the rest move the value by less than 1e-18 of it.
    const std::size_t kept = std::min<std::size_t>(shape.digits.size(), 19);
    uint64_t leading = 0;
    for (std::size_t i = 0; i < kept; ++i)
        leading = leading * 10 + uint64_t(shape.digits[i] - '0');
    // The kept digits are read as an integer, so the exponent drops by their count: 12 with
    // exponent 3 gives 12 * 10^1.
    const long double value =
        static_cast<long double>(leading) *
        std::pow(10.0L, static_cast<long double>(shape.exponent - int64_t(kept)));
    return shape.negative ? -value : value;
}

std::optional<IntShape> MatchInt(const QString &text)
{
    // Unlike a float text, an integer text may not end in spaces.
    const QRegularExpressionMatch match = IntPattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    IntShape shape;
    shape.negative = match.capturedView(1) == u"-";
    const bool hexadecimal = match.capturedLength(2) > 0;
    const uint64_t base = hexadecimal ? 16 : 10;
    for (const QChar c : match.capturedView(hexadecimal ? 3 : 4)) {
        // Setting bit 0x20 turns capitals into small letters, so F and f both give 15.
        const int digit = c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10;
        shape.magnitude = std::min(shape.magnitude * base + uint64_t(digit), MagnitudeSaturation);
    }
    return shape;
}

bool FitsInt32(const IntShape &shape)
{
    // The negative side reaches one further: -2147483648 fits, 2147483648 does not.
    constexpr uint64_t TwoTo31 = uint64_t(1) << 31;
    return shape.magnitude <= (shape.negative ? TwoTo31 : TwoTo31 - 1);
}

QString Normalised(const IntShape &shape)
{
    // Drops the sign of -0, and the loop below would leave zero without a digit.
    if (shape.magnitude == 0)
        return QStringLiteral("0");
    QString digits;
    for (uint64_t rest = shape.magnitude; rest != 0; rest /= 10)
        digits.prepend(QChar(u'0' + int(rest % 10)));
    return shape.negative ? u'-' + digits : digits;
}
