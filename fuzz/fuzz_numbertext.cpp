// The input as a UTF-8 text for StrToFloat (with either separator) and StrToInt, held against
// the grammar as NumberGrammar reads it, and its first ten bytes as an extended value for
// FloatToStr. Whatever is accepted must print back through FloatToStr or IntToStr to a text
// that reads back the same.
#include "NumberGrammar.h"
#include "core/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void Fail(const char *what, const QString &text, QChar separator)
{
    // The separators passed in are '.' and ',', both ASCII, so narrowing to char loses nothing.
    std::fprintf(stderr, "%s\n  text: \"%s\"\n  separator: '%c'\n", what, text.toUtf8().constData(),
                 char(separator.unicode()));
    // Aborting is what makes libFuzzer report the input as a crash and keep it.
    std::abort();
}

// The default separator serves CheckInt, whose texts have none; there it only fills the failure
// report.
void Require(bool condition, const char *what, const QString &text, QChar separator = u'.')
{
    if (!condition)
        Fail(what, text, separator);
}

bool Close(long double actual, long double expected, long double relative)
{
    // An expected value of zero leaves no tolerance at all, and a NaN on either side compares
    // false and so fails. Both callers deal with zero before they get here.
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

// What FloatToStr may print: a plain decimal or one digit, a fraction and an exponent, both
// without trailing zeros in the fraction, and no plus sign anywhere.
bool PrintedForm(const QString &text, QChar separator, bool scientific)
{
    // Unescaped, a '.' would match any character, and a wrong separator would pass.
    const QString point = QRegularExpression::escape(QString(separator));
    const QString pattern = scientific ? QStringLiteral("-?[1-9](?:%1[0-9]*[1-9])?E-?[1-9][0-9]*")
                                       : QStringLiteral("-?(?:0|[1-9][0-9]*)(?:%1[0-9]*[1-9])?");
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern.arg(point)))
        .match(text)
        .hasMatch();
}

void CheckPrinted(long double value, QChar separator)
{
    const QString printed = FloatToStr(value, separator);
    // NaN and the infinities are compared with fixed words and return here, so the grammar and
    // round-trip checks below see finite values only.
    if (std::isnan(value)) {
        Require(printed == u"NAN", "NaN prints as NAN", printed, separator);
        return;
    }
    if (std::isinf(value)) {
        Require(printed == (value < 0 ? u"-INF" : u"INF"), "infinity prints as INF", printed,
                separator);
        return;
    }

    const std::optional<FloatShape> shape = MatchFloat(printed, separator);
    Require(shape.has_value(), "FloatToStr prints a text StrToFloat's grammar rejects", printed,
            separator);
    Require(shape->digits.size() <= 15, "FloatToStr prints more than 15 significant digits",
            printed, separator);
    // Exponents -3 and 15 still belong to the plain form, -4 and 16 to the scientific one. Zero
    // has no digits and is always plain.
    const bool scientific =
        !shape->digits.empty() && (shape->exponent < -3 || shape->exponent > 15);
    Require(PrintedForm(printed, separator, scientific),
            "FloatToStr prints in the wrong form for the magnitude", printed, separator);
    // Rounding to 15 digits is off by at most half a unit of the last one. The relative error is
    // worst at 1.00000000000000, where that half unit is 5e-15; the extra 0.01e-15 leaves room for
    // rounding in the comparison itself. Past ApproximateLimit only the form and the round trip
    // are checked.
    if (value == 0)
        Require(printed == u"0", "zero prints as 0", printed, separator);
    else if (std::llabs(shape->exponent) <= ApproximateLimit)
        Require(Close(value, Approximate(*shape), 5.01e-15L),
                "FloatToStr prints a value other than the nearest of 15 digits", printed,
                separator);

    QString reprinted;
    // Texts are compared, not values, because 15 digits cannot hold all 64 bits of the
    // significand. Even the largest finite value, 1.189731495357231765E4932, rounds down at the
    // 15th digit and so stays readable.
    try {
        reprinted = FloatToStr(StrToFloat(printed, separator), separator);
    } catch (const EConvertError &) {
        Fail("StrToFloat rejects what FloatToStr printed", printed, separator);
    }
    Require(reprinted == printed, "FloatToStr(StrToFloat(text)) changes a printed text", printed,
            separator);
}

