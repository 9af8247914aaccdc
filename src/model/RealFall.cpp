#include "model/RealFall.h"

#include "model/Refusal.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <boost/numeric/odeint.hpp>

#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>

// The equations of motion. Units: lengths in L, time in √(L/g), forces in the weight m·g, so
// that θ̇² is θ̇²·L/g and θ̈ is θ̈·L/g. The foot is at (u, 0), the top at (u − sin θ, cos θ), the
// centre of mass at (u − ½ sin θ, ½ cos θ); I = 1/12 about the centre. N and n are the wall's
// and the floor's normal forces, f_w the wall's friction (upwards) and f the floor's (away from
// the wall). Newton and the moment about the centre of mass:
//   ü − ½(cos θ·θ̈ − sin θ·θ̇²) = N + f
//      −½(sin θ·θ̈ + cos θ·θ̇²) = n + f_w − 1
//                       θ̈ / 6 = sin θ·(n − f_w) + cos θ·(f − N)
// On the wall u = sin θ (the first line then fixes N); off it N = 0. Sliding friction is
// f = F·n and f_w = W·N with F = −μ_floor·sign(u̇), W = μ_wall·(the top moving down). Solving
// the three lines for θ̈, N and n on the wall gives, with s = sin θ, c = cos θ:
//   θ̈ = [s + 2cF + sFW + θ̇²(s²W − c²F)] / [2/3 + FW/3 + sc(F + W)]
// and off the wall, sliding: θ̈ = (s + cF)(1 − ½c·θ̇²) / (1/6 + ½s(s + cF)); with the foot held,
// the ladder turns about it: θ̈ = 3s/2. At rest on the wall the friction needed grows with θ; it
// is available while s − 2c·μ_floor − s·μ_floor·μ_wall ≤ 0, the numerator above at θ̇ = 0.
// Without friction these give θ̇² = 3(cos θ₀ − cos θ) and N = ¾ s (3c − 2 cos θ₀): the ladder
// leaves the wall at cos θ = ⅔ cos θ₀.

namespace {

namespace odeint = boost::numeric::odeint;

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr Extended RelativeTolerance = 1e-10L;
// Seconds; events are to be found to 1e-9 s.
constexpr Extended EventTimeTolerance = 1e-10L;
// In √(L/g): a fall from rest takes a few; a ladder started next to its balance takes longer,
// as the logarithm of the start tilt, and one from the least tilt a number can hold about 7500.
constexpr Extended MaxModelTime = 1e4L;
// Also in √(L/g): short enough that no event starts and ends between two steps.
constexpr Extended MaxStepSize = 0.05L;
constexpr long MaxSteps = 1'000'000;
constexpr std::size_t MaxSamples = 1'000'000;
// The time scale and the speed scale must leave room for the output in double.
constexpr Extended MinScale = 1e-100L;
constexpr Extended MaxScale = 1e100L;

// θ, θ̇, the foot's u and u̇, and the work done against friction so far.
using State = std::array<Extended, 5>;
enum Component
{
    Tilt,
    TiltRate,
    Foot,
    FootRate,
    Work,
};

enum class Contact
{
    WallAndFloor,
    FootSliding,
    FootHeld,
    AtRest,
};

struct Phase
{
    Contact contact = Contact::WallAndFloor;
    int direction = 1; // of the sliding foot: +1 away from the wall
};

struct Motion
{
    Extended tiltAcceleration = 0;
    Extended footAcceleration = 0;
    Extended wallForce = 0;
    Extended floorForce = 0;
    Extended floorFriction = 0; // the friction the held foot needs
    Extended frictionPower = 0;
};

using model::RefusalKind;
using model::Refused;

// A refusal at a tilt, in degrees.
[[noreturn]] void RefuseAt(RefusalKind kind, Extended tilt)
{
    throw Refused({kind, tilt * 180 / Pi});
}

class Dynamics
{
public:
    Dynamics(Extended wallFriction, Extended floorFriction)
        : wallFriction_(wallFriction), floorFriction_(floorFriction)
    {
    }

    // Friction can hold the ladder at rest on the wall at this tilt. At the bound itself it
    // holds; a tilt on the bound to within the rounding of its sine and cosine is on the bound,
    // since a ladder started there would only creep off it by the rounding's noise.
    bool Holds(Extended tilt) const
    {
        Extended s, c;
        SinCos(tilt, s, c);
        const Extended held = 2 * c * floorFriction_ + s * floorFriction_ * wallFriction_;
        return s - held <= 16 * std::numeric_limits<Extended>::epsilon() * (s + held);
    }

