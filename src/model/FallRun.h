#pragma once

// One run of the real fall: the integration of its phases' equations (FallPhases) with
// Boost.Odeint, the search for its events on the dense output, the samples, and the slide after
// the impact. Used by SimulateFall alone.

#include "model/FallPhases.h"
#include "model/RealFall.h"

#include <boost/numeric/odeint.hpp>

#include <optional>
#include <utility>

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

class FallRun
{
public:
    FallRun(const FallParameters &parameters, FallResult &result);

    void Run();

private:
    using Stepper =
        boost::numeric::odeint::runge_kutta_dopri5<FallState, Extended, FallState, Extended>;
    using DenseStepper = boost::numeric::odeint::result_of::make_dense_output<Stepper>::type;

    void Derivative(const FallState &x, FallState &dxdt) const;
    Extended Watched(Watch watch, const FallState &x) const;
    // The first watched function to cross zero between the two times, and the last time before
    // its crossing, to within the event tolerance.
    std::optional<std::pair<Watch, Extended>> FirstEvent(Extended from, Extended to) const;
    void SampleUntil(Extended until, bool inclusive);
    // Thins the samples when they have reached their bound.
    void MakeRoom();
    void AddSample(Extended t, const FallState &x, FallResult::Place place, std::int64_t tick);
    void Event(FallEventKind kind, Extended t, const FallState &x)
    {
        Event(kind, t, x, PlaceNow());
    }
    void Event(FallEventKind kind, Extended t, const FallState &x, FallResult::Place place);
    // Leaves the wall: the foot slides on in the way it moves, or friction decides.
    void EnterFloorOnly(Extended t, FallState &x);
    bool Handle(Watch watch, Extended t, FallState &x);
    // The top strikes the floor; the slide that follows, to its rest, is sampled here.
    void StrikeAndSlide(Extended t, FallState &x);
    FallResult::Place PlaceNow() const;

    FallDynamics dynamics_;
    FallResult &result_;
    Extended startTilt_;
    DenseStepper stepper_;
    Phase phase_;
    std::int64_t nextSample_ = 1;
    Extended impactLoss_ = 0; // in m·g·L
};
