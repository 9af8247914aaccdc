// The number texts: what is accepted and refused, the messages, printing and reading back.
#include "core/NumberText.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// Runs tables of texts and values through the conversions between numbers and text, in both
// directions, and compares the results bit for bit where rounding matters. Most test methods come
// as a pair: the `_data` slot fills the table and its namesake runs once for each row. The
// expected values at the edges of the 80-bit range come from `ExactBinary`, which writes a binary
// value out in full decimal, so a tie is a true tie. A refused text must throw `EConvertError`
// with the text quoted in its message. Two tests change process-wide state, the default `QLocale`
// and the C locale, and each change has to be undone before later tests run.
Q_DECLARE_METATYPE(Extended)

namespace {

using Limits = std::numeric_limits<Extended>;

// Bit-for-bit, so that -0 differs from 0 and a one-ulp error shows.
bool Identical(Extended a, Extended b)
{
    // An x87 extended value occupies 10 bytes and the rest of its storage is padding with no
    // defined content. Comparing `sizeof(Extended)` bytes could therefore tell equal values apart.
    return std::memcmp(&a, &b, 10) == 0;
}

// Hexadecimal shows the mantissa exactly, so two values one ulp apart never print alike in a
// failure message, as they could in rounded decimal.
QByteArray Hex(Extended value)
{
    // Room for a sign, the 16 hexadecimal digits of a 64-bit mantissa, the point and a binary
    // exponent such as p-16445.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    // `to_chars` writes no terminating NUL, so the length has to be passed along.
    return QByteArray(buffer, result.ptr - buffer);
}

// A macro rather than a function, because `QVERIFY2` returns from the function it stands in and a
// failure must end the test method itself. `actual` appears in both the condition and the message,
// so it should be an expression that can be evaluated twice.
#define COMPARE_EXACT(actual, expected)                                                            \
    QVERIFY2(Identical(actual, expected), Hex(actual) + " != " + Hex(expected))

// The exact decimal text of product(factors) * 2^exponent; for a negative exponent that is
// product(factors) * 5^-exponent * 10^exponent. Factors must stay below 2^48.
QString ExactBinary(std::initializer_list<uint64_t> factors, int exponent)
{
    // With limbs below 10^4 and factors below 2^48, a product stays below about 2^62 and the
    // carry, itself no larger than the factor, still fits.
    constexpr uint64_t Base = 10'000;
    // Starts as the number 1. The top limb is never zero as long as no factor is zero, so the text
    // gets no leading zeros.
    std::vector<uint64_t> limbs{1}; // little-endian, base 10^4, so that the products fit 64 bits
    auto multiply = [&](uint64_t factor) {
        uint64_t carry = 0;
        for (uint64_t &limb : limbs) {
            const uint64_t product = limb * factor + carry;
            limb = product % Base;
            carry = product / Base;
        }
        // What is left of the carry can need several new limbs: 123456789 appends 6789, 2345 and
        // 1, in that order.
        for (; carry != 0; carry /= Base)
            limbs.push_back(carry % Base);
    };
    for (uint64_t factor : factors)
        multiply(factor);
    // A negative power of two becomes a power of five over a power of ten: for factor 3 and
    // exponent -1 the limbs hold 3 * 5 = 15 and the text is "15e-1", that is 1.5.
    const uint64_t radix = exponent < 0 ? 5 : 2;
    // The power is applied in steps of up to 20, so an exponent of 45 takes 20, 20 and 5. Twenty
    // is the most that `multiply` can take for radix 5: 5^20 is about 9.5 * 10^13, below 2^48,
    // while 5^21 is above it.
    for (int left = std::abs(exponent); left > 0; left -= 20) {
        uint64_t step = 1;
        for (int k = 0; k < std::min(left, 20); ++k)
            step *= radix;
        multiply(step);
    }

    // The highest limb is printed as it is; each lower one is padded to four digits, or its inner
    // zeros would be lost. Limbs {5, 12} give "12" and "0005", so 120005.
    std::string digits = std::to_string(limbs.back());
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
        const std::string limb = std::to_string(limbs[k]);
        digits += std::string(4 - limb.size(), '0') + limb;
    }
    // Only the power of ten remains to be written; for a positive exponent the limbs already hold
    // the whole integer.
    if (exponent < 0)
        digits += "e" + std::to_string(exponent);
    return QString::fromStdString(digits);
}