void CheckFloat(const QString &text, QChar separator)
{
    // Matched before the call, so that a rejection and an acceptance are both judged by the same
    // reading.
    const std::optional<FloatShape> shape = MatchFloat(text, separator);
    long double value = 0;
    try {
        value = StrToFloat(text, separator);
    } catch (const EConvertError &error) {
        Require(error.Message() ==
                    u'\'' + text + QStringLiteral("' is not a valid floating point value"),
                "StrToFloat's message does not quote the text", text, separator);
        // A rejection is excused by anything but Fits, while an acceptance below is barred only by
        // Overflows. A text in neither class may go either way.
        Require(!shape || RangeOf(*shape) != Range::Fits,
                "StrToFloat rejects a text of the grammar within range", text, separator);
        return;
    }
    // This has to come first: the checks after it dereference the shape.
    Require(shape.has_value(), "StrToFloat accepts a text outside the grammar", text, separator);
    Require(RangeOf(*shape) != Range::Overflows, "StrToFloat accepts a value beyond the range",
            text, separator);
    Require(std::isfinite(value), "StrToFloat returns a value that is not finite", text, separator);
    // Comparing with zero cannot tell -0 from 0, so the sign is read from its bit. CheckPrinted
    // then still expects a plain "0" for either.
    Require(std::signbit(value) == shape->negative, "StrToFloat loses the sign", text, separator);
    if (shape->digits.empty())
        Require(value == 0, "StrToFloat reads zero digits as nonzero", text, separator);
    else if (std::llabs(shape->exponent) <= ApproximateLimit)
        Require(Close(value, Approximate(*shape), 1e-17L), "StrToFloat misreads the value", text,
                separator);
    CheckPrinted(value, separator);
}

void CheckInt(const QString &text)
{
    const std::optional<IntShape> shape = MatchInt(text);
    int32_t value = 0;
    try {
        value = StrToInt(text);
    } catch (const EConvertError &error) {
        Require(error.Message() == u'\'' + text + QStringLiteral("' is not a valid integer value"),
                "StrToInt's message does not quote the text", text);
        Require(!shape || !FitsInt32(*shape), "StrToInt rejects an integer text within range",
                text);
        return;
    }
    // The shape is tested first, so FitsInt32 is not given an empty optional.
    Require(shape && FitsInt32(*shape), "StrToInt accepts a text outside the grammar or range",
            text);
    // Negated in 64 bits, since the magnitude of -2147483648 is 2147483648, one more than int32_t
    // holds.
    const int64_t expected =
        shape->negative ? -int64_t(shape->magnitude) : int64_t(shape->magnitude);
    Require(value == expected, "StrToInt misreads the value", text);
    const QString printed = IntToStr(value);
    Require(printed == Normalised(*shape), "IntToStr does not print the normalised text", text);
    Require(StrToInt(printed) == value, "StrToInt(IntToStr(n)) != n", text);
}

// Any sign, biased exponent and fraction, with the integer bit as arithmetic leaves it: set for
// every exponent but the denormals' zero, so that no encoding the x87 rejects comes up.
long double ExtendedFrom(const uint8_t *bytes)
{
    // Copied with memcpy because the input has no guaranteed alignment: eight bytes of
    // significand, then two of sign and exponent.
    uint64_t fraction;
    uint16_t signAndExponent;
    std::memcpy(&fraction, bytes, sizeof fraction);
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    const uint64_t integerBit = uint64_t(1) << 63;
    // A biased exponent of 0x7FFF also gets the bit: with the other 63 bits zero it gives an
    // infinity, otherwise a NaN, so the fuzzer reaches both.
    fraction = (signAndExponent & 0x7FFF) != 0 ? fraction | integerBit : fraction & ~integerBit;
    long double value = 0;
    // The byte layout holds only for the 80-bit x87 format; where long double is another type,
    // this stops the build.
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::memcpy(&value, &fraction, sizeof fraction);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &signAndExponent, sizeof signAndExponent);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so every input gives some text, and an empty
    // one gives the empty text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        CheckFloat(text, separator);
        // ExtendedFrom reads exactly ten bytes, and a shorter input would be read past its end.
        if (size >= 10)
            CheckPrinted(ExtendedFrom(data), separator);
    }
    CheckInt(text);
    return 0;
}