    Motion Evaluate(const State &x, Phase phase) const
    {
        Extended s, c;
        SinCos(x[Tilt], s, c);
        const Extended rate2 = x[TiltRate] * x[TiltRate];
        Motion m;
        switch (phase.contact) {
        case Contact::WallAndFloor: {
            // The ladder slides down: the foot away from the wall, the top down it.
            const Extended F = -floorFriction_, W = wallFriction_;
            const Extended denominator = 2 / 3.0L + F * W / 3 + s * c * (F + W);
            if (denominator <= 0)
                RefuseAt(RefusalKind::Painleve, x[Tilt]);
            m.tiltAcceleration =
                (s + 2 * c * F + s * F * W + rate2 * (s * s * W - c * c * F)) / denominator;
            const Extended horizontal = (c * m.tiltAcceleration - s * rate2) / 2;
            const Extended vertical = 1 - (s * m.tiltAcceleration + c * rate2) / 2;
            m.wallForce = (horizontal - F * vertical) / (1 - F * W);
            m.floorForce = (vertical - W * horizontal) / (1 - F * W);
            m.footAcceleration = c * m.tiltAcceleration - s * rate2;
            m.frictionPower = std::fabs(x[TiltRate]) *
                              (floorFriction_ * m.floorForce * c + wallFriction_ * m.wallForce * s);
            break;
        }
        case Contact::FootSliding: {
            const Extended F = -floorFriction_ * phase.direction;
            const Extended denominator = 1 / 6.0L + s * (s + c * F) / 2;
            if (denominator <= 0)
                RefuseAt(RefusalKind::Painleve, x[Tilt]);
            m.tiltAcceleration = (s + c * F) * (1 - c * rate2 / 2) / denominator;
            m.floorForce = 1 - (s * m.tiltAcceleration + c * rate2) / 2;
            m.footAcceleration = F * m.floorForce + (c * m.tiltAcceleration - s * rate2) / 2;
            m.frictionPower = floorFriction_ * m.floorForce * std::fabs(x[FootRate]);
            break;
        }
        case Contact::FootHeld:
            m.tiltAcceleration = 3 * s / 2;
            m.floorForce = 1 - 3 * s * s / 4 - c * rate2 / 2;
            m.floorFriction = s * rate2 / 2 - 3 * s * c / 4;
            break;
        case Contact::AtRest: {
            // Statics leave the share of the two frictions open: the floor's takes what it can,
            // the wall's the rest. With f = −N and n = 1 − f_w the moment gives
            // N = ½ tan θ·(1 − 2 f_w).
            const Extended halfTan = s / (2 * c);
            const Extended wallShare =
                halfTan <= floorFriction_
                    ? 0
                    : (halfTan - floorFriction_) / (2 * halfTan - floorFriction_);
            m.wallForce = halfTan * (1 - 2 * wallShare);
            m.floorForce = 1 - wallShare;
            m.floorFriction = -m.wallForce;
            break;
        }
        }
        return m;
    }

    Extended FloorFriction() const { return floorFriction_; }

private:
    Extended wallFriction_;
    Extended floorFriction_;
};

// What a run watches for; each is a function that stays positive while its phase lasts.
enum class Watch
{
    Separation, // the wall's force
    Lift,       // the floor's force
    Flat,       // π/2 − θ
    Stop,       // the sliding speed: θ̇ on the wall, ±u̇ off it
    Hold,       // the friction the held foot has to spare
    TopOffWall, // the top's x
};

using Stepper = odeint::runge_kutta_dopri5<State, Extended, State, Extended>;
using DenseStepper = odeint::result_of::make_dense_output<Stepper>::type;

} // namespace

class FallRun
{
public:
    FallRun(const FallParameters &p, FallResult &result)
        : dynamics_(p.wallFriction, p.floorFriction), result_(result),
          startTilt_(p.startTilt * Pi / 180), interval_(p.sampleInterval / result.timeScale_),
          eventTolerance_(EventTimeTolerance / result.timeScale_),
          stepper_(
              odeint::make_dense_output(RelativeTolerance * std::max(1e-2L * startTilt_, 1e-30L),
                                        RelativeTolerance, MaxStepSize, Stepper()))
    {
    }

