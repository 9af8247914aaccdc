// The run of the real fall: integration, events, samples and the slide after the impact.
#include "model/FallRun.h"

#include "model/Refusal.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

namespace odeint = boost::numeric::odeint;
using model::RefusalKind;
using model::Refused;

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr Extended RelativeTolerance = 1e-10L;
// In √(L/g), the fall's own time scale, so that an event is found as well at every scale.
// Far below the integrator's error, far above the rounding of the times.
constexpr Extended EventTimeTolerance = 1e-14L;
// In √(L/g): a fall from rest takes a few; a ladder started next to its balance takes longer,
// as the logarithm of the start tilt, and one from the least tilt a number can hold about 7500.
constexpr Extended MaxModelTime = 1e4L;
// Also in √(L/g): short enough that no event starts and ends between two steps.
constexpr Extended MaxStepSize = 0.05L;
// A slide that would take longer than this, in √(L/g), is taken for a slide without end: its
// times would not fit the samples' doubles.
constexpr Extended MaxSlideTime = 1e100L;
constexpr long MaxSteps = 1'000'000;
// Beyond it the samples are thinned: every other one goes, and the interval doubles. A plot
// shows no more, and a run of a few million samples would cost hundreds of megabytes.
constexpr std::size_t MaxSamples = std::size_t(1) << 18;

[[noreturn]] void RefuseAt(RefusalKind kind, Extended tilt)
{
    throw Refused({kind, tilt * 180 / Pi});
}

} // namespace

FallRun::FallRun(const FallParameters &p, FallResult &result)
    : dynamics_(FallBody::Of(p.ladderMass, p.personMass, p.stepDistance / p.length),
                {p.wallFriction, WallStaticFriction(p)}, {p.floorFriction, FloorStaticFriction(p)}),
      result_(result), startTilt_(p.startTilt * Pi / 180),
      stepper_(odeint::make_dense_output(RelativeTolerance * std::max(1e-2L * startTilt_, 1e-30L),
                                         RelativeTolerance, MaxStepSize, Stepper()))
{
}

void FallRun::Derivative(const FallState &x, FallState &dxdt) const
{
    const Motion m = dynamics_.Evaluate(x, phase_);
    dxdt[Tilt] = x[TiltRate];
    dxdt[TiltRate] = m.tiltAcceleration;
    dxdt[Foot] = x[FootRate];
    dxdt[FootRate] = m.footAcceleration;
    dxdt[Work] = m.frictionPower;
}

Extended FallRun::Watched(Watch watch, const FallState &x) const
{
    switch (watch) {
    case Watch::Separation:
        return dynamics_.Evaluate(x, phase_).wallForce;
    case Watch::Lift:
        return dynamics_.Evaluate(x, phase_).floorForce;
    case Watch::Flat:
        return Pi / 2 - x[Tilt];
    case Watch::Stop:
        return phase_.contact == Contact::WallAndFloor ? x[TiltRate]
                                                       : phase_.direction * x[FootRate];
    case Watch::Hold:
        return dynamics_.HeldMargin(dynamics_.Evaluate(x, phase_));
    case Watch::TopOffWall:
        return x[Foot] - Sin(x[Tilt]);
    }
    return 1;
}

std::optional<std::pair<Watch, Extended>> FallRun::FirstEvent(Extended from, Extended to) const
{
    static constexpr std::array onWall{Watch::Separation, Watch::Lift, Watch::Flat, Watch::Stop};
    static constexpr std::array sliding{Watch::Lift, Watch::Flat, Watch::Stop, Watch::TopOffWall};
    static constexpr std::array held{Watch::Lift, Watch::Flat, Watch::Hold, Watch::TopOffWall};
    const auto &watches = phase_.contact == Contact::WallAndFloor  ? onWall
                          : phase_.contact == Contact::FootSliding ? sliding
                                                                   : held;
    FallState x;
    const auto at = [&](Watch watch, Extended t) {
        stepper_.calc_state(t, x);
        return Watched(watch, x);
    };
    const Extended tolerance =
        std::max(EventTimeTolerance, 16 * std::numeric_limits<Extended>::epsilon() * to);
    std::optional<std::pair<Watch, Extended>> first;
    for (Watch watch : watches) {
        const Extended before = at(watch, from), after = at(watch, to);
        // A function that starts at zero is the one that has just been crossed.
        if (!(before > 0 && after <= 0))
            continue;
        std::uintmax_t iterations = 200;
        const auto bracket = boost::math::tools::toms748_solve(
            [&](Extended t) { return at(watch, t); }, from, to, before, after,
            [&](Extended a, Extended b) { return b - a <= tolerance; }, iterations);
        // The near end of the bracket: the event's row is never past the crossing.
        if (!first || bracket.first < first->second)
            first = {watch, bracket.first};
    }
    return first;
}

