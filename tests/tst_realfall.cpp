// The real fall against closed forms, energy balances and an independent integration: its phases,
// events, samples, slide and refused inputs.
#include "FallEvents.h"
#include "app/ModelTexts.h"
#include "model/RealFall.h"

#include <QTest>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The constants below are shared by the simulation calls and by the expected values, so changing
// one moves both sides of a comparison. The exceptions are numbers worked out beforehand: the
// listed separation tilts, which depend on the start tilt alone, and the oracle's values, which
// are given in units of L and √(L/g).
constexpr double Pi = std::numbers::pi;
constexpr double Length = 2;
constexpr double Gravity = 9.81;
// Measured along the ladder from its foot, so a step at 1.4 on a ladder of 2 leaves 0.6 above it.
// Those two parts are the half-axes of the ellipse in OffEllipse.
constexpr double Step = 1.4;

// The simulation takes and reports tilts in degrees, while the closed forms and the standard
// trigonometric functions need radians, so every tilt passes through here first.
double Radians(double degrees)
{
    return degrees * Pi / 180;
}

// One value for each formula checked on the frictionless fall. The data function crosses them with
// the start tilts, so a broken formula fails under its own name.
enum class ClosedForm
{
    SeparationTilt,
    SeparationHeight,
    TiltRateBefore,
    WallForceBefore,
    FloorForceBefore,
    StepOnEllipseBefore,
    CentreSpeedAfter,
    StepOffEllipseAfter,
    TiltRateAtImpact,
    TopSpeedAtImpact,
    EnergyConserved,
    SeparationTime,
};

// The frictionless fall from a start tilt, with the ladder, step and gravity of every case here.
struct FrictionlessFall
{
    // The initialiser fills length, start tilt in degrees, wall friction, floor friction, gravity
    // and step distance, in that order. The sample interval is left at its default.
    explicit FrictionlessFall(double startTilt)
        : start(Radians(startTilt)), result(SimulateFall({Length, startTilt, 0, 0, Gravity, Step}))
    {
    }

    // In radians, unlike the constructor's argument, because it goes straight into the cosines of
    // the closed forms.
    double start;
    FallResult result;
};

// The tilt rate on the wall, from the foot's speed u̇ = L·cos θ·θ̇.
double TiltRateOnWall(const FallSample &sample)
{
    // Holds only while the top touches the wall, where the foot is at L·sin θ. Near 90° the cosine
    // goes to zero and the quotient means nothing, so callers stop before the separation.
    return sample.footSpeed / (Length * std::cos(Radians(sample.tilt)));
}

// x²/(L − s)² + y²/s² − 1: zero on the path of a step that keeps to both contacts.
double OffEllipse(const FallSample &sample)
{
    // On both contacts the step is at x = (L − s)·sin θ and y = s·cos θ, so the squares add up to
    // 1. At 30° that is x = 0.3 and y ≈ 1.212, giving 0.25 + 0.75 − 1 = 0. Once the top leaves the
    // wall x grows faster and the result turns positive.
    return std::pow(sample.stepX / (Length - Step), 2) + std::pow(sample.stepY / Step, 2) - 1;
}

// ∫ dθ/θ̇ from the start tilt to the separation tilt, θ̇² = 3g/L·(cos θ₀ − cos θ). With
// θ = θ₀ + φ² and cos θ₀ − cos θ = 2 sin(θ₀ + φ²/2)·sin(φ²/2) the integrand is smooth.
double SeparationTimeByQuadrature(double start)
{
    // The tilt at which the wall's push reaches zero. A start of 60° gives acos(1/3), about
    // 70.53°, so the integral in φ runs from 0 to √0.184 ≈ 0.43.
    const double separation = std::acos(2 * std::cos(start) / 3);
    return boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
        [&](double phi) {
            // The general expression is 0/0 here, and this is its limit: for small φ, sin(φ²/2) is
            // about φ²/2 and the φ cancels. It is finite only for a start above 0, since an
            // upright ladder would take forever to leave.
            if (phi == 0)
                return 2 / std::sqrt(3 * Gravity / Length * std::sin(start));
            // Half of θ − θ₀. Working from it avoids subtracting two nearly equal cosines close to
            // the start, where most digits would be lost.
            const double half = phi * phi / 2;
            return 2 * phi /
                   std::sqrt(3 * Gravity / Length * 2 * std::sin(start + half) * std::sin(half));
        },
        0, std::sqrt(separation - start), 15, 1e-14);
}

// Seventeen significant digits tell any two different doubles apart, so a failure by the last bits
// still prints two different numbers.
QString Ratio(double actual, double expected)
{
    return QStringLiteral("%1 against %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17);
}

// A macro rather than a function, because QVERIFY2 returns from the function it stands in and has
// to leave the test itself. Both arguments are written out twice, so they must have no side
// effects. A NaN on either side fails, since its comparison is false.
#define COMPARE_NEAR(actual, expected, tolerance)                                                  \
    QVERIFY2(std::fabs((actual) - (expected)) <= (tolerance), qPrintable(Ratio(actual, expected)))

} // namespace

// Lets QTest::addColumn and QFETCH carry these two types through the data tables.
Q_DECLARE_METATYPE(ClosedForm)
Q_DECLARE_METATYPE(FallParameters)

class RealFallTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: a slot ending in _data fills the table, then the slot
    // without the ending runs once for each row. Renaming one of a pair without the other breaks
    // the link.
    void frictionlessClosedForms_data();
    void frictionlessClosedForms();
    void samplesAtTheIntervalAndAtEachEvent();
    void uprightIsAnEquilibrium();
    void restIffFrictionHolds_data();
    void restIffFrictionHolds();
    void energyLostEqualsFrictionWork_data();
    void energyLostEqualsFrictionWork();
    void roughWallSmoothFloorLeavesTheWall_data();
    void roughWallSmoothFloorLeavesTheWall();
    void eventsAtEveryScale_data();
    void eventsAtEveryScale();
    void slideAfterTheImpact_data();
    void slideAfterTheImpact();
    void slideMatchesAnIndependentFall_data();
    void slideMatchesAnIndependentFall();
    void samplesThinnedToTheirBound();
    void badInputs_data();
    void badInputs();
};

void RealFallTest::frictionlessClosedForms_data()
{
    QTest::addColumn<double>("startTilt");
    QTest::addColumn<ClosedForm>("form");
    // Only the separation tilt row reads this column; it is filled for the others because each row
    // must supply every column.
    QTest::addColumn<double>("listed");
    // The separation tilts as listed for the three start tilts, then the formula itself.
    const struct
    {
        double startTilt;
        double separationTilt;
    } starts[] = {{30, 54.7356103}, {60, 70.5287794}, {1, 48.1974898}};
    const struct
    {
        const char *name;
        ClosedForm form;
    } forms[] = {
        {"separation tilt", ClosedForm::SeparationTilt},
        {"top height at separation", ClosedForm::SeparationHeight},
        {"tilt rate before separation", ClosedForm::TiltRateBefore},
        {"wall force before separation", ClosedForm::WallForceBefore},
        {"floor force before separation", ClosedForm::FloorForceBefore},
        {"step on the ellipse before separation", ClosedForm::StepOnEllipseBefore},
        {"centre's horizontal speed after separation", ClosedForm::CentreSpeedAfter},
        {"step off the ellipse after separation", ClosedForm::StepOffEllipseAfter},
        {"tilt rate at impact", ClosedForm::TiltRateAtImpact},
        {"top speed at impact", ClosedForm::TopSpeedAtImpact},
        {"energy conserved", ClosedForm::EnergyConserved},
        {"time to separation", ClosedForm::SeparationTime},
    };
    // Three start tilts by twelve forms make 36 rows, and each row runs its own simulation.
    for (const auto &start : starts)
        for (const auto &form : forms)
            QTest::addRow("%s, %g degrees", form.name, start.startTilt)
                << start.startTilt << form.form << start.separationTilt;
}

