// The sweep's arithmetic: the shortcuts it takes must give the model's values to the bit.
#include "FormFixture.h"
#include "core/SharedWork.h"
#include "model/ParallelSweep.h"

#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

Q_DECLARE_METATYPE(Extended)

namespace {
// The 80 bits of the value, not the padding around them.
bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

struct Model
{
    Extended length, spacing, start, step;
    int32_t number;
};

// What the sweep leaves behind: its points, the model's last point and how it ended.
struct Outcome
{
    QList<QPointF> points;
    Extended pointX = 0;
    Extended pointY = 0;
    QString error;
    double minY = 0;
    double maxY = 0;
};

void Load(TForm1 &form, const Model &model)
{
    form.LadderLength = model.length;
    form.StepCount = 10;
    form.StepSpacing = model.spacing;
    form.StepNumber = model.number;
    form.StartAngle = model.start;
    form.AngleStep = model.step;
    form.PointX = form.PointY = 0;
    form.Series1->Clear();
}

Outcome Finish(TForm1 &form, const QString &error)
{
    const auto points = form.Series1->Points();
    return {QList<QPointF>(points.begin(), points.end()),
            form.PointX,
            form.PointY,
            error,
            form.Series1->MinY(),
            form.Series1->MaxY()};
}

Outcome Simulated(TForm1 &form, const Model &model)
{
    Load(form, model);
    try {
        form.Simulate();
    } catch (const EError &error) {
        return Finish(form, error.Message());
    }
    return Finish(form, {});
}

// The sweep as the model states it: every tilt through DegToRad, CalcX and CalcY.
Outcome Modelled(TForm1 &form, const Model &model)
{
    Load(form, model);
    try {
        for (Extended a = form.StartAngle; a <= 90; a = a + form.AngleStep) {
            form.PointX = form.CalcX(DegToRad(a));
            form.PointY = form.CalcY(DegToRad(a));
            const double x = ToDouble(form.PointX);
            const double y = ToDouble(form.PointY);
            form.Series1->AddXY(x, y);
        }
    } catch (const EError &error) {
        return Finish(form, error.Message());
    }
    return Finish(form, {});
}
// The points, the model's last point, the error and the y range, to the bit.
bool SameOutcome(const Outcome &actual, const Outcome &expected)
{
    if (actual.error != expected.error) {
        qWarning() << "error" << actual.error << "expected" << expected.error;
        return false;
    }
    if (actual.points.size() != expected.points.size()) {
        qWarning() << actual.points.size() << "points, expected" << expected.points.size();
        return false;
    }
    for (qsizetype i = 0; i < expected.points.size(); ++i) {
        const QPointF &a = actual.points[i];
        const QPointF &e = expected.points[i];
        if (!SameBits(a.x(), e.x()) || !SameBits(a.y(), e.y())) {
            qWarning() << "point" << i << "differs";
            return false;
        }
    }
    return SameBits(actual.pointX, expected.pointX) && SameBits(actual.pointY, expected.pointY) &&
           SameBits(actual.minY, expected.minY) && SameBits(actual.maxY, expected.maxY);
}

// A step from 30 degrees that gives exactly `points` tilts: the last lands half a step below 90.
Extended StepFor(int points)
{
    return 60.0L / (static_cast<Extended>(points) - 0.5L);
}

// A ladder whose foot (k = 0) passes DBL_MAX from the wall at the tilt number `tilt` of a sweep
// from 0 by `step`: the first x that does not fit a double is about there.
Extended LengthOverflowingAt(int tilt, Extended step)
{
    return DBL_MAX / std::sin(DegToRad(tilt * step)) * (1 + 1e-12L);
}

// Lets the first `allowed` helper threads start, then refuses them as the system does when it
// has no room for another thread.
class RefusedStarts
{
public:
    explicit RefusedStarts(int allowed)
    {
        core::SharedWork::SetStarter([this, allowed](std::function<void()> body) {
            ++asked;
            if (started == allowed)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started;
            return std::jthread(std::move(body));
        });
    }
    ~RefusedStarts() { core::SharedWork::SetStarter({}); }
    RefusedStarts(const RefusedStarts &) = delete;
    RefusedStarts &operator=(const RefusedStarts &) = delete;

