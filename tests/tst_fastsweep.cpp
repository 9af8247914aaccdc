// The fast sweep: its sine and cosine within their stated bound of values worked out with
// mpmath, and its points those of the 80-bit path, bit for bit, on both kernels: the pinned
// sweeps, tilts next to a double's rounding boundaries, factors the fast path leaves alone, and
// overflow.
#include "SweepComparison.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(Extended)

namespace {
using namespace sweep_comparison;

QList<model::FastKernel> Kernels()
{
    QList<model::FastKernel> kernels{model::FastKernel::Generic};
    if (model::KernelRuns(model::FastKernel::Avx2))
        kernels << model::FastKernel::Avx2;
    return kernels;
}

const char *Name(model::FastKernel kernel)
{
    return kernel == model::FastKernel::Avx2 ? "avx2" : "generic";
}

// |estimate - value| against 2^-63 |value| + 2^-100, the bound the check relies on; value is a
// double-double nearest the true sine or cosine.
bool WithinBound(model::DoubleDouble estimate, double valueHi, double valueLo)
{
    const Extended error = (static_cast<Extended>(estimate.hi) - valueHi) +
                           (static_cast<Extended>(estimate.lo) - valueLo);
    const Extended value = static_cast<Extended>(valueHi) + valueLo;
    return std::fabs(error) <= 0x1p-63L * std::fabs(value) + 0x1p-100L;
}

struct Ladder
{
    Extended length;
    int32_t steps;
    int32_t number;
};

struct Run
{
    Extended start;
    Extended step;
    int count;
};

} // namespace
Q_DECLARE_METATYPE(Ladder)
Q_DECLARE_METATYPE(QList<Run>)

