// The number texts parsed and printed with std::from_chars and std::to_chars, never the C locale.
#include "core/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

// Only std::from_chars and std::to_chars touch the digits: the C library's conversions follow
// the C locale, which QApplication takes from the environment.

namespace {

// Each halfway point between neighbouring extended values, the overflow threshold among them,
// is exact in fewer significant digits than this; past them only whether some digit is nonzero
// can change the rounding, so one '1' stands for all the rest.
constexpr std::size_t MaxSignificantDigits = 11600;

// Saturation for exponents written in the text; far outside any magnitude that can matter.
constexpr int64_t ExponentLimit = 1'000'000'000'000;

// Denormals are m * 2^-16445 with an integer m below 2^63.
constexpr int DenormalExponent = -16445;
constexpr Extended TwoTo63 = 0x1p63L;

// A decimal as 0.<digits> * 10^magnitude; digits has no leading zeros and is empty for zero.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int64_t magnitude = 0;
};

[[noreturn]] void ThrowNotFloat(const QString &text)
{
    throw EConvertError(QLatin1Char('\'') + text +
                        QLatin1String("' is not a valid floating point value"));
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int DigitOf(QChar c)
{
    return c.unicode() - u'0';
}

// Returns false when the text is not a number; the digits kept are limited to
// MaxSignificantDigits and a trailing '1' stands for any nonzero digit dropped.
bool ParseDecimal(const QString &text, QChar separator, Decimal &out)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;

    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        out.negative = text[i] == u'-';
        ++i;
    }

    int64_t digitsBeforeSeparator = 0;
    int64_t leadingZeros = 0;
    bool anyDigit = false;
    bool seenSeparator = false;
    bool dropped = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (!seenSeparator)
                ++digitsBeforeSeparator;
            if (out.digits.empty() && c == u'0')
                ++leadingZeros;
            else if (out.digits.size() < MaxSignificantDigits)
                out.digits.push_back(char(c.unicode()));
            else if (c != u'0')
                dropped = true;
        } else if (c == separator && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;

    int64_t exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        bool anyExponentDigit = false;
        for (; i < end && IsDigit(text[i]); ++i) {
            anyExponentDigit = true;
            if (exponent < ExponentLimit)
                exponent = exponent * 10 + DigitOf(text[i]);
        }
        if (!anyExponentDigit)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return false;

    if (dropped) {
        out.digits.push_back('1');
    } else {
        while (!out.digits.empty() && out.digits.back() == '0')
            out.digits.pop_back();
    }
    out.magnitude = digitsBeforeSeparator - leadingZeros + exponent;
    return true;
}

// digits * 10^exponent; false when from_chars finds it out of range, which it does for
// denormals as much as for overflow.
bool FromChars(const std::string &digits, int64_t exponent, Extended &value)
{
    char exponentText[24];
    const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent);
    const std::string text = digits + 'e' + std::string(exponentText, written.ptr);
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::scientific);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// digits * 2^-DenormalExponent, in decimal.
std::string ScaleToDenormalUnits(const std::string &digits)
{
    constexpr uint32_t Base = 1'000'000'000;
    std::vector<uint32_t> limbs; // little-endian, base 10^9
    for (std::size_t stop = digits.size(); stop > 0;) {
        const std::size_t start = stop >= 9 ? stop - 9 : 0;
        uint32_t limb = 0;
        std::from_chars(digits.data() + start, digits.data() + stop, limb);
        limbs.push_back(limb);
        stop = start;
    }

    for (int remaining = -DenormalExponent; remaining > 0;) {
        const int shift = remaining > 32 ? 32 : remaining;
        remaining -= shift;
        uint64_t carry = 0;
        for (uint32_t &limb : limbs) {
            const uint64_t product = (uint64_t(limb) << shift) + carry;
            limb = uint32_t(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs.push_back(uint32_t(carry % Base));
            carry /= Base;
        }
    }

    char head[12];
    std::string text(head, std::to_chars(head, head + sizeof head, limbs.back()).ptr);
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
        char chunk[9];
        uint32_t rest = limbs[k];
        for (int j = 8; j >= 0; --j) {
            chunk[j] = char('0' + rest % 10);
            rest /= 10;
        }
        text.append(chunk, 9);
    }
    return text;
}

// A value below the smallest normal: m = round-half-even(value * 2^16445). Adding 2^63 before
// the parse puts the sum where the spacing of extended values is exactly 1, so from_chars does
// the rounding to an integer.
bool DenormalFromDecimal(const std::string &digits, int64_t exponent, Extended &value)
{
    std::string scaled = ScaleToDenormalUnits(digits);
    Extended units;
    if (!FromChars(scaled, exponent, units))
        return false;
    if (units >= TwoTo63) {
        // Normal after all; rounding at 64 bits here is rounding at the right place.
        value = std::ldexp(units, DenormalExponent);
        return true;
    }

    // The value is below 10^-4931, so the exponent is negative.
    static const std::string Offset = "9223372036854775808"; // 2^63
    const std::size_t fractionDigits = std::size_t(-exponent);
    const std::size_t width = fractionDigits + Offset.size() + 1;
    if (scaled.size() < width)
        scaled.insert(0, width - scaled.size(), '0');
    int carry = 0;
    std::size_t pos = scaled.size() - fractionDigits; // one past the units digit
    for (std::size_t k = Offset.size(); k > 0 || carry != 0;) {
        --pos;
        int sum = (scaled[pos] - '0') + carry;
        if (k > 0)
            sum += Offset[--k] - '0';
        scaled[pos] = char('0' + sum % 10);
        carry = sum / 10;
    }

    Extended shifted;
    if (!FromChars(scaled, exponent, shifted))
        return false;
    value = std::ldexp(shifted - TwoTo63, DenormalExponent);
    return true;
}

