#pragma once

// What the model refuses to compute, as a kind and its figures: the words are the application's
// (app/ModelTexts), so that the model never holds a text meant for a user.

#include "core/Extended.h"

#include <exception>

namespace model {

enum class RefusalKind
{
    SweepPoints, // the angle step needs more tilts than a sweep may make (figure: that most)

    // The real fall's parameters, each out of its range.
    LengthNotFinite,
    LengthNotPositive,
    TiltNotFinite,
    TiltOutOfRange,
    WallFrictionNotFinite,
    WallFrictionNegative,
    FloorFrictionNotFinite,
    FloorFrictionNegative,
    WallStaticFrictionNotFinite,
    WallStaticBelowKinetic, // figure: the kinetic coefficient, least: the static one
    FloorStaticFrictionNotFinite,
    FloorStaticBelowKinetic, // figure: the kinetic coefficient, least: the static one
    LadderMassNotFinite,
    LadderMassNotPositive,
    PersonMassNotFinite,
    PersonMassNegative,
    PersonOffLadder, // a person on a step beyond the ladder's ends (figure: L)
    StepCountNotPositive,
    GravityNotFinite,
    GravityNotPositive,
    StepNotFinite,
    IntervalNotFinite,
    IntervalNotPositive,
    FallScale, // √(L/g) or √(L·g) outside [least, figure]

    // A fall the model cannot follow within its bounds, or at all.
    FallSteps,     // more steps of the integrator than figure
    FallTime,      // not ended after figure seconds
    Painleve,      // friction admits no rigid motion at the tilt figure, in degrees
    FallAccuracy,  // the integrator could not keep its accuracy at the tilt figure
    FallNotFinite, // the equations gave no finite value at the tilt figure
};

struct Refusal
{
    RefusalKind kind;
    // The bound that was passed, or the tilt where the fall could not go on; for a range, its
    // upper end, `least` its lower.
    Extended figure = 0;
    Extended least = 0;
};

// The model's refusal, thrown. what() names no more than that: the application words it.
class Refused : public std::exception
{
public:
    explicit Refused(const Refusal &refusal) : refusal_(refusal) {}
    const char *what() const noexcept override { return "model::Refused"; }
    const Refusal &Reason() const { return refusal_; }

private:
    Refusal refusal_;
};

} // namespace model