    int asked = 0;
    int started = 0;
};
} // namespace
Q_DECLARE_METATYPE(Model)

class TestSweep : public QObject
{
    Q_OBJECT

private slots:
    void sinCosGivesTheBitsOfSinAndCos_data()
    {
        QTest::addColumn<QList<Extended>>("arguments");
        QList<Extended> tilts;
        for (Extended a = 0; a <= 90; a = a + 0.0001L)
            tilts.append(DegToRad(a));
        QTest::newRow("every tilt by 0.0001 degree") << tilts;

        using Limits = std::numeric_limits<Extended>;
        QList<Extended> edges{0,
                              -0.0L,
                              Limits::denorm_min(),
                              Limits::min(),
                              Limits::epsilon(),
                              DegToRad(90),
                              std::nextafter(DegToRad(90), Extended(0)),
                              std::nextafter(DegToRad(90), Extended(2)),
                              DegToRad(Limits::epsilon()),
                              0x1p63L,
                              std::nextafter(0x1p63L, Extended(0)),
                              Limits::max()};
        // Where the library switches from the kernels alone to an argument reduction first.
        for (const Extended quarter :
             {0.78539816339744830961L, 1.57079632679489661923L, 3.14159265358979323846L}) {
            Extended below = quarter, above = quarter;
            for (int i = 0; i < 4; ++i) {
                edges << below << above;
                below = std::nextafter(below, Extended(0));
                above = std::nextafter(above, Extended(4));
            }
        }
        for (const Extended edge : QList<Extended>(edges))
            edges << -edge;
        QTest::newRow("edges") << edges;
    }
    void sinCosGivesTheBitsOfSinAndCos()
    {
        QFETCH(QList<Extended>, arguments);
        for (const Extended r : arguments) {
            Extended sine, cosine;
            SinCos(r, sine, cosine);
            if (!SameBits(sine, Sin(r)) || !SameBits(cosine, Cos(r)))
                QFAIL(qPrintable(QStringLiteral("differs at %1").arg(double(r), 0, 'g', 21)));
        }
    }

    void simulateGivesTheModelsPoints_data()
    {
        QTest::addColumn<Model>("model");
        QTest::newRow("stored inputs") << Model{2, 0.2L, 30, 1, 7};
        QTest::newRow("fine step from 0") << Model{2, 0.2L, 0, 0.001L, 7};
        QTest::newRow("descending") << Model{2, 0.2L, 0, 0.01L, 15};
        QTest::newRow("tracked step at the top") << Model{2, 0.2L, 10, 0.5L, 10};
        QTest::newRow("start at 90") << Model{2, 0.2L, 90, 1, 7};
        // x reaches beyond double after the first point.
        QTest::newRow("x overflows double") << Model{1e400L, 1e399L, 0, 1, 0};
        QTest::newRow("step distance overflows")
            << Model{2, LDBL_MAX / 2, 0, 1, std::numeric_limits<int32_t>::max()};
        QTest::newRow("no tilt, step distance would overflow")
            << Model{2, LDBL_MAX / 2, 91, 1, std::numeric_limits<int32_t>::max()};
    }
    void simulateGivesTheModelsPoints()
    {
        QFETCH(Model, model);
        TForm1 form;
        const Outcome expected = Modelled(form, model);
        const Outcome actual = Simulated(form, model);
        QCOMPARE(actual.error, expected.error);
        QCOMPARE(actual.points.size(), expected.points.size());
        for (qsizetype i = 0; i < expected.points.size(); ++i) {
            const QPointF &a = actual.points[i];
            const QPointF &e = expected.points[i];
            if (!SameBits(a.x(), e.x()) || !SameBits(a.y(), e.y()))
                QFAIL(qPrintable(QStringLiteral("point %1 differs").arg(i)));
        }
        QVERIFY(SameBits(actual.pointX, expected.pointX));
        QVERIFY(SameBits(actual.pointY, expected.pointY));
    }

