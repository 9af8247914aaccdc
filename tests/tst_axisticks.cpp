// The axes' ticks: their steps and labels over ranges of every scale and in either locale.
#include "TickCheck.h"
#include "core/AxisTicks.h"

#include <QLocale>
#include <QTest>
#include <QValueAxis>

#include <cfloat>
#include <cmath>
#include <initializer_list>

// Expected ticks were worked out once in exact rational arithmetic (Python's fractions), apart
// from this code: Heckbert's step for the span, raised where the doubles are too sparse for it,
// and each multiple inside the range written by the fields' rule.

namespace {

// The spacing of doubles at the larger magnitude of a range.
double Spacing(double minimum, double maximum)
{
    // Doubles lie further apart the larger they are, so the end of larger magnitude sets the
    // spacing that limits a step: for -1e300 to 1 that is the gap at 1e300, not the one at 1.
    const double magnitude = std::max(std::fabs(minimum), std::fabs(maximum));
    // The neighbour is taken towards zero because above DBL_MAX there is only infinity. At a power
    // of two this is the narrower gap of the two: at 1.0 it gives 2^-53, where the gap above is
    // 2^-52.
    return magnitude - std::nextafter(magnitude, 0.0);
}

} // namespace

// Checks tick values and labels in three ways: against tables of expected texts, against the nice
// numbers QValueAxis computes itself, and by properties that must hold over a sweep of centres and
// spans. Tests that pass a separator do not depend on the locale; those that leave it out take the
// default locale's, which is why init resets that locale first.
class AxisTicksTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so the Russian locale that labelsFollowTheLocale
    // leaves behind does not reach the tests after it.
    void init() { QLocale::setDefault(QLocale::c()); }

    // The separator is a column of its own, so that both decimal signs are covered without
    // touching the locale. `wanted` is a wish and not a count: the first row asks for 5 and gets 4
    // ticks.
    void ticksOfRanges_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("labels");

        // The span 0.3 is rounded up to 0.5, a quarter of that is 0.125, and the nearest nice step
        // is 0.1.
        QTest::newRow("start-up x")
            << 0.3 << 0.6 << 5 << QChar(',') << QStringList{"0,3", "0,4", "0,5", "0,6"};
        QTest::newRow("eleven wanted")
            << 0.0 << 1.0 << 11 << QChar('.')
            << QStringList{"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"};
        QTest::newRow("after a first curve at 1e-12")
            << 1e-12 << 1e-10 << 5 << QChar('.')
            << QStringList{"2E-11", "4E-11", "6E-11", "8E-11", "1E-10"};
        QTest::newRow("deep zoom") << 0.8755419999996 << 0.8755420000004 << 5 << QChar('.')
                                   << QStringList{"0.8755419999996", "0.8755419999998", "0.875542",
                                                  "0.8755420000002", "0.8755420000004"};
        QTest::newRow("start angle 89.9999999999")
            << -2.424871e-07 << -2.424847e-07 << 5 << QChar(',')
            << QStringList{"-2,42487E-7", "-2,42486E-7", "-2,42485E-7"};
        // The maximum is two spacings of 2.2e-16 above 1. A step of 1e-16 would fall between
        // doubles, so it is raised to 5e-16, and 1.0000000000000005 reads back as the same double
        // as the maximum.
        QTest::newRow("two doubles apart") << 1.0 << 1.0000000000000004 << 5 << QChar(',')
                                           << QStringList{"1", "1,0000000000000005"};
        QTest::newRow("tiny") << 1e-301 << 6e-301 << 5 << QChar('.')
                              << QStringList{"1E-301", "2E-301", "3E-301",
                                             "4E-301", "5E-301", "6E-301"};
        QTest::newRow("up to the smallest normal")
            << 0.0 << DBL_MIN << 5 << QChar('.') << QStringList{"0", "1E-308", "2E-308"};
        QTest::newRow("denormal") << 0.0 << 5e-323 << 5 << QChar(',')
                                  << QStringList{"0",      "1E-323", "2E-323",
                                                 "3E-323", "4E-323", "5E-323"};
        // Denormals are whole multiples of about 4.94e-324. The range runs from 1 to 5 of these
        // units, and the ticks stand at 2 and 4 of them.
        QTest::newRow("a few denormals")
            << 5e-324 << 2.5e-323 << 5 << QChar('.') << QStringList{"1E-323", "2E-323"};
        QTest::newRow("huge") << 1e308 << 1.7e308 << 5 << QChar(',')
                              << QStringList{"1E308", "1,2E308", "1,4E308", "1,6E308"};
        QTest::newRow("huge, negative") << -1.7e308 << -1.6e308 << 5 << QChar('.')
                                        << QStringList{"-1.7E308",  "-1.68E308", "-1.66E308",
                                                       "-1.64E308", "-1.62E308", "-1.6E308"};
        QTest::newRow("mixed sign near 1.7e308")
            << -1.7e308 << 1.7e308 << 5 << QChar('.') << QStringList{"-1E308", "0", "1E308"};
        // Here, as in the row before, maximum - minimum is beyond DBL_MAX and becomes infinity, so
        // a step taken from the plain difference would give no ticks at all.
        QTest::newRow("all doubles")
            << -DBL_MAX << DBL_MAX << 5 << QChar('.') << QStringList{"-1E308", "0", "1E308"};
        // A range without width and one whose ends are swapped both give an empty list, not a
        // single tick and not swapped ends.
        QTest::newRow("empty") << 0.875542 << 0.875542 << 5 << QChar('.') << QStringList{};
        QTest::newRow("reversed") << 1.0 << 0.0 << 5 << QChar('.') << QStringList{};
    }

    void ticksOfRanges()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, wanted);
        QFETCH(QChar, separator);
        QFETCH(QStringList, labels);

        const std::vector<AxisTick> ticks = AxisTicks(minimum, maximum, wanted, separator);
        QCOMPARE(TickLabels(ticks), labels);
        // Each tick stands where its label says, to the double.
        for (const AxisTick &tick : ticks)
            QCOMPARE(tick.value, double(StrToFloat(tick.label, separator)));
    }

    // Labels of more than six digits read their ticks less an offset; whole numbers of many
    // zeros count a power of ten. Worked out by hand from the ticks above.
    void shortLabels_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("offset");
        // A tick's value is its label times ten to this power, plus the offset. In "many zeros"
        // the label 2 with power 11 is 2e11; in "deep zoom" 6E-13 + 0.875541999999 is
        // 0.8755419999996.
        QTest::addColumn<int>("power");

        QTest::newRow("six digits stay whole")
            << -2.424871e-07 << -2.424847e-07
            << QStringList{"-2.42487E-7", "-2.42486E-7", "-2.42485E-7"} << QString() << 0;
        QTest::newRow("deep zoom") << 0.8755419999996 << 0.8755420000004
                                   << QStringList{"6E-13", "8E-13", "1E-12", "1.2E-12", "1.4E-12"}
                                   << QStringLiteral("+0.875541999999") << 0;
        // The offset lies below the whole range, so the labels stay positive although the ticks
        // are negative: -1000001 + 0.6 is -1000000.4.
        QTest::newRow("negative") << -1000000.5 << -999999.5
                                  << QStringList{"0.6", "0.8", "1", "1.2", "1.4"}
                                  << QStringLiteral("-1000001") << 0;
        QTest::newRow("many zeros")
            << 0.0 << 1e12 << QStringList{"0", "2", "4", "6", "8", "10"} << QString() << 11;
        QTest::newRow("few zeros")
            << 0.0 << 1e5 << QStringList{"0", "20000", "40000", "60000", "80000", "100000"}
            << QString() << 0;
    }

    void shortLabels()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QStringList, labels);
        QFETCH(QString, offset);
        QFETCH(int, power);

        // Five ticks wanted and at most six digits in a label: 100000 in the row "few zeros" just
        // fits and so keeps its zeros.
        const AxisLabels shortLabels = ShortAxisTicks(minimum, maximum, 5, 6, QChar('.'));
        QCOMPARE(TickLabels(shortLabels.ticks), labels);
        QCOMPARE(shortLabels.offset, offset);
        QCOMPARE(shortLabels.power, power);
        // The same ticks as with their values whole.
        const std::vector<AxisTick> whole = AxisTicks(minimum, maximum, 5, QChar('.'));
        // A failed QCOMPARE leaves the test, so the loop below never indexes past the shorter
        // list.
        QCOMPARE(shortLabels.ticks.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i)
            QCOMPARE(shortLabels.ticks[i].value, whole[i].value);
    }

    void labelsFollowTheLocale()
    {
        // No separator is passed below, so the comma in the expected labels can come only from
        // this default locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(TickLabels(AxisTicks(-2.5e-7, -1.5e-7, 3)),
                 (QStringList{"-2,5E-7", "-2E-7", "-1,5E-7"}));
    }

    // Qt Charts' own nice numbers, where their ticks fall inside the range.
    void stepIsQtsNiceNumber_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("wanted");

        QTest::newRow("start-up x") << 0.3 << 0.6 << 5;
        QTest::newRow("start-up y") << -2.42e-7 << 1.2124355 << 5;
        QTest::newRow("rounds down") << 0.0 << 14.0 << 5;
        QTest::newRow("rounds up") << -3.0 << 31.0 << 4;
        QTest::newRow("many") << 100.0 << 700.0 << 20;
        QTest::newRow("small") << 1.5e-9 << 2.7e-9 << 6;
    }

    void stepIsQtsNiceNumber()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(int, wanted);

        // Qt's axis serves as the reference. applyNiceNumbers works from the count and range set
        // before it, then widens the range to whole steps and changes the count: 0 to 14 with 5
        // wanted becomes 0 to 15 with 4 ticks.
        QValueAxis axis;
        axis.setTickCount(wanted);
        axis.setRange(minimum, maximum);
        axis.applyNiceNumbers();
        // Taken from the widened axis, where n ticks enclose n - 1 gaps: 15 / 3 = 5 in the example
        // above.
        const double step = (axis.max() - axis.min()) / (axis.tickCount() - 1);
        QList<double> expected;
        for (int i = 0; i < axis.tickCount(); ++i) {
            const double value = axis.min() + i * step;
            // The widened axis has ticks outside the range asked for, such as 15 beyond 14, and
            // these are dropped. The margin of a billionth of a step keeps an end tick that
            // rounding has pushed just past the limit.
            if (value >= minimum - step * 1e-9 && value <= maximum + step * 1e-9)
                expected << value;
        }

        const std::vector<AxisTick> ticks = AxisTicks(minimum, maximum, wanted);
        QCOMPARE(qsizetype(ticks.size()), expected.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            QVERIFY2(std::fabs(ticks[i].value - expected[qsizetype(i)]) <= step * 1e-9,
                     qPrintable(ticks[i].label));
    }

    // Around values from the model's corners, at spans from a few doubles up to beyond the value:
    // at least two ticks, ascending, inside the range, and no two labels alike.
    void labelsTellTicksApartAtEveryScale()
    {
        // The centres include zero, a denormal, and values so near DBL_MAX that the wider ranges
        // have to be cut off.
        for (const double centre :
             {0.0, 0.875542, -2.42485e-07, 1.0, -1e-300, 3e-320, 1e300, 1.6e308, -1.7e308}) {
            for (int decade = -340; decade <= 310; ++decade) {
                // The sweep runs past both ends of what a double holds: 10^-340 becomes 0 and
                // gives an empty range, while 3.7e308 becomes infinity, which the next two lines
                // cut to the largest finite doubles.
                const double half = std::pow(10.0, decade) * 3.7;
                const double minimum = std::max(centre - half, -DBL_MAX);
                const double maximum = std::min(centre + half, DBL_MAX);
                // Skips ranges where the half width is lost in rounding beside the centre, and
                // those under ten spacings, where two ticks are not demanded. Around 1.0 a half
                // width of 3.7e-16 is skipped and 3.7e-15 is tested.
                if (!(minimum < maximum) || maximum - minimum < 10 * Spacing(minimum, maximum))
                    continue;
                const std::vector<AxisTick> ticks = AxisTicks(minimum, maximum, 5);
                // The sweep has no data rows to name a failure, so the message carries the centre
                // and the half width.
                const QByteArray where =
                    QByteArray::number(centre) + " ± " + QByteArray::number(half);
                QVERIFY2(ticks.size() >= 2, where);
                for (std::size_t i = 0; i < ticks.size(); ++i) {
                    QVERIFY2(ticks[i].value >= minimum && ticks[i].value <= maximum, where);
                    if (i > 0) {
                        QVERIFY2(ticks[i - 1].value < ticks[i].value, where);
                        QVERIFY2(ticks[i - 1].label != ticks[i].label, where);
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(AxisTicksTest)
#include "tst_axisticks.moc"
