#pragma once

// The real fall of a uniform ladder released at rest against a wall, a person standing on its
// tracked step: gravity, Coulomb friction at the wall and at the floor (a static coefficient that
// decides whether it holds, a kinetic one while it slides), the ladder leaving the wall, the foot
// sticking and slipping, until the ladder strikes the floor, and then its slide along the floor to
// rest. The wall is x = 0, the floor y = 0; the tilt is measured from the vertical. Here: its
// parameters, what a run gives (the samples, the events, how it ended) and the run itself.

#include "core/Extended.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

struct FallParameters
{
    Extended length = 2;             // L, metres
    Extended startTilt = 30;         // θ₀, degrees from the vertical, 0 ≤ θ₀ < 90
    Extended wallFriction = 0;       // kinetic μ at the top, ≥ 0
    Extended floorFriction = 0;      // kinetic μ at the foot, ≥ 0
    Extended gravity = 9.81;         // g, m/s²
    Extended stepDistance = 1.4;     // s, metres from the foot along the ladder: the tracked step,
                                     // within [0, L] when a person stands there
    Extended sampleInterval = 0.001; // seconds between two samples, at least; see SampleInterval
    Extended ladderMass = 10;        // m, kg, > 0
    Extended personMass = 0;         // M, kg, ≥ 0, standing on the tracked step
    // Static μ at the top and the foot, not below the kinetic; unset, the kinetic one.
    std::optional<Extended> wallStaticFriction = std::nullopt;
    std::optional<Extended> floorStaticFriction = std::nullopt;
};

enum class FallEventKind
{
    Start,
    Separation, // the top leaves the wall
    Stick,      // the sliding foot stops and friction holds it
    Slip,       // the foot starts sliding, or reverses
    Lift,       // the foot would leave the floor: free flight, where the run ends
    Impact,     // the top strikes the floor (the row before the strike), or the wall again
    Rest,       // friction holds the ladder, it stands upright, or it has slid to rest
};

// How a run ended.
enum class FallEnd
{
    Upright,        // θ₀ = 0: an equilibrium, nothing falls
    HeldByFriction, // static friction keeps the ladder where it stands
    Flat,           // it lies on the floor, the impact's friction took its slide
    SlidToRest,     // it lies on the floor, where it slid to rest after the impact
    SlidingOn,      // it lies on a frictionless floor and slides on at SlideSpeed()
    WallStrike,     // after leaving the wall its top swings back into it, a collision
    Lift,           // its foot would leave the floor
};

// A row of the samples table, in SI units, the tilt in degrees.
struct FallSample
{
    double t;
    double tilt;
    double footX;
    double topX;
    double topY;
    double stepX;
    double stepY;
    double wallForce;    // normal force, in units of the whole weight, ladder and person
    double floorForce;   // normal force, the foot's and, lying flat, the top's too, in weights
    double energy;       // kinetic + potential, as a fraction of the starting energy
    double frictionWork; // work done against friction so far, as a fraction of it
    double topSpeed;
    double footSpeed;
    double wallFriction;  // the wall's friction along +y, in weights
    double floorFriction; // the floor's friction along +x, in weights
    double impactLoss;    // the energy the impact took, as a fraction of the starting energy
    double stepSpeed;     // of the tracked step, where the person stands
};

// A row of the events table.
struct FallEvent
{
    FallEventKind kind;
    double t;
    double tilt;
    double topX;
    double topY;
    double topSpeed;
    std::size_t sample; // the index of its own sample
    // The tracked step's place and speed: the person's.
    double stepX;
    double stepY;
    double stepSpeed;
};

class FallResult
{
public:
    // Samples at every multiple of the interval and at each event's moment, in time order.
    std::size_t SampleCount() const { return states_.size(); }
    FallSample Sample(std::size_t index) const;
    const std::vector<FallEvent> &Events() const { return events_; }
    FallEnd End() const { return end_; }
    // Seconds between two samples: the one asked for, or a multiple of it by a power of two
    // that keeps the samples within their bound (and at least 2⁻²⁰·√(L/g)).
    double SampleInterval() const { return double(interval_ * timeScale_); }
    // Lying flat after the impact, its speed along the floor at once, m/s; 0 if none.
    double SlideSpeed() const { return double(std::fabs(slideRate_) * length_ / timeScale_); }
    // A person of some mass stands on the tracked step.
    bool HasPerson() const { return hasPerson_; }
    // The person's share of the whole weight, M / (m + M).
    double PersonShare() const { return double(personShare_); }

private:
    friend class FallRun;
    friend FallResult SimulateFall(const FallParameters &parameters);
    // Where a sample's ladder is: its top on the wall, off it, or all of it on the floor. On
    // the wall the top's x is 0 and lying flat its height is 0, exactly.
    enum class Place : std::uint8_t
    {
        OnWall,
        Free,
        Flat,
    };
    // What a sample keeps, in the run's own units: lengths in L, times in √(L/g), forces in the
    // weight, energies in m·g·L. Everything else in a row follows from these and the parameters.
    struct State
    {
        double t;
        double tilt; // radians
        double tiltRate;
        double footX;
        double footVelocity;
        double frictionWork;
        double impactLoss;
        double wallForce;
        double floorForce;
        double wallFriction;
        double floorFriction;
        // The multiple of the interval it was sampled at, or -1 for an event's own sample.
        std::int64_t tick;
        Place place;
    };

    explicit FallResult(const FallParameters &parameters);
    void AddEvent(FallEventKind kind);
    // Keeps the events' samples and every 2^halvings-th of the others, the interval growing
    // as much.
    void Thin(int halvings);

    Extended length_;
    Extended step_;
    Extended timeScale_;   // √(L/g)
    Extended centre_;      // of mass, in L from the foot
    Extended inertia_;     // about the centre, in (m + M)·L²
    Extended startEnergy_; // in (m + M)·g·L
    Extended interval_;    // in √(L/g)
    Extended slideRate_ = 0;
    bool hasPerson_ = false;
    Extended personShare_ = 0;
    std::vector<State> states_;
    std::vector<FallEvent> events_;
    FallEnd end_ = FallEnd::Flat;
};

// Throws model::Refused: a parameter out of its range (each its own kind), or a fall the model
// cannot follow within its bounds of time, steps and samples.
FallResult SimulateFall(const FallParameters &parameters);

// The static coefficients a run uses: the ones set, or the kinetic ones.
Extended WallStaticFriction(const FallParameters &parameters);
Extended FloorStaticFriction(const FallParameters &parameters);

// The forces on the ladder at rest on the wall at this tilt (radians), per whole weight, where
// static friction holds it there; the floor's friction takes what it can, the wall's the rest.
struct RestForces
{
    Extended wallForce, wallFriction, floorForce, floorFriction;
};
std::optional<RestForces> RestForcesAt(const FallParameters &parameters, Extended tilt);

// How high the person can climb before the ladder slips, at the start tilt and with the static
// coefficients; the person's position leaves every other parameter as it is.
struct ClimbStep
{
    int step;          // k, counted from the foot
    Extended position; // s = k·L/N, metres along the ladder
    Extended needed;   // the floor's static μ the ladder needs with the person there
    bool holds;        // the floor's static μ is enough
};
struct Climb
{
    std::vector<ClimbStep> steps; // 0 … N
    // The highest step that holds (N: the top), or -1 when even the lowest does not.
    int highest = -1;
};
// Throws model::Refused for parameters SimulateFall refuses, and a step count below 1.
Climb ClimbStatics(const FallParameters &parameters, int stepCount);