class TestFastSweep : public QObject
{
    Q_OBJECT

private slots:
    // Arguments of the sweep's tilts, the seams of the kernel's table and reduction and the ends of
    // its domain, with sine and cosine as double-doubles from mpmath (300 bits).
    void sinCosIsWithinItsBound_data()
    {
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("sinHi");
        QTest::addColumn<double>("sinLo");
        QTest::addColumn<double>("cosHi");
        QTest::addColumn<double>("cosLo");
        const auto Row = [](const char *name, double hi, double lo, double sh, double sl, double ch,
                            double cl) { QTest::newRow(name) << hi << lo << sh << sl << ch << cl; };
        Row("0.000001 degrees", 0x1.2bd86696cf0dbp-26, 0x1.f580000000000p-80, 0x1.2bd86696cf0dbp-26,
            0x1.c68869c0debcbp-81, 0x1.fffffffffffffp-1, -0x1.7cccda463d0fdp-55);
        Row("0.5 degrees", 0x1.1df46c362a8e3p-7, 0x1.2600000000000p-63, 0x1.1df37e5a5054ap-7,
            -0x1.d292d2762a5fep-63, 0x1.fffb02598a25ap-1, 0x1.51f892b33d353p-55);
        Row("29.999 degrees", 0x1.0c12dbd01f86cp-1, 0x1.ae00000000000p-57, 0x1.fffc0d0008985p-2,
            0x1.769c058db9a6fp-57, 0x1.bb68d25dc07dcp-1, -0x1.35c1efab0aeb1p-55);
        Row("30 degrees", 0x1.0c152572c7e55p-1, -0x1.ec00000000000p-57, 0x1.000001ad7f2cep-1,
            0x1.cecd78846f99cp-58, 0x1.bb67ad8d8c726p-1, -0x1.d76cf40843924p-56);
        Row("44.99999 degrees", 0x1.921fb250f1d70p-1, 0x1.8a00000000000p-56, 0x1.6a09e451dcdf5p-1,
            -0x1.7e878d233ee29p-57, 0x1.6a09e87e0a973p-1, -0x1.5d02c9a28640bp-59);
        Row("45 degrees", 0x1.921fb82c2bd7fp-1, 0x1.4800000000000p-55, 0x1.6a09e875f9df3p-1,
            0x1.7a5bd1011b7d6p-55, 0x1.6a09e459ed976p-1, -0x1.0ad6b51d11ea4p-60);
        Row("45.00001 degrees", 0x1.921fbe0765d8ep-1, 0x1.ca00000000000p-55, 0x1.6a09ec9a16d30p-1,
            -0x1.723ff83304996p-56, 0x1.6a09e035d08b7p-1, -0x1.b8f9c5984a66dp-61);
        Row("60 degrees", 0x1.0c152572c7e55p+0, -0x1.ec00000000000p-56, 0x1.bb67b07575766p-1,
            -0x1.81f673d2be93ep-56, 0x1.fffff94a0346ep-2, -0x1.312487ed80ccep-56);
        Row("89 degrees", 0x1.8da7e67b532dcp+0, -0x1.d400000000000p-55, 0x1.ffec099908636p-1,
            0x1.c96bb68196660p-56, 0x1.1deffad6889efp-6, -0x1.037ad145351eep-60);
        Row("89.99999 degrees", 0x1.921fb53e8ed78p+0, -0x1.f500000000000p-55, 0x1.0000000000000p+0,
            -0x1.04325f78e3aa4p-60, 0x1.6cfe8214e2633p-30, 0x1.3e05e1c40ba8fp-86);
        Row("89.9999900045 degrees", 0x1.921fb53ee5328p+0, -0x1.4500000000000p-54,
            0x1.0000000000000p+0, -0x1.cca734e995fbbp-61, 0x1.5767c25f62633p-30,
            0x1.3f509c1699a18p-86);
        Row("90 degrees", 0x1.921fb82c2bd7fp+0, 0x1.4800000000000p-54, 0x1.fffffffffff79p-1,
            -0x1.ba777efc733d8p-57, -0x1.73f483385b393p-23, 0x1.dd89a9bb50ea8p-79);
        Row("k = 1, below", 0x1.0000000001000p-7, 0x0.0p+0, 0x1.fffeaaaaf0eeep-8,
            0x1.1ba2268ecd7cep-62, 0x1.fffc000155552p-1, -0x1.6bd2152b22819p-60);
        Row("k = 1, above", 0x1.7fffffffff800p-6, 0x0.0p+0, 0x1.7ff7001032a56p-6,
            -0x1.a10894a694b86p-60, 0x1.ffdc006bff7e8p-1, -0x1.46d944e273bb7p-57);
        Row("k = 25, below", 0x1.8800000000080p-2, 0x0.0p+0, 0x1.7e7ee03c86dc4p-2,
            0x1.3a7aeadcf1c83p-56, 0x1.daf0b6b888e6cp-1, -0x1.fd6e2c6bd0553p-55);
        Row("k = 25, above", 0x1.97fffffffff80p-2, 0x0.0p+0, 0x1.8d4a4a77498b9p-2,
            0x1.5fb6b08fb0ccfp-56, 0x1.d7e4e97e17b63p-1, -0x1.f896460497ca0p-56);
        Row("k = 50, below", 0x1.8c00000000040p-1, 0x0.0p+0, 0x1.65aec2963e783p-1,
            0x1.f29cb8f5d49d4p-58, 0x1.6e57c800cf532p-1, -0x1.7738dd317e56fp-55);
        Row("k = 50, above", 0x1.93fffffffffc0p-1, 0x0.0p+0, 0x1.6b5ce50b781edp-1,
            -0x1.6451db31a8056p-56, 0x1.68b5a92eb6280p-1, 0x1.3e0d823b0913ep-59);
        Row("just below pi/4", 0x1.921fb54442d17p-1, -0x1.2e1c71dfc585ap-55, 0x1.6a09e667f3bcbp-1,
            0x1.d0cbf80d81018p-55, 0x1.6a09e667f3bcep-1, -0x1.4c727a83cd8c7p-55);
        Row("just above pi/4", 0x1.921fb54442d1ap-1, -0x1.3a3d8f7b5df30p-56, 0x1.6a09e667f3bcep-1,
            -0x1.4c727a83cd8c7p-55, 0x1.6a09e667f3bcbp-1, 0x1.d0cbf80d81018p-55);
        Row("the lowest", 0x1.0000100000000p-26, 0x0.0p+0, 0x1.0000100000000p-26,
            -0x1.5555955559555p-81, 0x1.fffffffffffffp-1, -0x1.000007fff5555p-72);
        Row("the highest", 0x1.947adf9a2eeadp+0, -0x1.d359aec7ff07bp-57, 0x1.fffa72e219a52p-1,
            -0x1.fd2a39d5a2235p-55, -0x1.2d9413ef24e42p-7, 0x1.35dd22f9ab59ep-63);
        Row("a cosine of 2^-60", 0x1.921fb54442d18p+0, 0x1.1419e45c34b52p-54, 0x1.0000000000000p+0,
            -0x1.3bd3cc9be4611p-120, 0x1.921fb54442d38p-60, 0x1.cd129024e088ap-115);
    }
    void sinCosIsWithinItsBound()
    {
        QFETCH(double, hi);
        QFETCH(double, lo);
        QFETCH(double, sinHi);
        QFETCH(double, sinLo);
        QFETCH(double, cosHi);
        QFETCH(double, cosLo);
        for (const model::FastKernel kernel : Kernels()) {
            model::DoubleDouble sine, cosine;
            model::FastSinCos(kernel, hi, lo, sine, cosine);
            QVERIFY2(WithinBound(sine, sinHi, sinLo), Name(kernel));
            QVERIFY2(WithinBound(cosine, cosHi, cosLo), Name(kernel));
        }
    }