FallResult::Place FallRun::PlaceNow() const
{
    switch (phase_.contact) {
    case Contact::WallAndFloor:
    case Contact::AtRest:
        return FallResult::Place::OnWall;
    case Contact::FootSliding:
    case Contact::FootHeld:
        return FallResult::Place::Free;
    case Contact::FlatSliding:
    case Contact::FlatAtRest:
        return FallResult::Place::Flat;
    }
    return FallResult::Place::Free;
}

void FallRun::MakeRoom()
{
    if (result_.states_.size() < MaxSamples)
        return;
    result_.Thin(1);
    nextSample_ = (nextSample_ + 1) / 2;
}

void FallRun::AddSample(Extended t, const FallState &x, FallResult::Place place, std::int64_t tick)
{
    const Motion m = dynamics_.Evaluate(x, phase_);
    // A force of no friction is 0, not the -0 of its negated coefficient.
    const auto force = [](Extended value) { return double(value) + 0.0; };
    result_.states_.push_back({double(t), double(x[Tilt]), double(x[TiltRate]), double(x[Foot]),
                               double(x[FootRate]), double(x[Work]), double(impactLoss_),
                               force(m.wallForce), force(m.floorForce), force(m.wallFriction),
                               force(m.floorFriction), tick, place});
}

void FallRun::Event(FallEventKind kind, Extended t, const FallState &x, FallResult::Place place)
{
    MakeRoom();
    AddSample(t, x, place, -1);
    result_.AddEvent(kind);
}

void FallRun::SampleUntil(Extended until, bool inclusive)
{
    FallState x;
    for (;; ++nextSample_) {
        MakeRoom();
        const Extended t = nextSample_ * result_.interval_;
        if (t > until || (t == until && !inclusive))
            return;
        stepper_.calc_state(t, x);
        AddSample(t, x, PlaceNow(), nextSample_);
    }
}

void FallRun::EnterFloorOnly(Extended t, FallState &x)
{
    if (x[FootRate] != 0) {
        phase_ = {Contact::FootSliding, x[FootRate] > 0 ? 1 : -1};
        return;
    }
    const Motion held = dynamics_.Evaluate(x, {Contact::FootHeld});
    if (dynamics_.HeldMargin(held) >= 0) {
        phase_ = {Contact::FootHeld};
        Event(FallEventKind::Stick, t, x);
    } else {
        phase_ = {Contact::FootSliding, held.floorFriction > 0 ? -1 : 1};
        Event(FallEventKind::Slip, t, x);
    }
}

// Records the event of a watched function crossing zero; false when the run ends there. Each
// row is the last before the crossing, to within the event tolerance; what defines the event is
// set exactly: a force that has reached zero is zero, a ladder that lies flat lies at 90°.
bool FallRun::Handle(Watch watch, Extended t, FallState &x)
{
    switch (watch) {
    case Watch::Separation: {
        Event(FallEventKind::Separation, t, x);
        result_.states_.back().wallForce = 0;
        Extended s, c;
        SinCos(x[Tilt], s, c);
        x[Foot] = s;
        x[FootRate] = c * x[TiltRate];
        EnterFloorOnly(t, x);
        return true;
    }
    case Watch::Lift:
        Event(FallEventKind::Lift, t, x);
        result_.states_.back().floorForce = 0;
        result_.end_ = FallEnd::Lift;
        return false;
    case Watch::Flat:
        x[Tilt] = Pi / 2;
        if (phase_.contact == Contact::WallAndFloor)
            x[FootRate] = 0; // cos θ·θ̇ with the ladder flat
        Event(FallEventKind::Impact, t, x, FallResult::Place::Flat);
        StrikeAndSlide(t, x);
        return false;
    case Watch::TopOffWall:
        x[Foot] = Sin(x[Tilt]);
        Event(FallEventKind::Impact, t, x, FallResult::Place::OnWall);
        result_.end_ = FallEnd::WallStrike;
        return false;
    case Watch::Stop:
        if (phase_.contact == Contact::WallAndFloor) {
            x[TiltRate] = 0;
            x[FootRate] = 0;
            if (!dynamics_.Holds(x[Tilt])) {
                Event(FallEventKind::Slip, t, x);
                return true;
            }
            phase_ = {Contact::AtRest};
            Event(FallEventKind::Rest, t, x);
            result_.end_ = FallEnd::HeldByFriction;
            return false;
        }
        x[FootRate] = 0;
        EnterFloorOnly(t, x);
        return true;
    case Watch::Hold: {
        const Motion held = dynamics_.Evaluate(x, phase_);
        phase_ = {Contact::FootSliding, held.floorFriction > 0 ? -1 : 1};
        Event(FallEventKind::Slip, t, x);
        return true;
    }
    }
    return false;
}

