// The real fall's result (its rows from the kept states) and the checks of its parameters.
#include "model/RealFall.h"

#include "model/FallRun.h"
#include "model/Refusal.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using model::RefusalKind;
using model::Refused;

// Checks a fall's parameters, runs the simulation and turns its kept states into rows, beside two
// questions of statics that need no simulation. The states hold lengths in ladder lengths and
// times in √(L/g); Sample scales them back to the caller's units. SimulateFall validates first,
// then builds the FallResult that fixes those scales, then hands it to FallRun. Events copy the
// latest state's row and keep an index into the states, which thinning must keep in step.
constexpr Extended Pi = std::numbers::pi_v<Extended>;
// The time scale and the speed scale must leave room for the output in double.
constexpr Extended MinScale = 1e-100L;
constexpr Extended MaxScale = 1e100L;
// In √(L/g): a finer interval is doubled until it is not. A fall takes a few √(L/g), which
// this fills with millions of samples already, which would only be thinned again.
constexpr Extended MinInterval = 0x1p-20L;

// Coarsens by whole doublings, so samples still fall on multiples of the requested interval: 1e-7
// becomes 1.6e-6 after four doublings, the first value not below 2^-20 (about 9.5e-7). The
// interval must be positive, since zero would never leave the loop.
Extended StartInterval(const FallParameters &p, Extended timeScale)
{
    Extended interval = p.sampleInterval / timeScale;
    while (interval < MinInterval)
        interval *= 2;
    return interval;
}

void Require(bool condition, RefusalKind kind)
{
    if (!condition)
        throw Refused({kind});
}

// A finite Extended can still exceed double's range, and the rows are in double. NaN and the
// infinities fail too.
bool FitsDouble(Extended value)
{
    return std::isfinite(value) && std::fabs(value) <= DBL_MAX;
}

// Finiteness is tested before range, so a NaN is reported as not finite rather than as out of
// range. An unset static coefficient equals its kinetic one and so passes the comparison between
// them.
void CheckParameters(const FallParameters &p)
{
    Require(FitsDouble(p.length), RefusalKind::LengthNotFinite);
    Require(p.length > 0, RefusalKind::LengthNotPositive);
    Require(FitsDouble(p.startTilt), RefusalKind::TiltNotFinite);
    Require(p.startTilt >= 0 && p.startTilt < 90, RefusalKind::TiltOutOfRange);
    Require(FitsDouble(p.wallFriction), RefusalKind::WallFrictionNotFinite);
    Require(p.wallFriction >= 0, RefusalKind::WallFrictionNegative);
    Require(FitsDouble(p.floorFriction), RefusalKind::FloorFrictionNotFinite);
    Require(p.floorFriction >= 0, RefusalKind::FloorFrictionNegative);
    const Extended wallStatic = WallStaticFriction(p), floorStatic = FloorStaticFriction(p);
    Require(FitsDouble(wallStatic), RefusalKind::WallStaticFrictionNotFinite);
    if (!(wallStatic >= p.wallFriction))
        throw Refused({RefusalKind::WallStaticBelowKinetic, p.wallFriction, wallStatic});
    Require(FitsDouble(floorStatic), RefusalKind::FloorStaticFrictionNotFinite);
    if (!(floorStatic >= p.floorFriction))
        throw Refused({RefusalKind::FloorStaticBelowKinetic, p.floorFriction, floorStatic});
    Require(FitsDouble(p.ladderMass), RefusalKind::LadderMassNotFinite);
    Require(p.ladderMass > 0, RefusalKind::LadderMassNotPositive);
    Require(FitsDouble(p.personMass), RefusalKind::PersonMassNotFinite);
    Require(p.personMass >= 0, RefusalKind::PersonMassNegative);
    Require(FitsDouble(p.gravity), RefusalKind::GravityNotFinite);
    Require(p.gravity > 0, RefusalKind::GravityNotPositive);
    Require(FitsDouble(p.stepDistance), RefusalKind::StepNotFinite);
    // Without a person the step is only a traced point and may lie beyond either end; with one it
    // carries mass and must be on the ladder, ends included.
    if (p.personMass > 0 && !(p.stepDistance >= 0 && p.stepDistance <= p.length))
        throw Refused({RefusalKind::PersonOffLadder, p.length});
}

