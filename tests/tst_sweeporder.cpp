// The data's tilts in the chart's order: the sweep's tilts stably sorted by their x, each x the
// double the 80-bit path gives, bit for bit, however the points are found.
#include "SweepComparison.h"
#include "model/SweepOrder.h"

#include <QTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

Q_DECLARE_METATYPE(Extended)

namespace {
using namespace sweep_comparison;

struct Case
{
    Extended length, spacing;
    int32_t number;
    Extended start, step;
};

struct Tilt
{
    Extended tilt;
    double x;
};

model::Ladder LadderOf(const Case &c)
{
    return {c.length, c.spacing, c.number};
}

// The tilts the chart holds the points of, in sweep order, each with its x in 80 bits rounded
// once: all of the sweep's, or those before the first whose point does not fit a double.
std::vector<Tilt> SweptTilts(const Case &c)
{
    const model::Ladder ladder = LadderOf(c);
    const int count = model::Sweep{c.start, c.step}.PointCount();
    std::vector<Tilt> tilts;
    Extended angle = c.start;
    for (int i = 0; i < count; ++i, angle = angle + c.step) {
        try {
            const model::Point point = ladder.StepAt(model::DegToRad(angle));
            ToDouble(point.y);
            tilts.push_back({angle, ToDouble(point.x)});
        } catch (const EError &) {
            break;
        }
    }
    return tilts;
}

// A step from `start` that lands the last tilt half a step below 90: exactly `points` tilts.
Extended StepFor(Extended start, int points)
{
    return (90 - start) / (points - 0.5L);
}

Extended LengthOverflowingAt(int tilt, Extended step)
{
    return DBL_MAX / std::sin(model::DegToRad(tilt * step)) * (1 + 1e-12L);
}

// The share of the sweep's points the fast path leaves to the 80-bit one.
double SlowShare(const Case &c, int count)
{
    return double(SlowPoints(model::FastSweep(LadderOf(c)), {c.start, c.step}, count)) / count;
}

} // namespace

class SweepOrderTest : public QObject
{
    Q_OBJECT

private slots:
    // Against the sweep's tilts stably sorted by x, x from the 80-bit path: the same tilts and
    // doubles, bit for bit, in the same order. `interleaved` says that a later tilt comes before
    // an earlier one somewhere, as the curve turning back near 90 degrees makes it; `slow`, the
    // least share of points the fast path leaves to the 80-bit one; `cut`, that the chart holds
    // fewer points than the sweep has tilts.
    void tiltsAreTheSweepsStablySortedByX_data()
    {
        QTest::addColumn<Case>("ladder");
        QTest::addColumn<bool>("interleaved");
        QTest::addColumn<double>("slow");
        QTest::addColumn<bool>("cut");
        QTest::newRow("start-up") << Case{2, 0.2L, 7, 30, 1} << false << 0.0 << false;
        QTest::newRow("from 0 degrees, a long rising run")
            << Case{2, 0.2L, 7, 0, StepFor(0, 50'003)} << false << 0.0 << false;
        // The step beyond the top: x falls as the tilt grows, the order is the sweep's reversed.
        QTest::newRow("beyond the top") << Case{2, 0.2L, 12, 30, 1} << false << 0.0 << false;
        QTest::newRow("beyond the top, a long falling run")
            << Case{2, 0.2L, 15, 30, StepFor(30, 20'011)} << false << 0.0 << false;
        // Past the right angle of the six-decimal pi the curve turns back.
        QTest::newRow("turning back near 90")
            << Case{2, 0.2L, 7, 89.999L, 1e-8L} << true << 0.0 << false;
        QTest::newRow("turning back near 90, beyond the top")
            << Case{2, 0.2L, 15, 89.999L, 1e-8L} << true << 0.0 << false;
        QTest::newRow("turning back near 90, tiny step")
            << Case{2, 0.2L, 7, 89.99998L, 2e-9L} << true << 0.0 << false;
        // Every x 0: one run, the sweep's order.
        QTest::newRow("the top step") << Case{2, 0.2L, 10, 30, 0.01L} << false << 0.0 << false;
        // Factors beyond the fast path's range: every point the 80-bit way.
        QTest::newRow("a step 7e-251 from the foot")
            << Case{2, 1e-251L, 7, 30, StepFor(30, 10'007)} << false << 1.0 << false;
        QTest::newRow("a ladder of 1e250")
            << Case{1e250L, 1e249L, 3, 30, StepFor(30, 30'001)} << false << 1.0 << false;
        QTest::newRow("a ladder of 1e250, turning back near 90")
            << Case{1e250L, 1e249L, 3, 89.999L, 1e-8L} << true << 1.0 << false;
        // x leaves the doubles' range at the 25,000th tilt: the chart holds the points before.
        const Extended step = 90.0L / 50'000;
        QTest::newRow("overflow partway")
            << Case{LengthOverflowingAt(25'000, step), 1, 0, 0, step} << false << 1.0 << true;
    }
    void tiltsAreTheSweepsStablySortedByX()
    {
        QFETCH(Case, ladder);
        QFETCH(bool, interleaved);
        QFETCH(double, slow);
        QFETCH(bool, cut);
        const std::vector<Tilt> swept = SweptTilts(ladder);
        const int count = int(swept.size());
        QVERIFY(count > 0);
        const model::Sweep sweep{ladder.start, ladder.step};
        QCOMPARE(count < sweep.PointCount(), cut);
        QVERIFY(SlowShare(ladder, count) >= slow);
        std::vector<int> order(swept.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return swept[a].x < swept[b].x; });
        QCOMPARE(!std::is_sorted(order.begin(), order.end()) &&
                     !std::is_sorted(order.begin(), order.end(), std::greater<>()),
                 interleaved);

        int at = 0;
        int firstDifference = -1;
        model::TiltsInAscendingX(LadderOf(ladder), sweep, count, [&](Extended tilt, double x) {
            const bool same = at < count && SameBits(tilt, swept[order[at]].tilt) &&
                              SameBits(x, swept[order[at]].x);
            if (!same && firstDifference < 0)
                firstDifference = at;
            ++at;
        });
        QCOMPARE(firstDifference, -1);
        QCOMPARE(at, count);
    }
};

QTEST_GUILESS_MAIN(SweepOrderTest)
#include "tst_sweeporder.moc"
