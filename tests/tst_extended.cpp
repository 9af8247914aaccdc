// The checked extended arithmetic: each fault thrown with its message, the values exact otherwise.
#include "core/Extended.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

Q_DECLARE_METATYPE(Extended)

namespace {

using Limits = std::numeric_limits<Extended>;

enum class Fault
{
    None,
    InvalidOp,
    ZeroDivide,
    Overflow,
};

struct Outcome
{
    Fault fault = Fault::None;
    QString message;
};

// The operation hands its value out through a captured variable, so only the fault comes back from
// here. An exception of another type is not caught and escapes to the caller.
template <typename Operation> Outcome Run(Operation operation)
{
    try {
        operation();
        return {};
    } catch (const EInvalidOp &error) {
        return {Fault::InvalidOp, error.Message()};
    } catch (const EZeroDivide &error) {
        return {Fault::ZeroDivide, error.Message()};
    } catch (const EOverflow &error) {
        return {Fault::Overflow, error.Message()};
    }
}

QString MessageOf(Fault fault)
{
    // There is no default label, so a compiler that checks enum switches can point out a fault
    // added without its text.
    switch (fault) {
    case Fault::None:
        return {};
    case Fault::InvalidOp:
        return QStringLiteral("Invalid floating point operation");
    case Fault::ZeroDivide:
        return QStringLiteral("Floating point division by zero");
    case Fault::Overflow:
        return QStringLiteral("Floating point overflow");
    }
    return {};
}

// Bit-for-bit, so that -0 differs from 0.
template <typename T> bool Identical(T a, T b)
{
    // An x87 extended value fills 10 bytes and the rest of its storage is padding with unspecified
    // content; comparing sizeof(T) bytes could tell equal values apart.
    return std::memcmp(&a, &b, std::is_same_v<T, Extended> ? 10 : sizeof(T)) == 0;
}

// Halfway between DBL_MAX and 2^1024; a tie there rounds to 2^1024, which is even.
const Extended DoubleOverflowThreshold = Extended(DBL_MAX) + 0x1p970L;

} // namespace

// The macro specializes a Qt template, so it stands outside the unnamed namespace and before the
// first column of this type.
Q_DECLARE_METATYPE(Fault)

class ExtendedTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a test with the slot of the same name ending in _data and runs it once per row.
    void divide_data();
    void divide();
    void checked_data();
    void checked();
    void toDouble_data();
    void toDouble();
    void trigonometryAtLimit_data();
    void trigonometryAtLimit();
    void trigonometryBelowLimit_data();
    void trigonometryBelowLimit();
    void messagesAreUtf8();
};

void ExtendedTest::divide_data()
{
    QTest::addColumn<Extended>("dividend");
    QTest::addColumn<Extended>("divisor");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Extended>("quotient");

    const Extended nan = Limits::quiet_NaN();
    // In rows that expect a fault the last column is filler, which divide() does not look at.
    QTest::newRow("0/0") << 0.0L << 0.0L << Fault::InvalidOp << 0.0L;
    QTest::newRow("-0/0") << -0.0L << 0.0L << Fault::InvalidOp << 0.0L;
    // A NaN dividend takes precedence over the zero divisor: invalid operation, not division by
    // zero.
    QTest::newRow("NaN/0") << nan << 0.0L << Fault::InvalidOp << 0.0L;
    QTest::newRow("1/NaN") << 1.0L << nan << Fault::InvalidOp << 0.0L;
    QTest::newRow("1/0") << 1.0L << 0.0L << Fault::ZeroDivide << 0.0L;
    QTest::newRow("-1/0") << -1.0L << 0.0L << Fault::ZeroDivide << 0.0L;
    QTest::newRow("1/-0") << 1.0L << -0.0L << Fault::ZeroDivide << 0.0L;
    QTest::newRow("denormal/0") << Limits::denorm_min() << 0.0L << Fault::ZeroDivide << 0.0L;
    QTest::newRow("overflow") << Limits::max() << 0.5L << Fault::Overflow << 0.0L;
    QTest::newRow("negative overflow") << Limits::max() << -0.5L << Fault::Overflow << 0.0L;
    // The smallest denormal is 2^-16445, so the quotient would be 2^16445, past the largest
    // exponent, 16383.
    QTest::newRow("overflow by a tiny divisor")
        << 1.0L << Limits::denorm_min() << Fault::Overflow << 0.0L;
    QTest::newRow("largest") << Limits::max() << 1.0L << Fault::None << Limits::max();
    // 2^-16382 / 4 = 2^-16384 is below the normal range but still exact, so it must come back
    // without a fault.
    QTest::newRow("denormal quotient")
        << Limits::min() << 4.0L << Fault::None << std::ldexp(1.0L, -16384);
    // -2^-16445 / 4 is too small even for a denormal and rounds to zero; the sign must survive,
    // which only the bitwise comparison can see.
    QTest::newRow("underflow to zero") << -Limits::denorm_min() << 4.0L << Fault::None << -0.0L;
    QTest::newRow("plain") << 7.0L << -2.0L << Fault::None << -3.5L;
}