// 2^64 - 1 and 2^65 - 1, factored.
const std::initializer_list<uint64_t> TwoTo64Minus1 = {3, 5, 17, 257, 641, 65537, 6700417};
// Given as factors because the numbers themselves exceed the 2^48 that `ExactBinary` allows for
// one factor. Times 2^16320 the first is the largest Extended; times 2^16319 the second lies half
// an ulp above it.
const std::initializer_list<uint64_t> TwoTo65Minus1 = {31, 8191, 145295143558111};

// Joined by plain concatenation: with `arg()` or a printf format, a text containing %1 or %s would
// be altered in the expectation itself.
QString FloatMessage(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1String("' is not a valid floating point value");
}

QString IntegerMessage(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value");
}

// 1 + 2^-64 and 1 + 3 * 2^-64: halfway between neighbours of 1.
const QString HalfUlpAboveOne =
    "1.0000000000000000000542101086242752217003726400434970855712890625";
// The neighbours here are 1 + 2^-63, whose mantissa is odd, and 1 + 2^-62, whose mantissa is even,
// so this tie goes up where the one above goes down to 1.
const QString ThreeHalfUlpsAboveOne =
    "1.0000000000000000001626303258728256651011179201304912567138671875";

} // namespace

class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and `cleanup` after each test function and
    // each of its rows, also when the row has failed.
    void initTestCase();
    void cleanup();

    void strToFloatAccepts_data();
    void strToFloatAccepts();
    void strToFloatRejects_data();
    void strToFloatRejects();
    void messagesKeepTheTextLiterally();

    void strToIntAccepts_data();
    void strToIntAccepts();
    void strToIntRejects_data();
    void strToIntRejects();

    void floatToStr_data();
    void floatToStr();
    void floatToStrDigits_data();
    void floatToStrDigits();
    void roundTrip_data();
    void roundTrip();
    void appendShortest_data();
    void appendShortest();
    void intToStr_data();
    void intToStr();

    void defaultSeparatorFollowsLocale_data();
    void defaultSeparatorFollowsLocale();
    void independentOfCLocale();

private:
    // The default locale as it was before the tests; `cleanup` puts it back.
    QLocale originalLocale_;
};

void NumberTextTest::initTestCase()
{
    originalLocale_ = QLocale();
}

void NumberTextTest::cleanup()
{
    // Without this, a row that sets the German default would leave later calls without a separator
    // argument reading a comma.
    QLocale::setDefault(originalLocale_);
}