void RealFallTest::frictionlessClosedForms()
{
    QFETCH(double, startTilt);
    QFETCH(ClosedForm, form);
    QFETCH(double, listed);
    const FrictionlessFall fall(startTilt);
    const FallResult &result = fall.result;
    const double c0 = std::cos(fall.start);
    const FallEvent *separation = FindEvent(result, FallEventKind::Separation);
    const FallEvent *impact = FindEvent(result, FallEventKind::Impact);
    // The checks below dereference both pointers, so this has to come first. A missing event ends
    // the row here.
    QVERIFY(separation && impact);
    // With no friction on the floor nothing stops the ladder after it lands, so the record ends at
    // the impact and has no rest event.
    QCOMPARE(result.End(), FallEnd::SlidingOn);
    QCOMPARE(result.Events().back().kind, FallEventKind::Impact);
    // Makes sure that both phases have enough samples for the loops below to test something; over
    // an empty range they would pass without a single comparison.
    QVERIFY(separation->sample > 10 && impact->sample > separation->sample + 10);
    const FallSample atImpact = result.Sample(impact->sample);

    switch (form) {
    case ClosedForm::SeparationTilt:
        // The exact formula gets the tight tolerance. The listed values have seven decimals, so
        // they can be off by 5e-8 from rounding alone, and 6e-8 just admits that.
        COMPARE_NEAR(separation->tilt, std::acos(2 * c0 / 3) * 180 / Pi, 1e-8);
        COMPARE_NEAR(separation->tilt, listed, 6e-8);
        break;
    case ClosedForm::SeparationHeight:
        // The top is at L·cos θ and cos θ = ⅔·cos θ₀ at the separation. From 60° that is 2 · 2 ·
        // 0.5 / 3, about 0.667, two thirds of the starting height.
        COMPARE_NEAR(separation->topY, 2 * Length * c0 / 3, 1e-9);
        break;
    case ClosedForm::TiltRateBefore:
        // The separation's own sample is left out, so the tilt rate is taken only where the top is
        // on the wall.
        for (std::size_t i = 1; i < separation->sample; ++i) {
            const FallSample sample = result.Sample(i);
            COMPARE_NEAR(std::pow(TiltRateOnWall(sample), 2),
                         3 * Gravity / Length * (c0 - std::cos(Radians(sample.tilt))), 1e-8);
        }
        break;
    case ClosedForm::WallForceBefore:
        for (std::size_t i = 0; i <= separation->sample; ++i) {
            const FallSample sample = result.Sample(i);
            const double tilt = Radians(sample.tilt);
            // Forces are in units of the ladder's weight. The bracket falls to zero at cos θ =
            // ⅔·cos θ₀, which is what defines the separation, so the loop can include that sample.
            COMPARE_NEAR(sample.wallForce, 0.75 * std::sin(tilt) * (3 * std::cos(tilt) - 2 * c0),
                         1e-9);
        }
        break;
    case ClosedForm::FloorForceBefore:
        for (std::size_t i = 0; i <= separation->sample; ++i) {
            const FallSample sample = result.Sample(i);
            const double c = std::cos(Radians(sample.tilt));
            COMPARE_NEAR(sample.floorForce, (1 + 9 * c * c - 6 * c * c0) / 4, 1e-9);
        }
        // At the separation 3·cos θ = 2·cos θ₀, so 9c² and 6c·c₀ are both 4c₀² and cancel. A
        // quarter of the weight is left whatever the start tilt.
        COMPARE_NEAR(result.Sample(separation->sample).floorForce, 0.25, 1e-9);
        break;
    case ClosedForm::StepOnEllipseBefore:
        for (std::size_t i = 0; i <= separation->sample; ++i)
            COMPARE_NEAR(OffEllipse(result.Sample(i)), 0, 1e-9);
        break;
    case ClosedForm::CentreSpeedAfter: {
        // After separation the centre's x is linear in t, so a difference quotient is exact.
        const double speed = std::sqrt(Gravity * Length) * std::pow(c0, 1.5) / 3;
        for (std::size_t i = separation->sample + 1; i < impact->sample; ++i) {
            const FallSample a = result.Sample(i - 1), b = result.Sample(i);
            // The centre is the mean of foot and top, hence the half. Dividing by a short time
            // step magnifies rounding in the positions, so neighbours are held to 1e-6 only, and
            // the quotient over the whole flight below to 1e-9.
            const double quotient = ((b.footX + b.topX) - (a.footX + a.topX)) / 2 / (b.t - a.t);
            COMPARE_NEAR(quotient, speed, 1e-6);
        }
        const FallSample after = result.Sample(separation->sample + 1);
        COMPARE_NEAR(((atImpact.footX + atImpact.topX) - (after.footX + after.topX)) / 2 /
                         (atImpact.t - after.t),
                     speed, 1e-9);
        // A frictionless floor leaves the slide as it is: the ladder slides on at that speed.
        COMPARE_NEAR(result.SlideSpeed(), speed, 1e-9);
        break;
    }
    case ClosedForm::StepOffEllipseAfter:
        // Halfway through the flight the step must be clearly off the curve, and further off at
        // the impact. The lower limits are far above the 1e-9 allowed on the wall, so the two
        // phases can't be mistaken for each other.
        QVERIFY(OffEllipse(result.Sample((separation->sample + impact->sample) / 2)) > 1e-4);
        QVERIFY(OffEllipse(atImpact) > 1e-3);
        break;
    case ClosedForm::TiltRateAtImpact: {
        // Flat, the top moves down at L·θ̇ and along the floor with the foot.
        const double tiltRate2 =
            (std::pow(atImpact.topSpeed, 2) - std::pow(atImpact.footSpeed, 2)) / (Length * Length);
        COMPARE_NEAR(tiltRate2, 3 * Gravity / Length * (c0 - std::pow(c0, 3) / 9), 1e-8);
        // Exact values, not near ones: the impact's sample must be put on the floor and not left
        // at wherever the event search stopped.
        QCOMPARE(atImpact.tilt, 90.0);
        QCOMPARE(atImpact.topY, 0.0);
        break;
    }
    case ClosedForm::TopSpeedAtImpact:
        // The sum of (L·θ̇)² = 3gL·(c₀ − c₀³/9) and the foot's squared speed gL·c₀³/9. From 60° it
        // is 19.62 · (1.5 − 0.0278), about 28.9, or a speed of 5.4 m/s.
        COMPARE_NEAR(std::pow(impact->topSpeed, 2),
                     Gravity * Length * (3 * c0 - 2 * std::pow(c0, 3) / 9), 1e-8);
        QCOMPARE(impact->topSpeed, atImpact.topSpeed);
        break;
    case ClosedForm::EnergyConserved:
        // The energy is a fraction of the energy at the start. The last sample is the impact's,
        // and it must still be 1: it holds the state on arrival, before the strike takes anything.
        for (std::size_t i = 0; i < result.SampleCount(); ++i) {
            COMPARE_NEAR(result.Sample(i).energy, 1, 1e-8);
            QCOMPARE(result.Sample(i).frictionWork, 0.0);
        }
        break;
    case ClosedForm::SeparationTime:
        COMPARE_NEAR(separation->t, SeparationTimeByQuadrature(fall.start), 1e-9);
        break;
    }
}

