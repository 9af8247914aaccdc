#pragma once

#include "core/Extended.h"

#include <cstdint>
#include <vector>

// The real fall of a uniform ladder released at rest against a wall: gravity, Coulomb friction at
// the wall and at the floor, the ladder leaving the wall, the foot sticking and slipping, until
// the ladder lies flat. The wall is x = 0, the floor y = 0; the tilt is measured from the
// vertical.

struct FallParameters
{
    Extended length = 2;             // L, metres
    Extended startTilt = 30;         // θ₀, degrees from the vertical, 0 ≤ θ₀ < 90
    Extended wallFriction = 0;       // μ at the top, ≥ 0
    Extended floorFriction = 0;      // μ at the foot, ≥ 0
    Extended gravity = 9.81;         // g, m/s²
    Extended stepDistance = 1.4;     // s, metres from the foot along the ladder: the tracked step
    Extended sampleInterval = 0.001; // seconds between two samples
};

enum class FallEventKind
{
    Start,
    Separation, // the top leaves the wall
    Stick,      // the sliding foot stops and friction holds it
    Slip,       // the foot starts sliding, or reverses
    Lift,       // the foot would leave the floor: free flight, where the run ends
    Impact,     // the ladder lies flat, or its top strikes the wall again; the run ends
    Rest,       // friction holds the ladder, or it stands upright; the run ends
};

// How a run ended.
enum class FallEnd
{
    Upright,        // θ₀ = 0: an equilibrium, nothing falls
    HeldByFriction, // static friction keeps the ladder where it stands
    Flat,           // it lies on the floor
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
    double wallForce;    // normal force, in units of the ladder's weight
    double floorForce;   // normal force, in units of the ladder's weight
    double energy;       // kinetic + potential, as a fraction of the starting energy
    double frictionWork; // work done against friction so far, as a fraction of it
    double topSpeed;
    double footSpeed;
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
};

class FallResult
{
public:
    // Samples at every multiple of the interval and at each event's moment, in time order.
    std::size_t SampleCount() const { return states_.size(); }
    FallSample Sample(std::size_t index) const;
    const std::vector<FallEvent> &Events() const { return events_; }
    FallEnd End() const { return end_; }

private:
    friend class FallRun;
    friend FallResult SimulateFall(const FallParameters &parameters);
    // What a sample keeps, in the run's own units: lengths in L, times in √(L/g), forces in the
    // weight. Everything else in a row follows from these and the parameters.
    struct State
    {
        double t;
        double tilt; // radians
        double tiltRate;
        double footX;
        double footVelocity;
        double frictionWork;
        double wallForce;
        double floorForce;
    };

    explicit FallResult(const FallParameters &parameters);
    void AddEvent(FallEventKind kind);

    Extended length_;
    Extended step_;
    Extended timeScale_;   // √(L/g)
    Extended startEnergy_; // in m·g·L
    std::vector<State> states_;
    std::vector<FallEvent> events_;
    FallEnd end_ = FallEnd::Flat;
};

// Throws model::Refused: a parameter out of its range (each its own kind), or a fall the model
// cannot follow within its bounds of time, steps and samples.
FallResult SimulateFall(const FallParameters &parameters);