void NumberTextTest::strToFloatAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Extended>("expected");

    const Extended trueMin = Limits::denorm_min();
    // 1 + 2^-63, the next Extended after 1.
    const Extended oneUp = std::nextafter(1.0L, 2.0L);

    // The L suffix matters in the expected values: 0.2 as a double differs from 0.2L in the low
    // bits, and the exact comparison would fail.
    QTest::newRow("point") << "0.2" << QChar('.') << 0.2L;
    QTest::newRow("comma") << "0,2" << QChar(',') << 0.2L;
    QTest::newRow("one tenth is the nearest") << "0.1" << QChar('.') << 0.1L;
    QTest::newRow("blanks and sign") << "   -1.5  " << QChar('.') << -1.5L;
    QTest::newRow("plus") << "+3" << QChar('.') << 3.0L;
    QTest::newRow("no integer digits") << ".5" << QChar('.') << 0.5L;
    QTest::newRow("no fraction digits") << "5," << QChar(',') << 5.0L;
    QTest::newRow("exponent") << "1e3" << QChar('.') << 1000.0L;
    QTest::newRow("exponent with plus") << "1E+3" << QChar('.') << 1000.0L;
    QTest::newRow("negative exponent") << "-2,5E-3" << QChar(',') << -0.0025L;
    QTest::newRow("separator before exponent") << "5.e1" << QChar('.') << 50.0L;
    QTest::newRow("leading zeros") << "0000000000000000000000012.50" << QChar('.') << 12.5L;
    QTest::newRow("zero") << "0" << QChar('.') << 0.0L;
    // The sign has to survive even though the value is zero; `QCOMPARE` would take -0 and 0 as
    // equal, the bitwise comparison does not.
    QTest::newRow("negative zero") << "-0.000" << QChar('.') << -0.0L;
    // The exponent is near 10^20 and overflows even 64 bits, yet a zero mantissa makes the value
    // zero whatever the exponent says. The next rows have a nonzero mantissa and underflow to a
    // zero that keeps the sign.
    QTest::newRow("zero with huge exponent") << "0e99999999999999999999" << QChar('.') << 0.0L;
    QTest::newRow("huge negative exponent") << "1e-99999999999999999999" << QChar('.') << 0.0L;
    QTest::newRow("negative, huge negative exponent")
        << "-1e-99999999999999999999" << QChar('.') << -0.0L;

    // Rounding at the 64th bit.
    QTest::newRow("40 digits just below half")
        << "1.000000000000000000054210108624275221700" << QChar('.') << 1.0L;
    // The half ulp continues ...2217003726, so the row ending in 1700 falls below it and this one,
    // ending in 1701, above it. The two texts differ only in the 40th digit.
    QTest::newRow("40 digits just above half")
        << "1.000000000000000000054210108624275221701" << QChar('.') << oneUp;
    QTest::newRow("tie to even, down") << HalfUlpAboveOne << QChar('.') << 1.0L;
    QTest::newRow("tie to even, up")
        << ThreeHalfUlpsAboveOne << QChar('.') << std::nextafter(oneUp, 2.0L);
    QTest::newRow("tie with zeros after it")
        << HalfUlpAboveOne + QString(20000, '0') << QChar('.') << 1.0L;
    // The last digit alone decides: with zeros to the end the text is a tie and goes to the even
    // 1, and one nonzero digit at any distance pushes it up. A parser that drops digits after a
    // fixed count fails here.
    QTest::newRow("tie broken 20000 digits later")
        << HalfUlpAboveOne + QString(20000, '0') + '1' << QChar('.') << oneUp;
    // The million zeros and the exponent cancel out. Neither the digit count nor the exponent
    // alone may be taken for an overflow or an underflow.
    QTest::newRow("a million digits")
        << '1' + QString(1'000'000, '0') + "e-1000000" << QChar('.') << 1.0L;
    // The 1 stands at the 100,001st decimal place, so the value is 10^(100005 - 100001) = 10^4.
    QTest::newRow("many leading zeros")
        << "0." + QString(100'000, '0') + "1e100005" << QChar('.') << 10000.0L;

    // The top of the range: the overflow threshold is LDBL_MAX + half an ulp.
    QTest::newRow("largest") << "1.18973149535723176502e+4932" << QChar('.') << Limits::max();
    QTest::newRow("largest, negative")
        << "-1.18973149535723176502e+4932" << QChar('.') << -Limits::max();
    // (2^64 - 1) * 2^16320 written as an integer of 4933 digits, with no exponent in the text.
    QTest::newRow("largest, every digit")
        << ExactBinary(TwoTo64Minus1, 16320) << QChar('.') << Limits::max();
    // One unit more in the last digit, ...5116, lies above the threshold and is among the refused
    // texts.
    QTest::newRow("just below the overflow threshold")
        << "1.1897314953572317650535115e4932" << QChar('.') << Limits::max();

    // The bottom: normals, denormals and the rounding to zero.
    QTest::newRow("smallest normal")
        << "3.3621031431120935063e-4932" << QChar('.') << Limits::min();
    QTest::newRow("largest denormal")
        << "3.3621031431120935059e-4932" << QChar('.') << std::nextafter(Limits::min(), 0.0L);
    // The tie is 2^-16382 - 2^-16446. The largest denormal has an odd mantissa, so the even one,
    // the smallest normal, wins.
    QTest::newRow("tie between largest denormal and smallest normal")
        << ExactBinary(TwoTo64Minus1, -16446) << QChar('.') << Limits::min();
    QTest::newRow("just below that tie")
        << "3.362103143112093506080417e-4932" << QChar('.') << std::nextafter(Limits::min(), 0.0L);
    QTest::newRow("just above that tie")
        << "3.362103143112093506080418e-4932" << QChar('.') << Limits::min();
    // Denormals are whole multiples of 2^-16445, so the expected value is the count nearest to the
    // decimal text. For 1e-4950 below the quotient is about 2.74, which makes 3.
    QTest::newRow("denormal 1e-4940")
        << "1e-4940" << QChar('.') << std::ldexp(27433340514.0L, -16445);
    QTest::newRow("denormal 1e-4945") << "1,0e-4945" << QChar(',') << std::ldexp(274333.0L, -16445);
    QTest::newRow("denormal 1e-4950") << "1e-4950" << QChar('.') << 3 * trueMin;
    QTest::newRow("smallest denormal") << "3.6451995318824746025e-4951" << QChar('.') << trueMin;
    QTest::newRow("smallest denormal, negative")
        << "-3.6451995318824746025e-4951" << QChar('.') << -trueMin;
    QTest::newRow("half the smallest: tie to zero")
        << ExactBinary({1}, -16446) << QChar('.') << 0.0L;
    // Replacing the exponent puts one more digit, 1, after the exact digits and lowers the power
    // of ten to match, so the value is larger than the tie by a tenth of its last digit's unit.
    QTest::newRow("just above half the smallest")
        << ExactBinary({1}, -16446).replace("e-16446", "1e-16447") << QChar('.') << trueMin;
    // One and a half units lie between 1, which is odd, and 2, which is even.
    QTest::newRow("three halves of the smallest: tie to two")
        << ExactBinary({3}, -16446) << QChar('.') << 2 * trueMin;
    // Half the smallest denormal is about 1.8226e-4951, so 1.8 rounds to zero and 1.83 to the
    // smallest denormal. Underflow is accepted as a result, while overflow is refused.
    QTest::newRow("below half the smallest") << "1.8e-4951" << QChar('.') << 0.0L;
    QTest::newRow("below half the smallest, negative") << "-1.8e-4951" << QChar('.') << -0.0L;
    QTest::newRow("above half the smallest") << "1.83e-4951" << QChar('.') << trueMin;
}