void FallRun::StrikeAndSlide(Extended t, FallState &x)
{
    const Impact impact = dynamics_.Strike(x[TiltRate], x[FootRate]);
    impactLoss_ = impact.energyLoss;
    x[TiltRate] = 0;
    x[FootRate] = impact.slideRate;
    result_.slideRate_ = impact.slideRate;
    if (impact.slideRate == 0) {
        phase_ = {Contact::FlatAtRest};
        Event(FallEventKind::Rest, t, x);
        result_.end_ = FallEnd::Flat;
        return;
    }
    const Extended slideTime = dynamics_.SlideTime(x);
    if (!(slideTime <= MaxSlideTime)) {
        result_.end_ = FallEnd::SlidingOn;
        return;
    }
    phase_ = {Contact::FlatSliding, impact.slideRate > 0 ? 1 : -1};
    const Extended rest = t + slideTime;
    // The slide's samples are known in number: thinned once for all of them, rather than a
    // halving at a time.
    const std::size_t events = result_.events_.size(), regular = result_.states_.size() - events;
    const Extended slideSamples = rest / result_.interval_ - nextSample_ + 1;
    int halvings = 0;
    while (events + std::ldexp(regular + slideSamples, -halvings) + 2 > MaxSamples)
        ++halvings;
    if (halvings > 0) {
        result_.Thin(halvings);
        nextSample_ = halvings < 62 ? ((nextSample_ - 1) >> halvings) + 1 : 1;
    }
    for (;; ++nextSample_) {
        MakeRoom();
        const Extended at = nextSample_ * result_.interval_;
        if (!(at < rest))
            break;
        AddSample(at, dynamics_.SlideAt(x, at - t), FallResult::Place::Flat, nextSample_);
    }
    x = dynamics_.SlideAt(x, slideTime);
    x[FootRate] = 0;
    phase_ = {Contact::FlatAtRest};
    Event(FallEventKind::Rest, rest, x);
    result_.end_ = FallEnd::SlidToRest;
}

void FallRun::Run()
{
    FallState x{startTilt_, 0, Sin(startTilt_), 0, 0};
    if (dynamics_.Holds(startTilt_)) {
        phase_ = {Contact::AtRest};
        Event(FallEventKind::Start, 0, x);
        Event(FallEventKind::Rest, 0, x);
        result_.end_ = startTilt_ == 0 ? FallEnd::Upright : FallEnd::HeldByFriction;
        return;
    }
    Event(FallEventKind::Start, 0, x);
    // A contact that would have to pull at the start lets go at once: its force is zero.
    const Motion start = dynamics_.Evaluate(x, phase_);
    if (start.floorForce <= 0) {
        result_.states_.back().floorForce = 0;
        Event(FallEventKind::Lift, 0, x);
        result_.states_.back().floorForce = 0;
        result_.end_ = FallEnd::Lift;
        return;
    }
    if (start.wallForce <= 0) {
        result_.states_.back().wallForce = 0;
        Event(FallEventKind::Separation, 0, x);
        result_.states_.back().wallForce = 0;
        EnterFloorOnly(0, x);
    }

    const auto system = [this](const FallState &state, FallState &dxdt, Extended) {
        Derivative(state, dxdt);
    };
    Extended t = 0, stepSize = 1e-3L;
    bool restart = true;
    for (long steps = 0;; ++steps) {
        if (steps == MaxSteps)
            throw Refused({RefusalKind::FallSteps, MaxSteps});
        if (t > MaxModelTime)
            throw Refused({RefusalKind::FallTime, MaxModelTime * result_.timeScale_});
        if (restart)
            stepper_.initialize(x, t, stepSize);
        restart = false;
        try {
            stepper_.do_step(system);
        } catch (const odeint::odeint_error &) {
            RefuseAt(RefusalKind::FallAccuracy, x[Tilt]);
        }
        const Extended from = t, to = stepper_.current_time();
        stepSize = stepper_.current_time_step();
        const FallState &reached = stepper_.current_state();
        for (Extended value : reached)
            if (!std::isfinite(value))
                RefuseAt(RefusalKind::FallNotFinite, x[Tilt]);
        const auto event = FirstEvent(from, to);
        if (!event) {
            SampleUntil(to, true);
            x = reached;
            t = to;
            continue;
        }
        SampleUntil(event->second, false);
        t = event->second;
        stepper_.calc_state(t, x);
        if (!Handle(event->first, t, x))
            return;
        restart = true;
    }
}