void ExtendedTest::divide()
{
    QFETCH(Extended, dividend);
    QFETCH(Extended, divisor);
    QFETCH(Fault, fault);
    QFETCH(Extended, quotient);

    // Keeps this zero if Divide throws, since the assignment in the lambda is then never reached.
    Extended result = 0;
    const Outcome outcome = Run([&] { result = Divide(dividend, divisor); });
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(outcome.message, MessageOf(fault));
    if (fault == Fault::None)
        QVERIFY(Identical(result, quotient));
}

void ExtendedTest::checked_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<Fault>("fault");

    QTest::newRow("finite") << -1.5L << Fault::None;
    QTest::newRow("largest") << Limits::max() << Fault::None;
    QTest::newRow("denormal") << Limits::denorm_min() << Fault::None;
    // An infinity counts as an overflow even when it is passed in rather than computed.
    QTest::newRow("infinity") << Limits::infinity() << Fault::Overflow;
    QTest::newRow("negative infinity") << -Limits::infinity() << Fault::Overflow;
    QTest::newRow("NaN") << Limits::quiet_NaN() << Fault::InvalidOp;
}

void ExtendedTest::checked()
{
    QFETCH(Extended, value);
    QFETCH(Fault, fault);

    Extended result = 0;
    const Outcome outcome = Run([&] { result = Checked(value); });
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(outcome.message, MessageOf(fault));
    if (fault == Fault::None)
        QVERIFY(Identical(result, value));
}

void ExtendedTest::toDouble_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<double>("expected");

    // The threshold is 2^1024 - 2^970, which extended holds exactly. Its neighbours lie 2^960
    // away, the closest values that must round to different sides.
    const Extended belowThreshold = std::nextafter(DoubleOverflowThreshold, 0.0L);
    const Extended aboveThreshold = std::nextafter(DoubleOverflowThreshold, Limits::infinity());
    const double trueMin = std::numeric_limits<double>::denorm_min();

    QTest::newRow("plain") << 0.1L << false << 0.1;
    QTest::newRow("DBL_MAX") << Extended(DBL_MAX) << false << DBL_MAX;
    QTest::newRow("rounds down to DBL_MAX") << belowThreshold << false << DBL_MAX;
    QTest::newRow("negative, rounds down to DBL_MAX") << -belowThreshold << false << -DBL_MAX;
    QTest::newRow("halfway to 2^1024") << DoubleOverflowThreshold << true << 0.0;
    QTest::newRow("negative, halfway") << -DoubleOverflowThreshold << true << 0.0;
    QTest::newRow("above halfway") << aboveThreshold << true << 0.0;
    QTest::newRow("negative, above halfway") << -aboveThreshold << true << 0.0;
    QTest::newRow("LDBL_MAX") << Limits::max() << true << 0.0;
    QTest::newRow("denormal double") << Extended(trueMin) << false << trueMin;
    // Three quarters of 2^-1074 is nearer to 2^-1074 than to zero; the half in the next row is a
    // tie and goes to the even neighbour, zero.
    QTest::newRow("rounds up to a denormal") << 0.75L * trueMin << false << trueMin;
    QTest::newRow("half the smallest denormal") << 0.5L * trueMin << false << 0.0;
    QTest::newRow("underflow") << 1e-4000L << false << 0.0;
    QTest::newRow("negative underflow") << -1e-4000L << false << -0.0;
}