void NumberTextTest::strToFloatAccepts()
{
    // An exception leaving a test slot would not be reported with its row's text, so the
    // conversion error is caught and turned into a failure that shows the message.
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(Extended, expected);
    try {
        COMPARE_EXACT(StrToFloat(text, separator), expected);
    } catch (const EConvertError &error) {
        QFAIL(qPrintable(error.Message()));
    }
}

// Besides malformed texts, the table holds well-formed ones that are out of range: those have to
// throw rather than give infinity. The separator passed in is the only one accepted, so "1.5"
// fails when it is a comma.
void NumberTextTest::strToFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    const struct
    {
        const char *name;
        // A `QString` and not a C string, since some rows carry a NUL or an unpaired surrogate;
        // what follows a NUL still counts as part of the text.
        QString text;
        char separator;
    } rows[] = {
        {"empty", "", '.'},
        {"blanks", "   ", '.'},
        {"sign only", "-", '.'},
        {"separator only", ".", '.'},
        {"sign and separator", "+,", ','},
        {"exponent only", "e5", '.'},
        {"no mantissa digits", ".e5", '.'},
        {"no exponent digits", "1e", '.'},
        {"exponent sign only", "1e-", '.'},
        {"two signs", "+-1", '.'},
        {"two separators", "1.2.3", '.'},
        {"point when comma", "1.5", ','},
        {"comma when point", "1,5", '.'},
        {"inner blank", "1 2", '.'},
        {"blank after sign", "- 1", '.'},
        {"blank before exponent", "1 e5", '.'},
        {"fraction in exponent", "1e5.5", '.'},
        {"two exponents", "1e5e5", '.'},
        {"tab", "\t1", '.'},
        {"no-break space", QString("1") + QChar(0x00A0), '.'},
        {"NUL", QString("1") + QChar(0) + "2", '.'},
        {"unpaired surrogate", QString("1") + QChar(0xD800), '.'},
        {"arabic-indic digit", QString(QChar(0x0661)), '.'},
        {"fullwidth digit", QString(QChar(0xFF11)), '.'},
        {"inf", "inf", '.'},
        {"INF", "INF", '.'},
        {"nan", "nan", '.'},
        {"hexadecimal", "0x1p3", '.'},
        {"hexadecimal integer", "$10", '.'},
        {"digit group", "1_000", '.'},
        {"above the overflow threshold", "1.1897314953572317650535116e4932", '.'},
        {"the overflow threshold: tie to even", ExactBinary(TwoTo65Minus1, 16319), '.'},
        {"1.2e4932", "1.2e4932", '.'},
        {"1e4933", "1e4933", '.'},
        {"negative overflow", "-1e4933", '.'},
        {"huge exponent", "1e99999999999999999999", '.'},
        {"overflow by digits", "1" + QString(5000, '0'), '.'},
        {"format directives", "%s%n%1", '.'},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.text << QChar(row.separator);
}