// Magnitudes (powers of ten) that decide the path: beyond the range, certainly rounding to
// zero (below 2^-16446), and certainly below the smallest normal 3.36e-4932.
constexpr int64_t OverflowMagnitude = 4934;
constexpr int64_t ZeroMagnitude = -4950;
constexpr int64_t DenormalMagnitude = -4931;

} // namespace

EConvertError InvalidInteger(const QString &text)
{
    return EConvertError(QLatin1Char('\'') + text +
                         QLatin1String("' is not a valid integer value"));
}

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

Extended StrToFloat(const QString &text, QChar separator)
{
    Decimal decimal;
    if (!ParseDecimal(text, separator, decimal))
        ThrowNotFloat(text);

    // Signed zeros, as the hardware would give for "-0" or a negative value too small to show.
    const Extended zero = decimal.negative ? -0.0L : 0.0L;
    if (decimal.digits.empty() || decimal.magnitude < ZeroMagnitude)
        return zero;
    if (decimal.magnitude >= OverflowMagnitude)
        ThrowNotFloat(text);

    const int64_t exponent = decimal.magnitude - int64_t(decimal.digits.size());
    Extended value;
    const bool ok = decimal.magnitude <= DenormalMagnitude
                        ? DenormalFromDecimal(decimal.digits, exponent, value)
                        : FromChars(decimal.digits, exponent, value);
    if (!ok)
        ThrowNotFloat(text); // from_chars reports overflow only here
    return decimal.negative ? -value : value;
}

int32_t StrToInt(const QString &text)
{
    constexpr uint64_t Limit = uint64_t(1) << 31;
    const qsizetype end = text.size();
    qsizetype i = 0;
    while (i < end && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    uint64_t base = 10;
    if (i < end && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < end && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }

    if (i == end)
        throw InvalidInteger(text);
    uint64_t magnitude = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        uint64_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            throw InvalidInteger(text);
        // Saturate just past the limit so that any number of digits cannot wrap around.
        magnitude = magnitude > Limit ? Limit + 1 : magnitude * base + digit;
    }
    if (magnitude > (negative ? Limit : Limit - 1))
        throw InvalidInteger(text);
    return int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
}

QString FloatToStr(Extended value, QChar separator)
{
    return FloatToStrDigits(value, 15, separator);
}

QString FloatToStrDigits(Extended value, int significantDigits, QChar separator)
{
    // Values from the model are finite; these only keep a fault visible.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // "-d.ddddddddddddddde-dddd"; an extended value has no more than 21 digits worth showing.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                      std::clamp(significantDigits, 1, 21) - 1);
    const char *p = buffer;
    const char *const last = result.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::string digits;
    for (; p != last && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last) {
        ++p; // 'e'
        const bool negativeExponent = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        std::from_chars(p, last, exponent);
        if (negativeExponent)
            exponent = -exponent;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // value = 0.<digits> * 10^before
    const int before = exponent + 1;
    QString out;
    if (negative)
        out += u'-';
    const int count = int(digits.size());
    if (before >= -3 && before <= 15) {
        if (before <= 0) {
            out += u'0';
            out += separator;
            out += QString(-before, u'0');
            out += QLatin1String(digits.data(), count);
        } else if (count <= before) {
            out += QLatin1String(digits.data(), count);
            out += QString(before - count, u'0');
        } else {
            out += QLatin1String(digits.data(), before);
            out += separator;
            out += QLatin1String(digits.data() + before, count - before);
        }
    } else {
        out += QLatin1Char(digits[0]);
        if (count > 1) {
            out += separator;
            out += QLatin1String(digits.data() + 1, count - 1);
        }
        out += u'E';
        char exponentText[16];
        const auto written =
            std::to_chars(exponentText, exponentText + sizeof exponentText, exponent);
        out += QLatin1String(exponentText, written.ptr - exponentText);
    }
    return out;
}

namespace {
// The text of to_chars with the separator in place of the point.
void AppendWithSeparator(QByteArray &utf8, char *begin, char *end, QChar separator)
{
    char *const point = std::find(begin, end, '.');
    if (point != end && separator.unicode() < 0x80) {
        *point = char(separator.unicode());
    } else if (point != end) {
        utf8.append(begin, point - begin);
        utf8.append(QString(separator).toUtf8());
        utf8.append(point + 1, end - point - 1);
        return;
    }
    utf8.append(begin, end - begin);
}
} // namespace

void AppendShortest(QByteArray &utf8, double value, QChar separator)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendWithSeparator(utf8, buffer, result.ptr, separator);
}

void AppendShortest(QByteArray &utf8, Extended value, QChar separator)
{
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendWithSeparator(utf8, buffer, result.ptr, separator);
}

QString IntToStr(int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