    // The sweep on several cores against the sweep as the model states it, one tilt after the
    // other; and on one core, where the chunks run one after the other.
    void parallelSweepGivesTheSerialOutcome_data()
    {
        using model::ParallelSweepThreshold;
        using model::SweepChunkPoints;
        QTest::addColumn<Model>("model");
        QTest::newRow("a single point") << Model{2, 0.2L, 90, 1, 7};
        QTest::newRow("below the threshold")
            << Model{2, 0.2L, 30, StepFor(ParallelSweepThreshold - 1), 7};
        QTest::newRow("at the threshold") << Model{2, 0.2L, 30, StepFor(ParallelSweepThreshold), 7};
        for (const int points : {2 * SweepChunkPoints - 1, 2 * SweepChunkPoints,
                                 2 * SweepChunkPoints + 1, 5 * SweepChunkPoints})
            QTest::addRow("%d points", points) << Model{2, 0.2L, 30, StepFor(points), 7};
        // 0, 90/65536, ... 90 exactly: 65,537 tilts, the last alone in its chunk.
        QTest::newRow("ending exactly at 90") << Model{2, 0.2L, 0, 90.0L / 65536, 7};
        QTest::newRow("descending") << Model{2, 0.2L, 30, StepFor(3 * SweepChunkPoints), 15};
        // Beyond 89.99999 degrees, 3.141593 / 2 radians, x turns back: later points go between
        // earlier ones, and many share their x.
        QTest::newRow("turning back near 90") << Model{2, 0.2L, 89.999L, 1e-8L, 7};
        QTest::newRow("turning back near 90, descending") << Model{2, 0.2L, 89.999L, 1e-8L, 15};
        const Extended step = 90.0L / 50000;
        for (const auto &[name, tilt] :
             {std::pair{"first", 100}, std::pair{"middle", 25000}, std::pair{"last", 49000}})
            QTest::addRow("overflow in the %s chunk", name)
                << Model{LengthOverflowingAt(tilt, step), 1, 0, step, 0};
        QTest::newRow("overflow at the first point") << Model{2, LDBL_MAX / 4, 0, step, 2};
    }
    void parallelSweepGivesTheSerialOutcome()
    {
        QFETCH(Model, model);
        TForm1 form;
        const Outcome expected = Modelled(form, model);
        for (const int cores : {4, 1}) {
            form.SweepCores = cores;
            if (!SameOutcome(Simulated(form, model), expected))
                QFAIL(qPrintable(QStringLiteral("differs on %1 cores").arg(cores)));
        }
    }

    // A sweep whose threads the system will not start, or not all of them, sweeps on those that
    // did and on the calling thread, with the outcome of one core.
    void threadsThatCannotStartLeaveTheSweepWhole_data()
    {
        using model::SweepChunkPoints;
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("starting");
        const Model chunks{2, 0.2L, 30, StepFor(5 * SweepChunkPoints), 7};
        for (const int starting : {0, 1, 2})
            QTest::addRow("%d of 3 threads start", starting) << chunks << starting;
        QTest::newRow("descending, no thread starts")
            << Model{2, 0.2L, 30, StepFor(3 * SweepChunkPoints), 15} << 0;
        const Extended step = 90.0L / 50000;
        QTest::newRow("overflow in the middle chunk, 1 of 3 threads starts")
            << Model{LengthOverflowingAt(25000, step), 1, 0, step, 0} << 1;
    }
    void threadsThatCannotStartLeaveTheSweepWhole()
    {
        QFETCH(Model, model);
        QFETCH(int, starting);
        TForm1 form;
        const Outcome expected = Modelled(form, model);
        form.SweepCores = 4;
        RefusedStarts starts(starting);
        QVERIFY(SameOutcome(Simulated(form, model), expected));
        QCOMPARE(starts.started, starting);
        QCOMPARE(starts.asked, starting + 1);
    }