void NumberTextTest::strToFloatRejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    try {
        StrToFloat(text, separator);
        // Reached only when nothing was thrown.
        QFAIL("accepted");
    } catch (const EConvertError &error) {
        // The message quotes the text as it was passed in, with its blanks.
        QCOMPARE(error.Message(), FloatMessage(text));
    }
}

void NumberTextTest::messagesKeepTheTextLiterally()
{
    try {
        // The leading blank is allowed in a number, but has to appear in the message all the same.
        StrToFloat(QStringLiteral(" %s%n%1 x"), u'.');
        QFAIL("accepted");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("' %s%n%1 x' is not a valid floating point value"));
    }
    try {
        StrToInt(QStringLiteral("%d%1 "));
        QFAIL("accepted");
    } catch (const EConvertError &error) {
        // `what()` must carry the same message as `Message()`, read here as UTF-8.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("'%d%1 ' is not a valid integer value"));
    }
}

void NumberTextTest::strToIntAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative zero") << "-0" << 0;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("leading zeros") << "0000000000000012" << 12;
    QTest::newRow("many leading zeros") << QString(100, '0') + "2147483647" << 2147483647;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // The magnitude 2147483648 does not fit an int, so the sign has to be taken into account
    // before the range is judged. The cast gives the column its exact type.
    QTest::newRow("smallest") << "-2147483648" << int(INT32_MIN);
    QTest::newRow("dollar") << "$ff" << 255;
    QTest::newRow("dollar, upper case") << "$FF" << 255;
    QTest::newRow("x") << "xA" << 10;
    QTest::newRow("X") << "Xa" << 10;
    QTest::newRow("0x") << "0x1f" << 31;
    QTest::newRow("0X") << "0X1F" << 31;
    QTest::newRow("negative hexadecimal") << "  -0x10" << -16;
    QTest::newRow("largest hexadecimal") << "$7FFFFFFF" << 2147483647;
    // Hexadecimal digits give a magnitude and not a bit pattern: $80000000 is accepted with a
    // minus sign only.
    QTest::newRow("smallest hexadecimal") << "-$80000000" << int(INT32_MIN);
    // Leading zeros do not count towards the range, so the number of digits alone cannot be used
    // to refuse a text.
    QTest::newRow("hexadecimal leading zeros") << "$" + QString(30, '0') + "1" << 1;
}

void NumberTextTest::strToIntAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    try {
        QCOMPARE(StrToInt(text), expected);
    } catch (const EConvertError &error) {
        QFAIL(qPrintable(error.Message()));
    }
}