void RealFallTest::samplesAtTheIntervalAndAtEachEvent()
{
    FallParameters parameters;
    // The only parameter changed; the others keep their defaults, and the three events expected
    // below depend on those.
    parameters.sampleInterval = 0.004;
    const FallResult result = SimulateFall(parameters);
    const auto &events = result.Events();
    QCOMPARE(events.size(), std::size_t(3));
    QCOMPARE(events[0].kind, FallEventKind::Start);
    QCOMPARE(events[1].kind, FallEventKind::Separation);
    QCOMPARE(events[2].kind, FallEventKind::Impact);
    QCOMPARE(events[2].sample, result.SampleCount() - 1);
    // Between the events, every multiple of the interval and nothing else.
    std::size_t regular = 0;
    // Walks samples and events together. An event's sample is matched with the event and skipped,
    // so it doesn't count as a regular one and may lie at any time between two multiples.
    for (std::size_t i = 0, next = 0; i < result.SampleCount(); ++i) {
        const FallSample sample = result.Sample(i);
        if (next < events.size() && events[next].sample == i) {
            QCOMPARE(sample.t, events[next].t);
            QCOMPARE(sample.tilt, events[next].tilt);
            QCOMPARE(sample.topX, events[next].topX);
            QCOMPARE(sample.topY, events[next].topY);
            ++next;
            continue;
        }
        ++regular;
        // Regular samples are numbered from 1, as time 0 belongs to the start event. The third one
        // must be at 0.012, and the tolerance leaves no room for an error that builds up over the
        // fall.
        COMPARE_NEAR(sample.t, regular * 0.004, 1e-15);
        // Relies on the start event being sample 0: the first regular sample then has a
        // predecessor, and the unsigned i − 1 doesn't wrap round.
        QVERIFY(sample.t > result.Sample(i - 1).t);
    }
    // Catches samples missing at the end, which the loop can't see. An impact at 0.7625 s, for
    // example, would need floor(190.6) = 190 regular samples.
    QCOMPARE(regular, std::size_t(std::floor(events[2].t / 0.004)));
}

void RealFallTest::uprightIsAnEquilibrium()
{
    // At tilt 0 the weight acts straight through the foot, so nothing turns the ladder. The result
    // is its own ending, distinct from being held by friction, and start and rest both come at
    // time 0.
    const FallResult result = SimulateFall({Length, 0, 0.5, 0.5, Gravity, Step});
    QCOMPARE(result.End(), FallEnd::Upright);
    QCOMPARE(result.Events().size(), std::size_t(2));
    QCOMPARE(result.Events()[0].kind, FallEventKind::Start);
    QCOMPARE(result.Events()[1].kind, FallEventKind::Rest);
    QCOMPARE(result.Events()[1].t, 0.0);
    const FallSample sample = result.Sample(result.SampleCount() - 1);
    QCOMPARE(sample.topY, Length);
    QCOMPARE(sample.stepY, Step);
    QCOMPARE(sample.wallForce, 0.0);
    // Without a push on the wall the floor carries the whole weight, which is 1 in the units of
    // the forces.
    QCOMPARE(sample.floorForce, 1.0);
    QCOMPARE(sample.energy, 1.0);
}

void RealFallTest::restIffFrictionHolds_data()
{
    QTest::addColumn<double>("wallFriction");
    QTest::addColumn<double>("floorFriction");
    QTest::addColumn<double>("boundTilt");
    // Whether the bound is exact as a number typed in, where friction holds as well.
    QTest::addColumn<bool>("exactBound");
    // Just inside the bound friction holds; just outside the ladder falls.
    for (double mu : {0.1, 0.3, 0.8}) {
        // The moments about the foot give tan θ = 2μ when the wall is smooth. For μ = 0.3 that is
        // atan 0.6, about 30.96°.
        QTest::addRow("smooth wall, floor %g", mu)
            << 0.0 << mu << std::atan(2 * mu) * 180 / Pi << false;
        // With equal friction on both contacts at their limits the moments give tan θ = 2μ/(1 −
        // μ²), which is the tangent of twice atan μ. For μ = 0.3 the bound rises to about 33.40°.
        QTest::addRow("both %g", mu) << mu << mu << 2 * std::atan(mu) * 180 / Pi << false;
    }
    // tan 45° = 2 · 0.5: the critical tilt a class works out by hand.
    QTest::addRow("smooth wall, floor 0.5") << 0.0 << 0.5 << 45.0 << true;
}

void RealFallTest::restIffFrictionHolds()
{
    QFETCH(double, wallFriction);
    QFETCH(double, floorFriction);
    QFETCH(double, boundTilt);
    QFETCH(bool, exactBound);
    for (double offset : {-1e-6, 0.0, 1e-6}) {
        // A bound that came out of atan is rounded and may lie on either side of the true one, so
        // the outcome exactly there isn't fixed. Only the row with 45 and 0.5, both exact as
        // doubles, is tested on the bound.
        if (offset == 0 && !exactBound)
            continue;
        const FallResult result =
            SimulateFall({Length, boundTilt + offset, wallFriction, floorFriction, Gravity, Step});
        if (offset <= 0) {
            QCOMPARE(result.End(), FallEnd::HeldByFriction);
            // A held ladder has just the start and the rest, so sample 0 already shows the forces
            // in balance.
            QCOMPARE(result.SampleCount(), std::size_t(2));
            QCOMPARE(result.Events()[1].kind, FallEventKind::Rest);
            // Statics: the floor's friction balances the wall's push, the wall's friction what
            // the floor does not carry of the weight, both within their cones, and the moments
            // about the foot cancel.
            const FallSample sample = result.Sample(0);
            const double tilt = Radians(sample.tilt);
            // The vertical forces add up to the weight, so whatever the floor doesn't carry is the
            // wall's friction. On a smooth wall the two checks on it leave only zero, and the
            // floor must carry exactly 1.
            const double wallFrictionForce = 1 - sample.floorForce;
            QVERIFY(sample.wallForce > 0);
            // At the bound the friction is used up fully, so both sides are equal but for
            // rounding; the factor 1 + 1e-12 admits that and no real slip.
            QVERIFY(sample.wallForce <= floorFriction * sample.floorForce * (1 + 1e-12));
            QVERIFY(wallFrictionForce >= 0);
            QVERIFY(wallFrictionForce <= wallFriction * sample.wallForce * (1 + 1e-12));
            // The weight acts at half the length with arm sin θ / 2. The wall's push has arm cos θ
            // and its friction sin θ, with the length divided out of every term.
            COMPARE_NEAR(std::sin(tilt) / 2,
                         sample.wallForce * std::cos(tilt) + wallFrictionForce * std::sin(tilt),
                         1e-12);
            // The samples' frictions are those forces, signed: the floor's towards the wall,
            // the wall's upwards.
            QCOMPARE(sample.floorFriction, -sample.wallForce);
            COMPARE_NEAR(sample.wallFriction, wallFrictionForce, 1e-15);
        } else {
            // Every row has friction on the floor, so a ladder that falls must come to rest in the
            // end, either after a slide or where it lands.
            QVERIFY(result.End() == FallEnd::SlidToRest || result.End() == FallEnd::Flat);
            // An excess of a millionth of a degree gives a tiny acceleration at first. The fall
            // must still get under way and not be taken for rest.
            QVERIFY(result.Events()[1].kind != FallEventKind::Rest);
            QVERIFY(FindEvent(result, FallEventKind::Impact));
            QCOMPARE(result.Events().back().kind, FallEventKind::Rest);
            QVERIFY(result.Events().back().t > 0);
        }
    }
}