    void Run();

private:
    void Derivative(const State &x, State &dxdt) const;
    Extended Watched(Watch watch, const State &x) const;
    std::optional<std::pair<Watch, Extended>> FirstEvent(Extended from, Extended to) const;
    void SampleUntil(Extended until, bool inclusive);
    void AddSample(Extended t, const State &x);
    void Event(FallEventKind kind, Extended t, const State &x)
    {
        AddSample(t, x);
        result_.AddEvent(kind);
    }
    // Leaves the wall: the foot slides on in the way it moves, or friction decides.
    void EnterFloorOnly(Extended t, State &x);
    bool Handle(Watch watch, Extended t, State &x);

    Dynamics dynamics_;
    FallResult &result_;
    Extended startTilt_;
    Extended interval_;
    Extended eventTolerance_;
    DenseStepper stepper_;
    Phase phase_;
    std::int64_t nextSample_ = 1;
};

void FallRun::Derivative(const State &x, State &dxdt) const
{
    const Motion m = dynamics_.Evaluate(x, phase_);
    dxdt[Tilt] = x[TiltRate];
    dxdt[TiltRate] = m.tiltAcceleration;
    dxdt[Foot] = x[FootRate];
    dxdt[FootRate] = m.footAcceleration;
    dxdt[Work] = m.frictionPower;
}

Extended FallRun::Watched(Watch watch, const State &x) const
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
    case Watch::Hold: {
        const Motion m = dynamics_.Evaluate(x, phase_);
        return dynamics_.FloorFriction() * m.floorForce - std::fabs(m.floorFriction);
    }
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
    State x;
    const auto at = [&](Watch watch, Extended t) {
        stepper_.calc_state(t, x);
        return Watched(watch, x);
    };
    std::optional<std::pair<Watch, Extended>> first;
    for (Watch watch : watches) {
        const Extended before = at(watch, from), after = at(watch, to);
        // A function that starts at zero is the one that has just been crossed.
        if (!(before > 0 && after <= 0))
            continue;
        const Extended end = first ? first->second : to;
        const Extended tolerance =
            std::max(eventTolerance_, 16 * std::numeric_limits<Extended>::epsilon() * to);
        std::uintmax_t iterations = 200;
        const auto bracket = boost::math::tools::toms748_solve(
            [&](Extended t) { return at(watch, t); }, from, to, before, after,
            [&](Extended a, Extended b) { return b - a <= tolerance; }, iterations);
        if (bracket.second < end || !first)
            first = {watch, bracket.second};
    }
    return first;
}

void FallRun::AddSample(Extended t, const State &x)
{
    if (result_.states_.size() >= MaxSamples)
        throw Refused({RefusalKind::FallSamples, MaxSamples});
    const Motion m = dynamics_.Evaluate(x, phase_);
    result_.states_.push_back({double(t), double(x[Tilt]), double(x[TiltRate]), double(x[Foot]),
                               double(x[FootRate]), double(x[Work]), double(m.wallForce),
                               double(m.floorForce)});
}

void FallRun::SampleUntil(Extended until, bool inclusive)
{
    State x;
    for (;; ++nextSample_) {
        const Extended t = nextSample_ * interval_;
        if (t > until || (t == until && !inclusive))
            return;
        stepper_.calc_state(t, x);
        AddSample(t, x);
    }
}

void FallRun::EnterFloorOnly(Extended t, State &x)
{
    if (x[FootRate] != 0) {
        phase_ = {Contact::FootSliding, x[FootRate] > 0 ? 1 : -1};
        return;
    }
    const Motion held = dynamics_.Evaluate(x, {Contact::FootHeld});
    if (std::fabs(held.floorFriction) <= dynamics_.FloorFriction() * held.floorForce) {
        phase_ = {Contact::FootHeld};
        Event(FallEventKind::Stick, t, x);
    } else {
        phase_ = {Contact::FootSliding, held.floorFriction > 0 ? -1 : 1};
        Event(FallEventKind::Slip, t, x);
    }
}

