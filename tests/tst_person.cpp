// The person on the ladder: the statics of the climb and the fall of ladder and person together,
// against closed forms, a brute-force search, quadratures and an independent integration.
#include "FallEvents.h"
#include "model/RealFall.h"
#include "model/Refusal.h"

#include <QTest>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <cmath>
#include <numbers>

namespace {

using Real = long double;
constexpr Real Pi = std::numbers::pi_v<Real>;

Real Radians(Real degrees)
{
    return degrees * Pi / 180;
}

// The body's centre of mass along the ladder (in L) and its moment of inertia about the centre
// (in (m + M)·L²), from the rod's and the point's moments about the foot.
struct Body
{
    Real centre;
    Real inertia;
};
Body BodyOf(Real m, Real person, Real sigma)
{
    const Real total = m + person;
    const Real centre = (m / 2 + person * sigma) / total;
    const Real aboutFoot = (m / 3 + person * sigma * sigma) / total;
    return {centre, aboutFoot - centre * centre};
}

// The least floor friction that holds the ladder at rest: every share of the wall's friction
// f_w allowed (|f_w| ≤ μ_w·N) searched on a grid, zoomed in round the best one found. For a
// given f_w the equilibrium fixes the rest: n = 1 − f_w, N = −f, and the moment about the centre
//   a(s·n + c·f) = (1 − a)(s·f_w + c·N).
Real NeededByBruteForce(Real a, Real tilt, Real wallMu)
{
    const Real s = std::sin(tilt), c = std::cos(tilt);
    const auto need = [&](Real wallShare) -> Real {
        const Real n = 1 - wallShare;
        // a·s·n − a·c·N = (1 − a)·s·f_w + (1 − a)·c·N
        const Real N = (a * s * n - (1 - a) * s * wallShare) / c;
        if (n < 0 || N < 0 || std::fabs(wallShare) > wallMu * N)
            return INFINITY;
        return N / n;
    };
    Real from = -1, to = 1, best = INFINITY, bestAt = 0;
    for (int round = 0; round < 12; ++round) {
        constexpr int Points = 2000;
        for (int i = 0; i <= Points; ++i) {
            const Real at = from + (to - from) * i / Points;
            if (const Real value = need(at); value < best) {
                best = value;
                bestAt = at;
            }
        }
        const Real cell = (to - from) / Points;
        from = bestAt - 3 * cell;
        to = bestAt + 3 * cell;
    }
    return best;
}

// The frictionless separation: energy, θ̇²·J(θ) = 2a(cos θ₀ − cos θ) with
// J = a² + k² + (1 − 2a)·cos²θ, and the wall's force vanishing, cos θ·θ̈ = sin θ·θ̇², give
//   J(c)(3c − 2c₀) = 2(2a − 1)c²(c₀ − c),
// its first root below c₀ found by a scan and bisection.
Real SeparationCosine(const Body &body, Real c0)
{
    const Real a = body.centre, k2 = body.inertia;
    const auto cubic = [&](Real c) {
        return (a * a + k2 + (1 - 2 * a) * c * c) * (3 * c - 2 * c0) -
               2 * (2 * a - 1) * c * c * (c0 - c);
    };
    Real high = c0, low = c0;
    while (cubic(low) > 0)
        low -= c0 / 1000;
    for (int i = 0; i < 200; ++i) {
        const Real middle = (low + high) / 2;
        (cubic(middle) > 0 ? high : low) = middle;
    }
    return (low + high) / 2;
}

// ∫ dθ/θ̇ from θ₀ to the separation, θ = θ₀ + φ², cos θ₀ − cos θ = 2 sin(θ₀ + φ²/2)·sin(φ²/2).
Real SeparationTime(const Body &body, Real start, Real separation)
{
    const Real a = body.centre, k2 = body.inertia;
    const auto integrand = [&](Real phi) {
        const Real theta = start + phi * phi, c = std::cos(theta);
        const Real drop = 2 * std::sin(start + phi * phi / 2) * std::sin(phi * phi / 2);
        const Real inertia = a * a + k2 + (1 - 2 * a) * c * c;
        return 2 * phi / std::sqrt(2 * a * drop / inertia);
    };
    return boost::math::quadrature::gauss_kronrod<Real, 61>::integrate(
        integrand, 0, std::sqrt(separation - start), 15, 1e-15L);
}

FallParameters Person(Real length, Real tilt, Real m, Real person, Real sigma)
{
    FallParameters p;
    p.length = length;
    p.startTilt = tilt;
    p.ladderMass = m;
    p.personMass = person;
    p.stepDistance = sigma * length;
    return p;
}

} // namespace