void RealFallTest::energyLostEqualsFrictionWork_data()
{
    QTest::addColumn<double>("startTilt");
    QTest::addColumn<double>("wallFriction");
    QTest::addColumn<double>("floorFriction");
    QTest::newRow("rough floor") << 45.0 << 0.0 << 0.3;
    QTest::newRow("rough wall") << 30.0 << 0.6 << 0.0;
    QTest::newRow("both rough") << 60.0 << 0.3 << 0.3;
    QTest::newRow("both rough, steep") << 20.0 << 0.1 << 0.15;
}

void RealFallTest::energyLostEqualsFrictionWork()
{
    QFETCH(double, startTilt);
    QFETCH(double, wallFriction);
    QFETCH(double, floorFriction);
    const FallResult result =
        SimulateFall({Length, startTilt, wallFriction, floorFriction, Gravity, Step});
    // All three endings are allowed because the rows differ: with a smooth floor the ladder slides
    // on, with a rough one it stops.
    QVERIFY(result.End() == FallEnd::SlidToRest || result.End() == FallEnd::Flat ||
            result.End() == FallEnd::SlidingOn);
    // Starting from zero also makes the first sample's work prove itself not negative. From there
    // on it may stay level but not fall, since friction can't give energy back.
    double work = 0;
    for (std::size_t i = 0; i < result.SampleCount(); ++i) {
        const FallSample sample = result.Sample(i);
        // The impact's loss is there from the strike on.
        COMPARE_NEAR(sample.energy + sample.frictionWork + sample.impactLoss, 1, 1e-8);
        QVERIFY(sample.frictionWork >= work);
        work = sample.frictionWork;
    }
    // Keeps the row from passing with friction that is never counted: more than a hundredth of the
    // starting energy has to go into it.
    QVERIFY(work > 0.01);
}

void RealFallTest::roughWallSmoothFloorLeavesTheWall_data()
{
    QTest::addColumn<double>("startTilt");
    QTest::addColumn<double>("wallFriction");
    // Includes a nearly upright start and a wall friction of 10, where a ladder sticking to the
    // wall would be likeliest if the contact were handled wrongly.
    for (double tilt : {0.5, 30.0, 80.0})
        for (double mu : {0.2, 1.0, 10.0})
            QTest::addRow("%g degrees, wall %g", tilt, mu) << tilt << mu;
}

void RealFallTest::roughWallSmoothFloorLeavesTheWall()
{
    QFETCH(double, startTilt);
    QFETCH(double, wallFriction);
    // The floor friction is zero, so the wall's push is the only horizontal force and can only
    // speed the centre outwards. A top still on the wall at 90° would need the centre's horizontal
    // speed to be zero there, so it has to leave earlier, however rough the wall.
    const FallResult result = SimulateFall({Length, startTilt, wallFriction, 0, Gravity, Step});
    QCOMPARE(result.End(), FallEnd::SlidingOn);
    QVERIFY(!FindEvent(result, FallEventKind::Rest));
    const FallEvent *separation = FindEvent(result, FallEventKind::Separation);
    QVERIFY(separation);
    // The margin tells a real separation from one reported only as the ladder lands.
    QVERIFY(separation->tilt < 90 - 1e-6);
    QVERIFY(separation->t > 0);
}

void RealFallTest::eventsAtEveryScale_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("gravity");
    QTest::addColumn<double>("startTilt");
    // √(L/g) from 1e-13 s to 1e9 s, √(L·g) from 1e-4 to 1e13 m/s.
    for (double length : {1e-9, 1.0, 1e9})
        for (double gravity : {1e-9, 9.81, 1e9, 1e15, 1e17})
            for (double startTilt : {30.0, 75.0})
                QTest::addRow("L %g, g %g, %g degrees", length, gravity, startTilt)
                    << length << gravity << startTilt;
}