// Unlike `StrToFloat`, `StrToInt` refuses trailing blanks. "$FFFFFFFF" is out of range and not -1,
// and 18446744073709551617, which is 2^64 + 1, would pass as 1 if the accumulator wrapped.
void NumberTextTest::strToIntRejects_data()
{
    QTest::addColumn<QString>("text");

    const struct
    {
        const char *name;
        QString text;
    } rows[] = {
        {"empty", ""},
        {"blanks", "  "},
        {"sign only", "-"},
        {"dollar only", "$"},
        {"0x only", "0x"},
        {"x only", "-x"},
        {"just above the largest", "2147483648"},
        {"just below the smallest", "-2147483649"},
        {"hexadecimal above the largest", "$80000000"},
        {"all ones", "$FFFFFFFF"},
        {"hexadecimal below the smallest", "-$80000001"},
        {"wraps 64 bits", "18446744073709551617"},
        {"many digits", QString(100, '9')},
        {"trailing blank", "12 "},
        {"inner blank", "1 2"},
        {"blank after sign", "- 1"},
        {"two signs", "+-1"},
        {"sign after prefix", "$-1"},
        {"fraction", "1.0"},
        {"exponent", "1e3"},
        {"hexadecimal digit in decimal", "12a"},
        {"not a hexadecimal digit", "$G"},
        {"two prefixes", "0x$1"},
        {"binary", "0b1"},
        {"tab", "\t1"},
        {"NUL", QString("1") + QChar(0)},
        {"unpaired surrogate", QString(QChar(0xDC00)) + "1"},
        {"arabic-indic digit", QString(QChar(0x0661))},
        {"fullwidth digit", QString(QChar(0xFF11))},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.text;
}

void NumberTextTest::strToIntRejects()
{
    QFETCH(QString, text);
    try {
        StrToInt(text);
        QFAIL("accepted");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), IntegerMessage(text));
    }
}

void NumberTextTest::floatToStr_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("point") << 0.2L << QChar('.') << "0.2";
    QTest::newRow("comma") << 0.2L << QChar(',') << "0,2";
    QTest::newRow("2.5") << 2.5L << QChar('.') << "2.5";
    QTest::newRow("integer") << 1.0L << QChar('.') << "1";
    QTest::newRow("negative") << -12.5L << QChar(',') << "-12,5";
    QTest::newRow("zero") << 0.0L << QChar('.') << "0";
    // The sign of a zero is dropped here, whereas `AppendShortest` keeps it and writes "-0".
    QTest::newRow("negative zero") << -0.0L << QChar('.') << "0";

    // Plain from 10^-4 up to 10^15.
    QTest::newRow("e = -3") << 0.0001L << QChar('.') << "0.0001";
    // In the row names e is the exponent of a mantissa written as 0.d...: 0.00012345 is 0.12345 *
    // 10^-3, so e is -3. Plain notation covers -3 to 15.
    QTest::newRow("e = -3, more digits") << -0.00012345L << QChar(',') << "-0,00012345";
    QTest::newRow("e = -4") << 0.00001L << QChar('.') << "1E-5";
    QTest::newRow("e = -4, more digits") << 0.000012345L << QChar(',') << "1,2345E-5";
    QTest::newRow("e = 15") << 123456789012345.0L << QChar('.') << "123456789012345";
    QTest::newRow("e = 15, zeros fill") << 100000000000000.0L << QChar('.') << "100000000000000";
    QTest::newRow("e = 15, rounded") << 123456789012345.4L << QChar('.') << "123456789012345";
    QTest::newRow("e = 16") << 1e15L << QChar('.') << "1E15";
    // Sixteen digits are rounded to fifteen: ...3456 becomes ...346.
    QTest::newRow("e = 16, more digits")
        << 1234567890123456.0L << QChar('.') << "1.23456789012346E15";

    // Rounding to 15 digits can add a digit in front.
    QTest::newRow("carry") << 9.9999999999999999L << QChar('.') << "10";
    // Rounding has to come before the choice of notation. The value is below 10^15 and would be
    // plain, but its fifteen nines round up to 10^15, which is scientific; the next row crosses
    // the lower limit the other way.
    QTest::newRow("carry into e = 16") << 999999999999999.9L << QChar('.') << "1E15";
    QTest::newRow("carry into e = -3") << 0.000099999999999999999L << QChar('.') << "0.0001";
    QTest::newRow("carry into e = -2") << 0.00099999999999999999L << QChar('.') << "0.001";

    QTest::newRow("negative exponent") << -1.5E-7L << QChar('.') << "-1.5E-7";
    QTest::newRow("15 digits") << 1.23456789012345678E300L << QChar(',') << "1,23456789012346E300";
    QTest::newRow("largest") << Limits::max() << QChar('.') << "1.18973149535723E4932";
    QTest::newRow("largest, negative") << -Limits::max() << QChar('.') << "-1.18973149535723E4932";
    QTest::newRow("smallest normal") << Limits::min() << QChar('.') << "3.36210314311209E-4932";
    QTest::newRow("smallest denormal")
        << Limits::denorm_min() << QChar('.') << "3.64519953188247E-4951";

    // These texts do not read back: `StrToFloat` refuses "INF".
    QTest::newRow("infinity") << Limits::infinity() << QChar('.') << "INF";
    QTest::newRow("negative infinity") << -Limits::infinity() << QChar('.') << "-INF";
    QTest::newRow("NaN") << Limits::quiet_NaN() << QChar('.') << "NAN";
}