// Records the event of a watched function crossing zero; false when the run ends there.
bool FallRun::Handle(Watch watch, Extended t, State &x)
{
    switch (watch) {
    case Watch::Separation: {
        Event(FallEventKind::Separation, t, x);
        Extended s, c;
        SinCos(x[Tilt], s, c);
        x[Foot] = s;
        x[FootRate] = c * x[TiltRate];
        EnterFloorOnly(t, x);
        return true;
    }
    case Watch::Lift:
        Event(FallEventKind::Lift, t, x);
        result_.end_ = FallEnd::Lift;
        return false;
    case Watch::Flat:
        Event(FallEventKind::Impact, t, x);
        result_.end_ = FallEnd::Flat;
        return false;
    case Watch::TopOffWall:
        Event(FallEventKind::Impact, t, x);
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

void FallRun::Run()
{
    State x{startTilt_, 0, Sin(startTilt_), 0, 0};
    if (dynamics_.Holds(startTilt_)) {
        phase_ = {Contact::AtRest};
        Event(FallEventKind::Start, 0, x);
        Event(FallEventKind::Rest, 0, x);
        result_.end_ = startTilt_ == 0 ? FallEnd::Upright : FallEnd::HeldByFriction;
        return;
    }
    Event(FallEventKind::Start, 0, x);
    const Motion start = dynamics_.Evaluate(x, phase_);
    if (start.floorForce <= 0) {
        Event(FallEventKind::Lift, 0, x);
        result_.end_ = FallEnd::Lift;
        return;
    }
    if (start.wallForce <= 0) {
        Event(FallEventKind::Separation, 0, x);
        EnterFloorOnly(0, x);
    }

    const auto system = [this](const State &state, State &dxdt, Extended) {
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
        const State &reached = stepper_.current_state();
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

FallResult::FallResult(const FallParameters &p)
    : length_(p.length), step_(p.stepDistance), timeScale_(std::sqrt(p.length / p.gravity)),
      startEnergy_(Cos(p.startTilt * Pi / 180) / 2)
{
}

void FallResult::AddEvent(FallEventKind kind)
{
    const std::size_t index = states_.size() - 1;
    const FallSample row = Sample(index);
    events_.push_back({kind, row.t, row.tilt, row.topX, row.topY, row.topSpeed, index});
}

FallSample FallResult::Sample(std::size_t index) const
{
    const State &state = states_[index];
    Extended s, c;
    SinCos(state.tilt, s, c);
    const Extended rate = state.tiltRate, footRate = state.footVelocity;
    const Extended speedScale = length_ / timeScale_;
    const Extended topRateX = footRate - c * rate, topRateY = -s * rate;
    const Extended centreRateX = footRate - c * rate / 2, centreRateY = -s * rate / 2;
    const Extended energy =
        (centreRateX * centreRateX + centreRateY * centreRateY) / 2 + rate * rate / 24 + c / 2;
    return {double(state.t * timeScale_),
            double(state.tilt * 180 / Pi),
            double(state.footX * length_),
            double((state.footX - s) * length_),
            double(c * length_),
            double(state.footX * length_ - s * step_),
            double(c * step_),
            state.wallForce,
            state.floorForce,
            double(energy / startEnergy_),
            double(state.frictionWork / startEnergy_),
            double(std::sqrt(topRateX * topRateX + topRateY * topRateY) * speedScale),
            double(std::fabs(footRate) * speedScale)};
}

namespace {

void Require(bool condition, RefusalKind kind)
{
    if (!condition)
        throw Refused({kind});
}

bool FitsDouble(Extended value)
{
    return std::isfinite(value) && std::fabs(value) <= DBL_MAX;
}

} // namespace

FallResult SimulateFall(const FallParameters &p)
{
    Require(FitsDouble(p.length), RefusalKind::LengthNotFinite);
    Require(p.length > 0, RefusalKind::LengthNotPositive);
    Require(FitsDouble(p.startTilt), RefusalKind::TiltNotFinite);
    Require(p.startTilt >= 0 && p.startTilt < 90, RefusalKind::TiltOutOfRange);
    Require(FitsDouble(p.wallFriction), RefusalKind::WallFrictionNotFinite);
    Require(p.wallFriction >= 0, RefusalKind::WallFrictionNegative);
    Require(FitsDouble(p.floorFriction), RefusalKind::FloorFrictionNotFinite);
    Require(p.floorFriction >= 0, RefusalKind::FloorFrictionNegative);
    Require(FitsDouble(p.gravity), RefusalKind::GravityNotFinite);
    Require(p.gravity > 0, RefusalKind::GravityNotPositive);
    Require(FitsDouble(p.stepDistance), RefusalKind::StepNotFinite);
    Require(FitsDouble(p.sampleInterval), RefusalKind::IntervalNotFinite);
    Require(p.sampleInterval > 0, RefusalKind::IntervalNotPositive);
    const Extended timeScale = std::sqrt(p.length / p.gravity);
    const Extended speedScale = std::sqrt(p.length * p.gravity);
    if (!(timeScale >= MinScale && timeScale <= MaxScale && speedScale >= MinScale &&
          speedScale <= MaxScale))
        throw Refused({RefusalKind::FallScale, MaxScale, MinScale});

    FallResult result(p);
    FallRun(p, result).Run();
    return result;
}