    // Whatever ends a run of chunks early, it returns only once no chunk runs any more: they
    // refer to the caller's data. The helpers' chunks hold until a first chunk is done, so that
    // they are still running when the end comes.
    void anEarlyEndWaitsForTheChunksBegun_data()
    {
        QTest::addColumn<bool>("chunkThrows");
        QTest::newRow("a chunk throws") << true;
        QTest::newRow("whileWaiting throws") << false;
    }
    void anEarlyEndWaitsForTheChunksBegun()
    {
        QFETCH(bool, chunkThrows);
        const model::Sweep sweep{30, StepFor(6 * model::SweepChunkPoints)};
        const model::Ladder ladder(2, 0.2L, 7);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> firstDone = false;
        std::atomic<int> running = 0;
        const auto chunk = [&](const model::SweepChunk &next) {
            ++running;
            if (next.firstTilt > 0 && std::this_thread::get_id() != caller)
                while (!firstDone)
                    std::this_thread::yield();
            Extended sum = 0;
            model::Sweep{next.start, sweep.angleStep}.Run(
                ladder, next.tilts, [&sum](Extended, model::Point point) { sum += point.x; });
            --running;
            firstDone = true;
            if (chunkThrows && next.firstTilt == 0)
                throw std::bad_alloc();
        };
        QString ended;
        try {
            model::RunChunks(sweep, 4, chunk, [&] {
                firstDone = true;
                if (!chunkThrows)
                    throw EError(QStringLiteral("stopped"));
            });
        } catch (const std::bad_alloc &) {
            ended = QStringLiteral("bad_alloc");
        } catch (const EError &error) {
            ended = error.Message();
        }
        QCOMPARE(running.load(), 0);
        QCOMPARE(ended, chunkThrows ? QStringLiteral("bad_alloc") : QStringLiteral("stopped"));
    }

    // A step the sweep refuses leaves the series, the model's point and the chart as they were.
    void refusedStepsChangeNothing_data()
    {
        QTest::addColumn<Extended>("start");
        QTest::addColumn<Extended>("step");
        QTest::newRow("zero") << Extended(30) << Extended(0);
        QTest::newRow("too small to change the angle") << Extended(30) << Extended(1e-30L);
        QTest::newRow("far too many points") << Extended(0) << Extended(1e-6L);
        QTest::newRow("one point too many") << Extended(30) << StepFor(MaxSweepPoints + 1);
    }
    void refusedStepsChangeNothing()
    {
        QFETCH(Extended, start);
        QFETCH(Extended, step);
        TForm1 form;
        const Outcome before = Simulated(form, {2, 0.2L, 30, 1, 7});
        form.StartAngle = start;
        form.AngleStep = step;
        QString error;
        try {
            form.Simulate();
        } catch (const EError &e) {
            error = e.Message();
        }
        QCOMPARE(error, QStringLiteral("Слишком малый шаг изм. угла: больше 10000000 точек"));
        QVERIFY(SameOutcome(Finish(form, {}), before));
    }

    // The room a sweep reserves before its tilts are counted: never fewer than the tilts a plain
    // loop of the additions makes, and only a few more where the step is far above their
    // rounding.
    void mostPointsBoundTheCount_data()
    {
        QTest::addColumn<Extended>("start");
        QTest::addColumn<Extended>("step");
        QTest::addColumn<int>("slack");
        QTest::newRow("the stored inputs") << Extended(30) << Extended(0.01L) << 3;
        QTest::newRow("ending exactly at 90") << Extended(0) << 90.0L / 65536 << 3;
        QTest::newRow("from below zero") << Extended(-1e6L) << Extended(0.2L) << 3;
        QTest::newRow("one point") << Extended(90) << Extended(1) << 3;
        // 90 - 1e-12 by 3e-17: each addition rounds to 4 units of the last place, 2.8e-17, so
        // the additions make 36,029 tilts where the step alone would give 33,334.
        QTest::newRow("each addition rounded down") << 90 - 1e-12L << Extended(3e-17L) << 40'000;
        // 1.2 units of the last place a step: the count itself.
        QTest::newRow("within the rounding") << 90 - 1e-14L << Extended(8.4e-18L) << 0;
    }
    void mostPointsBoundTheCount()
    {
        QFETCH(Extended, start);
        QFETCH(Extended, step);
        QFETCH(int, slack);
        int tilts = 0;
        for (Extended a = start; a <= 90; a = a + step)
            ++tilts;
        const int most = model::Sweep{start, step}.MostPoints();
        QVERIFY2(most >= tilts, qPrintable(QStringLiteral("%1 < %2").arg(most).arg(tilts)));
        QVERIFY2(most <= tilts + slack, qPrintable(QStringLiteral("%1 > %2").arg(most).arg(tilts)));
    }