// The frictionless fall at any scale: the separation where cos θ = ⅔ cos θ₀, at the time of the
// quadrature in the fall's own time √(L/g); the impact at 90° with the top on the floor; never a
// contact that pulls.
void RealFallTest::eventsAtEveryScale()
{
    QFETCH(double, length);
    QFETCH(double, gravity);
    QFETCH(double, startTilt);
    const double timeScale = std::sqrt(length / gravity);
    FallParameters parameters{length, startTilt, 0, 0, gravity, length / 2};
    // Tied to the fall's own time, so the sampling is as fine, relative to the fall, on the
    // smallest scale as on the largest. A fixed interval would give no regular samples at one end
    // and far too many at the other.
    parameters.sampleInterval = timeScale / 100;
    const FallResult result = SimulateFall(parameters);
    const FallEvent *separation = FindEvent(result, FallEventKind::Separation);
    const FallEvent *impact = FindEvent(result, FallEventKind::Impact);
    QVERIFY(separation && impact);
    const double start = Radians(startTilt);
    COMPARE_NEAR(separation->tilt, std::acos(2 * std::cos(start) / 3) * 180 / Pi, 1e-9);
    // The quadrature is written for the ladder of the other cases: its time in √(L/g).
    COMPARE_NEAR(separation->t / timeScale,
                 SeparationTimeByQuadrature(start) / std::sqrt(Length / Gravity), 1e-9);
    // Exact zeros: at the separation the top is put on the wall and its push is set to nothing,
    // with no rounding left over. At lengths of 1e9 a small relative error would be large in
    // metres.
    QCOMPARE(separation->topX, 0.0);
    QCOMPARE(impact->tilt, 90.0);
    QCOMPARE(impact->topY, 0.0);
    QCOMPARE(result.Sample(separation->sample).wallForce, 0.0);
    for (std::size_t i = 0; i < result.SampleCount(); ++i) {
        const FallSample sample = result.Sample(i);
        QVERIFY2(sample.wallForce >= 0 && sample.floorForce >= 0,
                 qPrintable(QStringLiteral("at %1 s").arg(sample.t)));
    }
}

void RealFallTest::slideAfterTheImpact_data()
{
    QTest::addColumn<double>("startTilt");
    QTest::addColumn<double>("floorFriction");
    QTest::addColumn<bool>("slides"); // after the strike, or stopped by its friction
    QTest::newRow("30 degrees, floor 0.01") << 30.0 << 0.01 << true;
    QTest::newRow("30 degrees, floor 0.1") << 30.0 << 0.1 << true;
    QTest::newRow("30 degrees, floor 0.28") << 30.0 << 0.28 << false;
    QTest::newRow("60 degrees, floor 0.05") << 60.0 << 0.05 << true;
    QTest::newRow("60 degrees, floor 0.4") << 60.0 << 0.4 << false;
    QTest::newRow("80 degrees, floor 0.05") << 80.0 << 0.05 << true;
    QTest::newRow("5 degrees, floor 0.04") << 5.0 << 0.04 << true;
}

// From the velocities at the strike (the foot's u̇ and the tilt rate θ̇, which the top's speed
// √(u̇² + (Lθ̇)²) gives flat): the floor's impulses ⅓ and ⅙ of m·L·θ̇ stop the turning and the
// fall, their friction takes μ·½L·θ̇ of the speed, and the rest v slides v²/(2μg) in v/(μg).
void RealFallTest::slideAfterTheImpact()
{
    QFETCH(double, startTilt);
    QFETCH(double, floorFriction);
    QFETCH(bool, slides);
    const FallResult result = SimulateFall({Length, startTilt, 0, floorFriction, Gravity, Step});
    const auto &events = result.Events();
    // Has to precede the indexing from the end below, which needs at least two events.
    QVERIFY(events.size() >= 3);
    const FallEvent &impact = events.end()[-2], &rest = events.back();
    QCOMPARE(impact.kind, FallEventKind::Impact);
    QCOMPARE(rest.kind, FallEventKind::Rest);
    const FallSample strike = result.Sample(impact.sample);
    QCOMPARE(strike.tilt, 90.0);
    const double footSpeed = strike.footSpeed;
    // The strike's sample holds the speeds before the impulses act, so the turning speed can be
    // recovered from it. Afterwards the turning is gone.
    const double tiltRate =
        std::sqrt(std::pow(strike.topSpeed, 2) - footSpeed * footSpeed) / Length;
    // With a foot speed of 1.2 m/s, a tilt rate of 5 and μ = 0.1 the strike takes 0.1 · 2 · 5 / 2
    // = 0.5 and leaves 0.7 m/s. Friction can stop the foot but not send it back, hence the lower
    // limit of zero.
    const double slide = std::max(0.0, footSpeed - floorFriction * Length * tiltRate / 2);
    // Checks the row itself: if the strike's speeds no longer give the case its column names, this
    // fails before the ending is compared.
    QCOMPARE(slide > 0, slides);
    QCOMPARE(result.End(), slides ? FallEnd::SlidToRest : FallEnd::Flat);
    COMPARE_NEAR(result.SlideSpeed(), slide, 1e-12);
    const double deceleration = floorFriction * Gravity;
    // At 0.7 m/s and μ = 0.1 the slide lasts 0.7 / 0.981, about 0.71 s, over 0.25 m. The time's
    // tolerance grows with the time of rest, because the difference of two later times carries
    // more rounding.
    COMPARE_NEAR(rest.t - impact.t, slide / deceleration, 1e-12 * (1 + rest.t));
    COMPARE_NEAR(rest.topX - impact.topX, slide * slide / (2 * deceleration), 1e-12);
    QCOMPARE(rest.tilt, 90.0);
    QCOMPARE(rest.topY, 0.0);
    QCOMPARE(rest.topSpeed, 0.0);
    // The energy: what the strike took, ½(u̇² − v²) + (Lθ̇)²/6 a unit of mass, then the slide's
    // friction; at rest nothing is left.
    const double startEnergy = Gravity * Length * std::cos(Radians(startTilt)) / 2;
    const FallSample atRest = result.Sample(rest.sample);
    COMPARE_NEAR(atRest.impactLoss * startEnergy,
                 (footSpeed * footSpeed - slide * slide) / 2 + std::pow(Length * tiltRate, 2) / 6,
                 1e-9 * startEnergy);
    QCOMPARE(atRest.energy, 0.0);
    COMPARE_NEAR(atRest.frictionWork + atRest.impactLoss, 1, 1e-8);
    // Sliding, the floor carries the weight and its friction holds the slide back.
    for (std::size_t i = impact.sample + 1; i < rest.sample; ++i) {
        const FallSample sample = result.Sample(i);
        QCOMPARE(sample.floorForce, 1.0);
        QCOMPARE(sample.floorFriction, -floorFriction);
        QCOMPARE(sample.topY, 0.0);
        // Constant friction slows the foot evenly, so each sample between the strike and the rest
        // must lie on one straight line in time.
        COMPARE_NEAR(sample.footSpeed, slide - deceleration * (sample.t - impact.t), 1e-12);
    }
}