// The step enters as a fraction of the length: 3 on a ladder of 5 gives 0.6.
FallBody BodyOf(const FallParameters &p)
{
    return FallBody::Of(p.ladderMass, p.personMass, p.stepDistance / p.length);
}

} // namespace

Extended WallStaticFriction(const FallParameters &p)
{
    return p.wallStaticFriction.value_or(p.wallFriction);
}

Extended FloorStaticFriction(const FallParameters &p)
{
    return p.floorStaticFriction.value_or(p.floorFriction);
}

// The initializers of startEnergy_ and interval_ read centre_ and timeScale_, so those members
// must be declared earlier in the class. The start energy is the centre's height at rest, the unit
// of every energy in the rows. Tilts convert with full-precision pi here, not DegToRad's six
// decimals.
FallResult::FallResult(const FallParameters &p)
    : length_(p.length), step_(p.stepDistance), timeScale_(std::sqrt(p.length / p.gravity)),
      centre_(BodyOf(p).centre), inertia_(BodyOf(p).inertia),
      startEnergy_(centre_ * Cos(p.startTilt * Pi / 180)), interval_(StartInterval(p, timeScale_)),
      hasPerson_(p.personMass > 0), personShare_(p.personMass / (p.ladderMass + p.personMass))
{
}

// The event's state must already be the last one stored; with no states the index would wrap
// around.
void FallResult::AddEvent(FallEventKind kind)
{
    const std::size_t index = states_.size() - 1;
    const FallSample row = Sample(index);
    events_.push_back({kind, row.t, row.tilt, row.topX, row.topY, row.topSpeed, index, row.stepX,
                       row.stepY, row.stepSpeed});
}

// Keeps the ticks divisible by 2^halvings and renumbers them: with 2 halvings, ticks 0, 4 and 8
// become 0, 1 and 2 while the interval quadruples, so tick × interval is unchanged. States with a
// negative tick belong to events and always stay.
void FallResult::Thin(int halvings)
{
    const auto kept = [halvings](std::int64_t tick) {
        return tick < 0 || (halvings < 62 && tick % (std::int64_t(1) << halvings) == 0);
    };
    std::size_t to = 0, event = 0;
    for (std::size_t from = 0; from < states_.size(); ++from) {
        State state = states_[from];
        if (!kept(state.tick))
            continue;
        // Pairs event states with events by order alone, so both must be stored in the same
        // sequence, one state for each event.
        if (state.tick < 0)
            events_[event++].sample = to;
        else
            state.tick >>= halvings;
        states_[to++] = state;
    }
    states_.resize(to);
    interval_ = std::ldexp(interval_, halvings);
}