    // The count takes many additions at once where their rounding allows: each chunk must start
    // at the angle, and hold the tilts, that adding the step one tilt at a time gives.
    void counterFollowsTheAdditions_data()
    {
        QTest::addColumn<Extended>("start");
        QTest::addColumn<Extended>("step");
        QTest::newRow("the largest sweep") << Extended(30) << StepFor(MaxSweepPoints);
        QTest::newRow("a typed step") << Extended(30) << 6.0000003e-6L;
        QTest::newRow("ending exactly at 90") << Extended(0) << 90.0L / 65536;
        QTest::newRow("from below zero") << Extended(-10) << Extended(0.37L);
        QTest::newRow("across many binades") << Extended(1e-3L) << Extended(1e-4L);
        QTest::newRow("from just below a binade's end")
            << std::nextafter(Extended(64), Extended(0)) << Extended(1e-3L);
        QTest::newRow("a step beyond a binade") << Extended(1) << Extended(40);
        // Half a unit of the last place over whole units in [64, 128), where a unit is 2^-57:
        // each addition there is a tie, rounded to even, so the increment depends on the angle;
        // from an odd number of units the first differs from the others.
        for (const long long units : {1LL << 40, (1LL << 40) + 1})
            for (const Extended start : {Extended(64), std::nextafter(Extended(64), Extended(90))})
                QTest::newRow(qPrintable(QStringLiteral("a tie over %1 units from %2 units")
                                             .arg(units)
                                             .arg(start == 64 ? "even" : "odd")))
                    << start << std::ldexp(Extended(2 * units + 1), -58);
        QTest::newRow("a tie over a whole degree") << Extended(30) << 1 + std::ldexp(1.0L, -58);
        // One unit of the last place in [64, 128), and 0.7 of one, which rounds up to one.
        QTest::newRow("one unit a step") << 90 - 1e-14L << std::ldexp(1.0L, -57);
        QTest::newRow("below a unit a step") << 90 - 1e-15L << 0.7L * std::ldexp(1.0L, -57);
    }
    void counterFollowsTheAdditions()
    {
        QFETCH(Extended, start);
        QFETCH(Extended, step);
        constexpr int ChunkPoints = 1000;
        model::SweepCounter counter({start, step}, ChunkPoints);
        Extended angle = start;
        int tilts = 0;
        while (const std::optional<model::SweepChunk> chunk = counter.Next()) {
            QCOMPARE(chunk->firstTilt, tilts);
            QVERIFY2(SameBits(chunk->start, angle),
                     qPrintable(QStringLiteral("chunk at tilt %1").arg(tilts)));
            int inChunk = 0;
            for (; inChunk < ChunkPoints && angle <= 90; ++inChunk)
                angle = angle + step;
            QCOMPARE(chunk->tilts, inChunk);
            tilts += inChunk;
        }
        QVERIFY(!(angle <= 90));
        QCOMPARE(counter.Counted(), tilts);
        QCOMPARE(model::Sweep({start, step}).PointCount(), tilts);
    }

    // What a sweep split into chunks relies on: resumed from the angle the additions reached, it
    // makes the same tilts and points as the whole sweep.
    void sweepResumedFromACheckpointGivesTheSamePoints()
    {
        struct Sample
        {
            Extended tilt;
            model::Point point;
        };
        const model::Ladder ladder(2, 0.2L, 7);
        const model::Sweep whole{30, 0.01L};
        const int count = whole.PointCount();
        QList<Sample> samples;
        whole.Run(ladder, count, [&](Extended tilt, model::Point point) {
            samples.append({tilt, point});
        });
        QCOMPARE(samples.size(), count);
        const int checkpoint = count / 3;
        int i = checkpoint;
        bool same = true;
        model::Sweep{samples[checkpoint].tilt, whole.angleStep}.Run(
            ladder, count - checkpoint, [&](Extended tilt, model::Point point) {
                const Sample &expected = samples[i++];
                same = same && SameBits(tilt, expected.tilt) &&
                       SameBits(point.x, expected.point.x) && SameBits(point.y, expected.point.y);
            });
        QCOMPARE(i, count);
        QVERIFY(same);
    }
};

LADDER_TEST_MAIN(TestSweep)
#include "tst_sweep.moc"