class PersonTest : public QObject
{
    Q_OBJECT

private slots:
    // The floor friction needed with the person on each step: the closed form against the
    // brute-force search of the equilibrium's inequalities, and for a smooth wall the textbook
    // μ_f ≥ tan θ·(m/2 + M·s/L)/(m + M); `holds` where the floor's static μ meets it.
    void climbNeedsTheFloorFrictionOfTheEquilibrium_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("ladderMass");
        QTest::addColumn<double>("personMass");
        QTest::addColumn<double>("wallStatic");
        QTest::addColumn<double>("floorStatic");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("highest");
        QTest::newRow("smooth wall") << 20.0 << 10.0 << 80.0 << 0.0 << 0.25 << 8 << 5;
        QTest::newRow("rough wall") << 30.0 << 15.0 << 75.0 << 0.4 << 0.35 << 10 << 6;
        QTest::newRow("to the top") << 15.0 << 10.0 << 60.0 << 0.2 << 0.5 << 8 << 8;
        QTest::newRow("not even the foot") << 40.0 << 10.0 << 90.0 << 0.1 << 0.03 << 6 << -1;
        QTest::newRow("no person") << 30.0 << 10.0 << 0.0 << 0.3 << 0.3 << 5 << 5;
    }
    void climbNeedsTheFloorFrictionOfTheEquilibrium()
    {
        QFETCH(double, tilt);
        QFETCH(double, ladderMass);
        QFETCH(double, personMass);
        QFETCH(double, wallStatic);
        QFETCH(double, floorStatic);
        QFETCH(int, steps);
        QFETCH(int, highest);
        FallParameters p = Person(2.5, tilt, ladderMass, personMass, 0);
        p.wallStaticFriction = wallStatic;
        p.floorStaticFriction = floorStatic;
        const Climb climb = ClimbStatics(p, steps);
        QCOMPARE(int(climb.steps.size()), steps + 1);
        for (const ClimbStep &step : climb.steps) {
            const Real sigma = Real(step.step) / steps;
            QCOMPARE(double(step.position), double(2.5L * step.step / steps));
            const Body body = BodyOf(ladderMass, personMass, sigma);
            const Real searched = NeededByBruteForce(body.centre, Radians(tilt), wallStatic);
            QVERIFY2(std::fabs(step.needed - searched) <= 1e-12L,
                     qPrintable(QString::number(double(step.needed - searched))));
            if (wallStatic == 0) {
                const Real textbook = std::tan(Radians(tilt)) *
                                      (ladderMass / 2 + personMass * sigma) /
                                      (ladderMass + personMass);
                QVERIFY(std::fabs(step.needed - textbook) <= 1e-15L * textbook);
            }
            QCOMPARE(step.holds, searched <= floorStatic);
        }
        QCOMPARE(climb.highest, highest);
    }

    // Without friction the body leaves the wall where the cubic says, and at the time the
    // quadrature of the energy gives; with the centre of mass at L/2 at cos θ = ⅔ cos θ₀.
    void frictionlessSeparation_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("ladderMass");
        QTest::addColumn<double>("personMass");
        QTest::addColumn<double>("sigma");
        QTest::newRow("person high") << 30.0 << 10.0 << 80.0 << 0.75;
        QTest::newRow("person low") << 50.0 << 12.0 << 70.0 << 0.125;
        QTest::newRow("person at the top") << 20.0 << 10.0 << 40.0 << 1.0;
        QTest::newRow("person at the middle") << 40.0 << 10.0 << 80.0 << 0.5;
        QTest::newRow("person at the foot") << 60.0 << 5.0 << 100.0 << 0.0;
    }
    void frictionlessSeparation()
    {
        QFETCH(double, tilt);
        QFETCH(double, ladderMass);
        QFETCH(double, personMass);
        QFETCH(double, sigma);
        const Real length = 3, gravity = 9.81L;
        FallParameters p = Person(length, tilt, ladderMass, personMass, sigma);
        p.gravity = gravity;
        const FallResult fall = SimulateFall(p);
        const FallEvent *separation = FindEvent(fall, FallEventKind::Separation);
        QVERIFY(separation);
        const Body body = BodyOf(ladderMass, personMass, sigma);
        const Real c0 = std::cos(Radians(tilt));
        const Real cosine = SeparationCosine(body, c0);
        if (sigma == 0.5)
            QVERIFY(std::fabs(cosine - 2 * c0 / 3) < 1e-15L);
        const Real expected = std::acos(cosine) * 180 / Pi;
        QVERIFY2(std::fabs(separation->tilt - expected) < 1e-8L,
                 qPrintable(QString::number(double(separation->tilt - expected))));
        const Real time =
            SeparationTime(body, Radians(tilt), std::acos(cosine)) * std::sqrt(length / gravity);
        QVERIFY2(std::fabs(separation->t - time) < 1e-9L * time,
                 qPrintable(QString::number(double(separation->t / time - 1))));
        // The person's place at the separation: σ·L up the ladder from the foot.
        const Real s = std::sin(Radians(separation->tilt));
        QVERIFY(std::fabs(separation->stepX - (1 - sigma) * length * s) < 1e-9L);
        QVERIFY(std::fabs(separation->stepY - sigma * length * cosine) < 1e-9L);
    }

    // Energy, the work against friction and the impact's loss add up to the start at every
    // sample, whatever the masses and the coefficients.
    void energyAndFrictionWorkAddUpToTheStart_data()
    {
        QTest::addColumn<double>("personMass");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("floor");
        QTest::newRow("heavy, high") << 90.0 << 0.8 << 0.2 << 0.15;
        QTest::newRow("light, low") << 20.0 << 0.2 << 0.05 << 0.3;
        QTest::newRow("smooth wall") << 60.0 << 0.6 << 0.0 << 0.2;
    }
    void energyAndFrictionWorkAddUpToTheStart()
    {
        QFETCH(double, personMass);
        QFETCH(double, sigma);
        QFETCH(double, wall);
        QFETCH(double, floor);
        FallParameters p = Person(2, 50, 10, personMass, sigma);
        p.wallFriction = wall;
        p.floorFriction = floor;
        const FallResult fall = SimulateFall(p);
        QCOMPARE(fall.Events().back().kind, FallEventKind::Rest);
        for (std::size_t i = 0; i < fall.SampleCount(); ++i) {
            const FallSample row = fall.Sample(i);
            const double sum = row.energy + row.frictionWork + row.impactLoss;
            QVERIFY2(std::fabs(sum - 1) < 1e-7, qPrintable(QString::number(sum - 1)));
        }
    }

    // The fall with a person and friction against an independent integration of Newton's laws
    // (tests/person_fall_oracle.py, mpmath): the separation's time and tilt, the impact's time
    // and the top's x there, the rest's time and the top's x there, in L and √(L/g).
    void fallWithAPersonMatchesAnIndependentFall_data()
    {
        QTest::addColumn<FallParameters>("parameters");
        QTest::addColumn<QList<double>>("oracle");
        FallParameters high = Person(1, 40, 10, 80, 0.75);
        high.wallFriction = 0.1;
        high.floorFriction = 0.15;
        FallParameters low = Person(1, 55, 12, 70, 0.25);
        low.floorFriction = 0.1;
        QTest::newRow("heavy person high")
            << high
            << QList<double>{0.64791229684566624,  56.864682676418561, 1.1594062624133071,
                             0.021448831867760207, 1.1594062624133071, 0.021448831867760207};
        QTest::newRow("heavy person low")
            << low << QList<double>{0.76987789404736227,  71.519223713823519, 1.0214718331664159,
                                    0.016900434048044012, 2.6686433982629005, 0.15255914229116414};
    }
    void fallWithAPersonMatchesAnIndependentFall()
    {
        QFETCH(FallParameters, parameters);
        QFETCH(QList<double>, oracle);
        parameters.gravity = 1;
        const FallResult fall = SimulateFall(parameters);
        const FallEvent *separation = FindEvent(fall, FallEventKind::Separation);
        const FallEvent *impact = FindEvent(fall, FallEventKind::Impact);
        const FallEvent *rest = FindEvent(fall, FallEventKind::Rest);
        QVERIFY(separation && impact && rest);
        const double actual[] = {separation->t, separation->tilt, impact->t,
                                 impact->topX,  rest->t,          rest->topX};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(actual[i] - oracle[i]) <= 1e-8 * std::fabs(oracle[i]),
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(i)
                                    .arg(actual[i], 0, 'g', 17)
                                    .arg(oracle[i], 0, 'g', 17)));
    }

    // Released a hair's breadth either side of the statics limit: the static coefficients
    // decide, the kinetic ones only move it.
    void releaseAtTheStaticsLimit_data()
    {
        QTest::addColumn<double>("factor"); // the floor's static μ over the one needed
        QTest::addColumn<bool>("held");
        QTest::newRow("just above") << 1 + 1e-9 << true;
        QTest::newRow("just below") << 1 - 1e-9 << false;
    }
    void releaseAtTheStaticsLimit()
    {
        QFETCH(double, factor);
        QFETCH(bool, held);
        const Real tilt = 25, m = 10, person = 80, sigma = 0.625, wall = 0.3;
        const Body body = BodyOf(m, person, sigma);
        const Real t = std::tan(Radians(tilt));
        const Real needed = body.centre * t / (1 + (1 - body.centre) * wall * t);
        FallParameters p = Person(2, tilt, m, person, sigma);
        p.wallFriction = 0.1;
        p.wallStaticFriction = wall;
        p.floorFriction = needed / 2;
        p.floorStaticFriction = needed * factor;
        const FallResult fall = SimulateFall(p);
        QCOMPARE(fall.End() == FallEnd::HeldByFriction, held);
        QCOMPARE(fall.Events().size() == 2, held);
        // The statics say the same of the person's step (8 steps: step 5 at σ = 0.625).
        QCOMPARE(ClimbStatics(p, 8).steps[5].holds, held);
    }

    // A static coefficient below its kinetic one is refused, with both coefficients.
    void staticBelowKineticIsRefused_data()
    {
        QTest::addColumn<bool>("wall");
        QTest::newRow("wall") << true;
        QTest::newRow("floor") << false;
    }
    void staticBelowKineticIsRefused()
    {
        QFETCH(bool, wall);
        FallParameters p;
        (wall ? p.wallFriction : p.floorFriction) = 0.4L;
        (wall ? p.wallStaticFriction : p.floorStaticFriction) = 0.3L;
        try {
            SimulateFall(p);
            QFAIL("not refused");
        } catch (const model::Refused &refused) {
            QCOMPARE(refused.Reason().kind, wall ? model::RefusalKind::WallStaticBelowKinetic
                                                 : model::RefusalKind::FloorStaticBelowKinetic);
            QCOMPARE(double(refused.Reason().figure), 0.4);
            QCOMPARE(double(refused.Reason().least), 0.3);
        }
    }
};

QTEST_APPLESS_MAIN(PersonTest)
#include "tst_person.moc"