void ExtendedTest::toDouble()
{
    QFETCH(Extended, value);
    QFETCH(bool, overflows);
    QFETCH(double, expected);

    double result = 0;
    const Outcome outcome = Run([&] { result = ToDouble(value); });
    QCOMPARE(outcome.fault, overflows ? Fault::Overflow : Fault::None);
    QCOMPARE(outcome.message, MessageOf(outcome.fault));
    if (!overflows)
        QVERIFY(Identical(result, expected));
}

void ExtendedTest::trigonometryAtLimit_data()
{
    QTest::addColumn<Extended>("radians");

    QTest::newRow("2^63") << 0x1p63L;
    QTest::newRow("-2^63") << -0x1p63L;
    QTest::newRow("2^64") << 0x1p64L;
    QTest::newRow("LDBL_MAX") << Limits::max();
    QTest::newRow("-LDBL_MAX") << -Limits::max();
}

void ExtendedTest::trigonometryAtLimit()
{
    QFETCH(Extended, radians);
    // Positive zero is required for negative angles too, and for the cosine as well as the sine.
    QVERIFY(Identical(Sin(radians), 0.0L));
    QVERIFY(Identical(Cos(radians), 0.0L));
}

void ExtendedTest::trigonometryBelowLimit_data()
{
    QTest::addColumn<Extended>("radians");
    QTest::addColumn<Extended>("sine"); // NaN: not known here
    QTest::addColumn<Extended>("cosine");

    const Extended unknown = Limits::quiet_NaN();
    // Extended values just under 2^63 are half a unit apart, so this is 2^63 - 0.5.
    const Extended belowLimit = std::nextafter(0x1p63L, 0.0L);
    QTest::newRow("just below 2^63") << belowLimit << unknown << unknown;
    QTest::newRow("just above -2^63") << -belowLimit << unknown << unknown;
    QTest::newRow("2^62") << 0x1p62L << unknown << unknown;
    QTest::newRow("zero") << 0.0L << 0.0L << 1.0L;
    // Near pi/6 and pi/3 a double sine would be off by some 10^-17.
    QTest::newRow("pi/6") << 0.52359877559829887307710723054658381L << 0.5L
                          << 0.86602540378443864676372317075293618L;
    QTest::newRow("-pi/3") << -1.04719755119659774615421446109316763L
                           << -0.86602540378443864676372317075293618L << 0.5L;
}

void ExtendedTest::trigonometryBelowLimit()
{
    QFETCH(Extended, radians);
    QFETCH(Extended, sine);
    QFETCH(Extended, cosine);

    const Extended s = Sin(radians);
    const Extended c = Cos(radians);
    // For rows without known values this is the only check. It also rejects the pair of zeros
    // expected from 2^63 on, as |0 + 0 - 1| = 1.
    QVERIFY2(std::fabs(s * s + c * c - 1) < 1e-18L, "not on the unit circle");
    // A NaN sine marks both expected values as unknown, so the cosine column is not tested
    // separately.
    if (!std::isnan(sine)) {
        // The tolerance is about nine units of extended precision at 1, tight enough to reject a
        // result computed in double.
        QVERIFY(std::fabs(s - sine) < 1e-18L);
        QVERIFY(std::fabs(c - cosine) < 1e-18L);
    }
}

void ExtendedTest::messagesAreUtf8()
{
    const EConvertError error(QStringLiteral("Ошибка ввода"));
    // The expected bytes are spelled as escapes, so they do not depend on the encoding the
    // compiler assumes for this source.
    QCOMPARE(QByteArray(error.what()),
             QByteArray("\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0 "
                        "\xD0\xB2\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0"));
    QCOMPARE(error.Message(), QStringLiteral("Ошибка ввода"));

    // The const reference keeps the temporary alive to the end of the function, and what() is
    // reached through the base type.
    const EError &general = EOverflow();
    QCOMPARE(QByteArray(general.what()), QByteArray("Floating point overflow"));
}

QTEST_APPLESS_MAIN(ExtendedTest)
#include "tst_extended.moc"