void RealFallTest::slideMatchesAnIndependentFall_data()
{
    QTest::addColumn<double>("startTilt");
    QTest::addColumn<double>("wallFriction");
    QTest::addColumn<double>("floorFriction");
    // Lengths in L, times in √(L/g): the separation's time and tilt, the impact's time and the
    // top's x there, the rest's time and the top's x there. Worked out by
    // tests/real_fall_oracle.py from Newton's laws solved as a linear system at each instant.
    QTest::addColumn<QList<double>>("oracle");
    // The floor's friction delays the separation: it comes at 57.10° here, against 54.74° from the
    // same tilt without friction.
    QTest::newRow("30 degrees, floor 0.1")
        << 30.0 << 0.0 << 0.1
        << QList<double>{1.2153834635736603,   57.100030394087193, 1.6915456072860794,
                         0.036373898470742358, 3.331083810414927,  0.17077817444669087};
    QTest::newRow("60 degrees, wall 0.2, floor 0.05")
        << 60.0 << 0.2 << 0.05
        << QList<double>{0.58733408198643884, 71.419008110237064, 0.92992508529405646,
                         0.01184098114951169, 2.5063563051176346, 0.073969365920373053};
    QTest::newRow("45 degrees, wall 0.3, floor 0.2")
        << 45.0 << 0.3 << 0.2
        << QList<double>{1.0731511471423469,   66.522495267468829, 1.4537601956119136,
                         0.017801667032966218, 1.5177124868984662, 0.018210656589046225};
}

void RealFallTest::slideMatchesAnIndependentFall()
{
    QFETCH(double, startTilt);
    QFETCH(double, wallFriction);
    QFETCH(double, floorFriction);
    QFETCH(QList<double>, oracle);
    const FallResult result =
        SimulateFall({Length, startTilt, wallFriction, floorFriction, Gravity, Step});
    const auto &events = result.Events();
    // Start, separation, impact and rest, in that order; the indices below depend on it.
    QCOMPARE(events.size(), std::size_t(4));
    QCOMPARE(result.End(), FallEnd::SlidToRest);
    const double timeScale = std::sqrt(Length / Gravity);
    // The oracle's times are scaled by √(2/9.81), about 0.4515 s, so 1.2154 becomes about 0.549 s.
    // Its lengths are scaled by L, and its tilt is compared in degrees as it stands.
    COMPARE_NEAR(events[1].t, oracle[0] * timeScale, 1e-8);
    COMPARE_NEAR(events[1].tilt, oracle[1], 1e-7);
    COMPARE_NEAR(events[2].t, oracle[2] * timeScale, 1e-8);
    COMPARE_NEAR(events[2].topX, oracle[3] * Length, 1e-8);
    COMPARE_NEAR(events[3].t, oracle[4] * timeScale, 1e-8);
    COMPARE_NEAR(events[3].topX, oracle[5] * Length, 1e-8);
}