    void pointsAreThoseOfThe80BitPath_data()
    {
        QTest::addColumn<Ladder>("ladder");
        QTest::addColumn<QList<Run>>("runs");
        // Whether the fast path may take any of the points.
        QTest::addColumn<bool>("fastAtAll");
        const Ladder stored{2, 10, 7};
        // The pinned sweeps of tst_form (simulateDrawsThePinnedCurve).
        QTest::newRow("pinned: stored inputs") << stored << QList<Run>{{30, 1, 61}} << true;
        QTest::newRow("pinned: step 0.1") << stored << QList<Run>{{30, 0.1L, 601}} << true;
        QTest::newRow("pinned: step 0.01") << stored << QList<Run>{{30, 0.01L, 6000}} << true;
        QTest::newRow("pinned: from 0 by 0.3") << stored << QList<Run>{{0, 0.3L, 300}} << true;
        QTest::newRow("pinned: x overflows double")
            << Ladder{1e400L, 10, 0} << QList<Run>{{0, 1, 91}} << false;
        // Found by `compare_sweeps --boundaries 6`: an 80-bit coordinate exactly on a midpoint
        // between two doubles (a tie, to even), which only the 80-bit path decides, and ones just
        // beyond 2^-9 of a last place from one, which the check lets through.
        QList<Run> onMidpoints, nearMidpoints;
        for (const Extended tilt :
             {0xa.09cdadcfcf4f3a1p+3L, 0xb.91e2bc08ffd2827p+1L, 0xa.8462c0ba16bac8dp+3L,
              0x9.8bc207454f25fcdp+3L, 0x8.348b8ad350cabb7p-1L, 0xa.eb7b0f82c4bb4dbp+2L})
            onMidpoints << Run{tilt, 1, 1};
        for (const Extended tilt :
             {0xd.db45c2a106ef986p+1L, 0xf.6084cd67da40d03p+2L, 0xc.9a3669e59d9c4cbp+2L,
              0xc.e34c6a63ae1d37bp+2L, 0xe.c242f9336306b6ep-2L, 0xe.ed841c1f5c8a3dbp+2L})
            nearMidpoints << Run{tilt, 1, 1};
        QTest::newRow("on a midpoint") << stored << onMidpoints << false;
        QTest::newRow("next to a midpoint") << stored << nearMidpoints << true;
        QTest::newRow("from 0 by a millionth, the first tilt 0")
            << stored << QList<Run>{{0, 1e-6L, 8192}} << true;
        QTest::newRow("turning back near 90")
            << stored << QList<Run>{{89.999L, 1e-8L, 8192}, {89.99999L, 1e-12L, 8192}} << true;
        QTest::newRow("ending exactly at 90")
            << stored << QList<Run>{{0, 90.0L / 4096, 4097}} << true;
        QTest::newRow("beyond the top: descending")
            << Ladder{2, 10, 15} << QList<Run>{{0, 0.01L, 9000}} << true;
        // A factor of 0: the sign of each zero is the product's.
        QTest::newRow("the foot: y is 0")
            << Ladder{2, 10, 0} << QList<Run>{{0, 0.01L, 9000}} << true;
        QTest::newRow("the top: x is 0")
            << Ladder{2, 10, 10} << QList<Run>{{0, 0.01L, 9000}} << true;
        // Factors beyond 2^800 or below 2^-800 go the 80-bit way.
        QTest::newRow("a length of 1e250")
            << Ladder{1e250L, 10, 7} << QList<Run>{{30, 1, 61}} << false;
        QTest::newRow("a length of 1e-250")
            << Ladder{1e-250L, 10, 7} << QList<Run>{{30, 1, 61}} << false;
        // x passes DBL_MAX within the sweep: the points before it, then EOverflow.
        QTest::newRow("x overflows at 30 degrees")
            << Ladder{DBL_MAX / std::sin(model::DegToRad(30)) * (1 + 1e-12L), 10, 0}
            << QList<Run>{{0, 0.01L, 9000}} << false;
        QTest::newRow("y overflows at the first point")
            << Ladder{std::numeric_limits<Extended>::max() / 4, 2, 2} << QList<Run>{{0, 1, 91}}
            << false;
    }
    void pointsAreThoseOfThe80BitPath()
    {
        QFETCH(Ladder, ladder);
        QFETCH(QList<Run>, runs);
        QFETCH(bool, fastAtAll);
        const model::Ladder model(ladder.length, model::StepSpacing(ladder.length, ladder.steps),
                                  ladder.number);
        for (const model::FastKernel kernel : Kernels()) {
            const model::FastSweep fast(model, kernel);
            int tilts = 0, slow = 0;
            for (const Run &run : runs) {
                const model::Sweep sweep{run.start, run.step};
                QVERIFY(run.count <= TiltsUpTo90(run.start, run.step, run.count));
                const QString difference =
                    Compare(Fast(fast, sweep, run.count), Reference(model, sweep, run.count)).first;
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("%1: %2").arg(Name(kernel), difference)));
                tilts += run.count;
                slow += SlowPoints(fast, sweep, run.count);
            }
            // Where the fast path may not decide, every point goes the slow way; elsewhere the
            // check is not so strict that they all do.
            if (fastAtAll)
                QVERIFY2(slow < tilts, Name(kernel));
            else
                QCOMPARE(slow, tilts);
        }
    }
};

QTEST_APPLESS_MAIN(TestFastSweep)
#include "tst_fastsweep.moc"