FallSample FallResult::Sample(std::size_t index) const
{
    const State &state = states_[index];
    // Flat uses exact values, because a computed cosine near 90 degrees would leave a small
    // residue in the heights.
    Extended s = 1, c = 0;
    if (state.place != Place::Flat)
        SinCos(state.tilt, s, c);
    // On the wall the foot stands where the top at x = 0 puts it.
    const Extended footX = state.place == Place::OnWall ? s : state.footX;
    // The velocities differentiate the positions: a point at fraction q from the foot has x =
    // footX - q sin r and y = q cos r, with q = 1 for the top.
    const Extended rate = state.tiltRate, footRate = state.footVelocity;
    const Extended speedScale = length_ / timeScale_;
    const Extended topRateX = footRate - c * rate, topRateY = -s * rate;
    const Extended a = centre_, sigma = step_ / length_;
    const Extended centreRateX = footRate - a * c * rate, centreRateY = -a * s * rate;
    const Extended stepRateX = footRate - sigma * c * rate, stepRateY = -sigma * s * rate;
    // Kinetic energy of the centre, rotation about it, then height. At rest at the start tilt only
    // a × c remains, and the ratio to startEnergy_ is 1.
    const Extended energy = (centreRateX * centreRateX + centreRateY * centreRateY) / 2 +
                            inertia_ * rate * rate / 2 + a * c;
    return {double(state.t * timeScale_),
            state.place == Place::Flat ? 90 : double(state.tilt * 180 / Pi),
            double(footX * length_),
            state.place == Place::OnWall ? 0 : double((footX - s) * length_),
            double(c * length_),
            double(footX * length_ - s * step_),
            state.place == Place::Flat ? 0 : double(c * step_),
            state.wallForce,
            state.floorForce,
            double(energy / startEnergy_),
            double(state.frictionWork / startEnergy_),
            double(std::sqrt(topRateX * topRateX + topRateY * topRateY) * speedScale),
            double(std::fabs(footRate) * speedScale),
            state.wallFriction,
            state.floorFriction,
            double(state.impactLoss / startEnergy_),
            double(std::sqrt(stepRateX * stepRateX + stepRateY * stepRateY) * speedScale)};
}

FallResult SimulateFall(const FallParameters &p)
{
    CheckParameters(p);
    Require(FitsDouble(p.sampleInterval), RefusalKind::IntervalNotFinite);
    Require(p.sampleInterval > 0, RefusalKind::IntervalNotPositive);
    const Extended timeScale = std::sqrt(p.length / p.gravity);
    const Extended speedScale = std::sqrt(p.length * p.gravity);
    // Lengths and gravities that each fit a double can still combine badly: 1e300 over 1e-300
    // gives a time scale of 1e300. The negated form also refuses a NaN.
    if (!(timeScale >= MinScale && timeScale <= MaxScale && speedScale >= MinScale &&
          speedScale <= MaxScale))
        throw Refused({RefusalKind::FallScale, MaxScale, MinScale});

    FallResult result(p);
    FallRun(p, result).Run();
    return result;
}

// The tilt is in radians, unlike startTilt. Sin(tilt) places the foot so that the top touches the
// wall.
std::optional<RestForces> RestForcesAt(const FallParameters &p, Extended tilt)
{
    const FallDynamics dynamics(BodyOf(p), {p.wallFriction, WallStaticFriction(p)},
                                {p.floorFriction, FloorStaticFriction(p)});
    if (!dynamics.Holds(tilt))
        return std::nullopt;
    const Motion m = dynamics.Evaluate({tilt, 0, Sin(tilt), 0, 0}, {Contact::AtRest});
    return RestForces{m.wallForce, m.wallFriction, m.floorForce, m.floorFriction};
}

// Puts the person on each step in turn, from the foot (k = 0) to the top, in place of
// p.stepDistance. The closing scan stops at the first step that fails, and its bound keeps the
// index within the stepCount + 1 entries.
Climb ClimbStatics(const FallParameters &p, int stepCount)
{
    CheckParameters(p);
    Require(stepCount >= 1, RefusalKind::StepCountNotPositive);
    const Extended tilt = p.startTilt * Pi / 180, wallStatic = WallStaticFriction(p),
                   floorStatic = FloorStaticFriction(p);
    Climb climb;
    for (int k = 0; k <= stepCount; ++k) {
        const Extended position = k * p.length / stepCount;
        const FallBody body = FallBody::Of(p.ladderMass, p.personMass, Extended(k) / stepCount);
        const Extended needed = NeededFloorFriction(body, tilt, wallStatic);
        // As the fall decides its rest: a need met to within the rounding of its terms holds.
        const bool holds =
            needed - floorStatic <= 16 * std::numeric_limits<Extended>::epsilon() * needed;
        climb.steps.push_back({k, position, needed, holds});
    }
    // The need grows with the person's height: the steps that hold are the lowest ones.
    while (climb.highest < stepCount && climb.steps[climb.highest + 1].holds)
        ++climb.highest;
    return climb;
}