// A ladder of ten kilometres sampled every ten microseconds: eleven million samples thinned to
// their bound of 2¹⁸, at a power-of-two multiple of the interval, every event with its own row.
void RealFallTest::samplesThinnedToTheirBound()
{
    FallParameters parameters;
    parameters.length = 1e4;
    // The same 0.7 of the length as in the other cases.
    parameters.stepDistance = 7e3;
    parameters.sampleInterval = 1e-5;
    const FallResult result = SimulateFall(parameters);
    // Thinned when full, the samples fill between half their bound and all of it.
    QVERIFY(result.SampleCount() <= 1 << 18);
    // Together with the line above: more than 131072 and at most 262144 samples. Fewer would mean
    // that it was thinned once too often, losing detail that would have fitted.
    QVERIFY(result.SampleCount() > 1 << 17);
    // The interval the result reports after thinning, not the one asked for. The regular samples
    // below are measured against it.
    const double interval = result.SampleInterval();
    // Rounds the exponent and rebuilds the interval from it. A multiple of 64 gives exponent 6 and
    // comes back unchanged; a multiple of 50 gives 5.64, is rebuilt as 64 and fails.
    QCOMPARE(std::exp2(std::round(std::log2(interval / 1e-5))) * 1e-5, interval);
    QVERIFY(interval > 1e-5);
    const auto &events = result.Events();
    QCOMPARE(events.size(), std::size_t(3));
    const double separation = std::acos(2 * std::cos(Radians(30)) / 3) * 180 / Pi;
    COMPARE_NEAR(events[1].tilt, separation, 1e-8);
    std::size_t next = 0;
    double previous = -1;
    for (std::size_t i = 0; i < result.SampleCount(); ++i) {
        const FallSample sample = result.Sample(i);
        // Equal times are allowed, because an event may fall on the time of a regular sample next
        // to it.
        QVERIFY(sample.t >= previous);
        previous = sample.t;
        if (next < events.size() && events[next].sample == i) {
            QCOMPARE(sample.t, events[next].t);
            QCOMPARE(sample.tilt, events[next].tilt);
            ++next;
            continue;
        }
        // A regular sample's time divided by the interval must be a whole number. Thinning that
        // dropped the wrong alternate samples would leave halves here.
        const double ticks = sample.t / interval;
        COMPARE_NEAR(ticks, std::round(ticks), 1e-6);
    }
    // The loop moves on only when it meets an event's sample, so an event whose row was lost in
    // thinning leaves this count short.
    QCOMPARE(next, events.size());
}

void RealFallTest::badInputs_data()
{
    QTest::addColumn<FallParameters>("parameters");
    QTest::addColumn<QString>("message");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Changes one member of otherwise default parameters, so the refusal can come only from that
    // member.
    const auto with = [](auto member, Extended value) {
        FallParameters parameters;
        parameters.*member = value;
        return parameters;
    };
    using P = FallParameters;
    const struct
    {
        const char *name;
        // A pointer to member lets one table cover all the parameters. The values are Extended
        // because some of the rows need numbers outside the range of double.
        Extended P::*member;
        Extended value;
        const char *message;
    } rows[] = {
        {"zero length", &P::length, 0, "Длина лестницы должна быть больше 0"},
        {"negative length", &P::length, -2, "Длина лестницы должна быть больше 0"},
        {"infinite length", &P::length, inf, "Длина лестницы должна быть конечным числом"},
        {"tilt 90", &P::startTilt, 90,
         "Начальный наклон должен быть не меньше 0 и меньше 90 градусов"},
        {"tilt above 90", &P::startTilt, 120,
         "Начальный наклон должен быть не меньше 0 и меньше 90 градусов"},
        {"negative tilt", &P::startTilt, -1,
         "Начальный наклон должен быть не меньше 0 и меньше 90 градусов"},
        {"tilt not a number", &P::startTilt, nan, "Начальный наклон должен быть конечным числом"},
        {"negative wall friction", &P::wallFriction, -0.1,
         "Коэффициент трения о стену не может быть отрицательным"},
        {"wall friction not a number", &P::wallFriction, nan,
         "Коэффициент трения о стену должен быть конечным числом"},
        {"negative floor friction", &P::floorFriction, -0.1,
         "Коэффициент трения о пол не может быть отрицательным"},
        {"infinite floor friction", &P::floorFriction, inf,
         "Коэффициент трения о пол должен быть конечным числом"},
        {"zero gravity", &P::gravity, 0, "Ускорение свободного падения должно быть больше 0"},
        {"negative gravity", &P::gravity, -9.81,
         "Ускорение свободного падения должно быть больше 0"},
        {"gravity not a number", &P::gravity, nan,
         "Ускорение свободного падения должно быть конечным числом"},
        {"step not a number", &P::stepDistance, nan,
         "Расстояние ступеньки от низа лестницы должно быть конечным числом"},
        {"zero interval", &P::sampleInterval, 0, "Интервал отсчётов должен быть больше 0"},
        {"interval beyond double", &P::sampleInterval, 1e400L,
         "Интервал отсчётов должен быть конечным числом"},
        {"length too small for the time scale", &P::length, 1e-250L,
         "Длина и ускорение свободного падения дают слишком быстрое или медленное падение: "
         "√(L/g) и √(L·g) должны лежать между 1E-100 и 1E100"},
    };
    // The rows keep the messages as UTF-8 bytes, and they become QString only here.
    for (const auto &row : rows)
        QTest::newRow(row.name) << with(row.member, row.value) << QString::fromUtf8(row.message);
}

void RealFallTest::badInputs()
{
    QFETCH(FallParameters, parameters);
    QFETCH(QString, message);
    try {
        SimulateFall(parameters);
        // Reached only if nothing was thrown. QFAIL records the failure and returns without
        // throwing, so the handler below doesn't catch it.
        QFAIL("no error");
    } catch (const model::Refused &refused) {
        // Compares the text shown to the user and not just the fact of a refusal, so a value
        // refused for the wrong reason fails. A NaN tilt, for example, must be reported as not
        // finite and not as out of range.
        QCOMPARE(ModelTexts::Refusal(refused.Reason()), message);
    }
}

// No application object is created: these tests only compute and need neither an event loop nor a
// window.
QTEST_APPLESS_MAIN(RealFallTest)
#include "tst_realfall.moc"