void NumberTextTest::floatToStr()
{
    QFETCH(Extended, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(FloatToStr(value, separator), expected);
}

void NumberTextTest::floatToStrDigits_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("13 digits") << 0.8755420000002L << 13 << "0,8755420000002";
    QTest::newRow("17 digits") << 1.0000000000000005L << 17 << "1,0000000000000005";
    // Thirteen digits give 8755420000000, and the zeros at the end are not printed: the count is
    // an upper limit and not a width.
    QTest::newRow("trailing zeros dropped") << 0.8755420000000001L << 13 << "0,875542";
    // 9.96 to two digits rounds to 10, one digit longer before the separator.
    QTest::newRow("carry") << 9.96L << 2 << "10";
    QTest::newRow("scientific") << -2.4248537e-7L << 6 << "-2,42485E-7";
    QTest::newRow("one digit") << 1.6e308L << 1 << "2E308";
}

void NumberTextTest::floatToStrDigits()
{
    QFETCH(Extended, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(FloatToStrDigits(value, digits, u','), expected);
}

void NumberTextTest::roundTrip_data()
{
    QTest::addColumn<Extended>("value");
    // When true, the parsed value must match the original bit for bit. Otherwise the 15 digits
    // lose some bits and only the text is required to be stable.
    QTest::addColumn<bool>("exact"); // at most 15 significant digits

    QTest::newRow("0.1") << 0.1L << true;
    QTest::newRow("-12.5") << -12.5L << true;
    QTest::newRow("1E-5") << 1E-5L << true;
    QTest::newRow("123456789012345") << 123456789012345.0L << true;
    QTest::newRow("9.80665") << 9.80665L << true;
    QTest::newRow("1E300") << 1E300L << true;
    QTest::newRow("pi") << 3.14159265358979323846L << false;
    QTest::newRow("1/3") << 1.0L / 3 << false;
    QTest::newRow("2/3 * 1E-20") << 2.0L / 3 * 1E-20L << false;
    QTest::newRow("largest") << Limits::max() << false;
    // The 15 digits cut the value slightly short, so the text reads back as a denormal just below
    // the smallest normal; it must still print the same.
    QTest::newRow("smallest normal") << Limits::min() << false;
    QTest::newRow("denormal") << std::ldexp(27433340514.0L, -16445) << false;
    QTest::newRow("smallest denormal") << Limits::denorm_min() << false;
}

void NumberTextTest::roundTrip()
{
    QFETCH(Extended, value);
    QFETCH(bool, exact);
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        const QString text = FloatToStr(value, separator);
        Extended parsed = 0;
        try {
            parsed = StrToFloat(text, separator);
        } catch (const EConvertError &error) {
            QFAIL(qPrintable(error.Message()));
        }
        // Text to value to text has to be stable for every row, including those whose value
        // changes on the way.
        QCOMPARE(FloatToStr(parsed, separator), text);
        if (exact)
            COMPARE_EXACT(parsed, value);
    }
}

void NumberTextTest::appendShortest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.1") << 0.1 << QChar('.') << "0.1";
    QTest::newRow("0.1, comma") << 0.1 << QChar(',') << "0,1";
    QTest::newRow("integer") << 100.0 << QChar(',') << "100";
    QTest::newRow("negative zero") << -0.0 << QChar('.') << "-0";
    QTest::newRow("17 digits") << 0.30000000000000004 << QChar('.') << "0.30000000000000004";
    // The exponent has at least two digits and a small e, unlike the "E-7" of `FloatToStr`.
    QTest::newRow("small, comma") << -2.5e-7 << QChar(',') << "-2,5e-07";
    // Plain or scientific, whichever is shorter.
    QTest::newRow("large, plain") << 123456789012345680.0 << QChar('.') << "123456789012345680";
    // Plain would take 21 characters against 7. In the row above plain wins, with 18 characters
    // against 22.
    QTest::newRow("large, scientific") << 1.5e20 << QChar(',') << "1,5e+20";
    QTest::newRow("1e300") << 1e300 << QChar(',') << "1e+300";
    QTest::newRow("largest") << std::numeric_limits<double>::max() << QChar(',')
                             << "1,7976931348623157e+308";
    QTest::newRow("smallest denormal")
        << std::numeric_limits<double>::denorm_min() << QChar('.') << "5e-324";
    // U+066B takes two bytes in UTF-8, so the separator cannot be written as a single char.
    QTest::newRow("Arabic separator") << 2.5 << QChar(0x066B) << QStringLiteral("2\u066B5");
}

// The text follows what is there already, and reads back to the same double.
void NumberTextTest::appendShortest()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    // Content already present, to show that the call appends and does not overwrite.
    QByteArray text("x\t");
    AppendShortest(text, value, separator);
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("x\t") + expected);

    // `from_chars` knows only the point, whatever the separator of the row.
    const std::string plain = QString(expected).replace(separator, u'.').toStdString();
    double parsed = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // The end is checked too, since `from_chars` stops quietly at the first character it cannot
    // use.
    QVERIFY(error == std::errc() && end == plain.data() + plain.size());
    // Bytes are compared so that -0 read back as 0 would fail.
    QCOMPARE(std::memcmp(&parsed, &value, sizeof value), 0);
}

void NumberTextTest::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("negative") << -17 << "-17";
    QTest::newRow("largest") << int(INT32_MAX) << "2147483647";
    QTest::newRow("smallest") << int(INT32_MIN) << "-2147483648";
}

void NumberTextTest::intToStr()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(IntToStr(value), expected);
    QCOMPARE(StrToInt(IntToStr(value)), value);
}

void NumberTextTest::defaultSeparatorFollowsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('.');
    QTest::newRow("German") << QLocale(QLocale::German) << QChar(',');
    QTest::newRow("Russian") << QLocale(QLocale::Russian) << QChar(',');
    QTest::newRow("C") << QLocale::c() << QChar('.');
}

void NumberTextTest::defaultSeparatorFollowsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    // Process-wide; `cleanup` restores it after each row.
    QLocale::setDefault(locale);

    QCOMPARE(DecimalSeparator(), separator);
    const QString text = QStringLiteral("-2") + separator + QStringLiteral("5E-3");
    // Called without a separator, so the default locale decides; the comparison covers reading and
    // the next line printing.
    COMPARE_EXACT(StrToFloat(text), -0.0025L);
    QCOMPARE(FloatToStr(-0.0025L), QStringLiteral("-0") + separator + QStringLiteral("0025"));

    // The other of the two usual separators must be refused and not skipped as a digit group:
    // "2.5" is no number under the German locale.
    const QChar other = separator == u'.' ? u',' : u'.';
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             StrToFloat(QStringLiteral("2") + other + QStringLiteral("5")));
}

// The C library's conversions would read and write "1,5" here.
void NumberTextTest::independentOfCLocale()
{
    // Copied into a string because a later `setlocale` call may overwrite the buffer it returns.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char *found = nullptr;
    // Locale names differ between systems; the first one installed takes effect at once and stays
    // set.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    // No call has succeeded at this point, so the locale is unchanged and nothing needs restoring
    // before the skip.
    if (found == nullptr)
        QSKIP("no C locale with a decimal comma is installed");

    const Extended parsed = StrToFloat(QStringLiteral("1.5e-4940"), u'.');
    const QString printed = FloatToStr(1.5L, u'.');
    const Extended parsedComma = StrToFloat(QStringLiteral("2,25"), u',');
    // Restored before the comparisons, since a failing one returns from the method and would leave
    // the comma locale to the following tests.
    std::setlocale(LC_NUMERIC, saved.c_str());

    COMPARE_EXACT(parsed, std::ldexp(41150010771.0L, -16445));
    QCOMPARE(printed, QStringLiteral("1.5"));
    COMPARE_EXACT(parsedComma, 2.25L);
}

// Runs on a `QCoreApplication`: nothing here needs a window or a display.
QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_numbertext.moc"
