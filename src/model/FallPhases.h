#pragma once

// The real fall's equations, phase by phase: the accelerations and the contact forces of the
// ladder on the wall and the floor, on the floor alone (its foot sliding or held), at rest,
// lying flat and sliding; when friction holds it; and the impact of its top on the floor. In the
// run's units: lengths in L, times in √(L/g), forces in the weight m·g, impulses in m·√(g·L).
// Everything the ladder's mass or the friction at a contact enters is here, and nowhere else.

#include "core/Extended.h"

#include <array>

// θ, θ̇, the foot's u and u̇, and the work done against friction so far.
using FallState = std::array<Extended, 5>;
enum FallComponent
{
    Tilt,
    TiltRate,
    Foot,
    FootRate,
    Work,
};

enum class Contact
{
    WallAndFloor, // the top slides down the wall, the foot away from it
    FootSliding,  // off the wall, the foot sliding on the floor
    FootHeld,     // off the wall, friction holds the foot
    AtRest,       // on the wall, friction holds the ladder
    FlatSliding,  // lying on the floor, sliding along it
    FlatAtRest,   // lying on the floor, at rest
};

struct Phase
{
    Contact contact = Contact::WallAndFloor;
    int direction = 1; // of the sliding foot: +1 away from the wall
};

// Signed along +x and +y: the wall pushes along +x and rubs along y, the floor pushes along +y
// and rubs along x. The floor's forces are all it exerts, on the foot and, lying flat, the top.
struct Motion
{
    Extended tiltAcceleration = 0;
    Extended footAcceleration = 0;
    Extended wallForce = 0;
    Extended floorForce = 0;
    Extended wallFriction = 0;
    Extended floorFriction = 0;
    Extended frictionPower = 0;
};

// What the top's strike on the floor leaves: the ladder flat, its turning and its fall stopped,
// sliding at slideRate along x (0: at rest); the impulses it took, and the kinetic energy lost.
struct Impact
{
    Extended slideRate = 0;
    Extended topImpulse = 0;
    Extended footImpulse = 0;
    Extended frictionImpulse = 0;
    Extended energyLoss = 0;
};

class FallDynamics
{
public:
    FallDynamics(Extended wallFriction, Extended floorFriction)
        : wallFriction_(wallFriction), floorFriction_(floorFriction)
    {
    }

    // Friction can hold the ladder at rest on the wall at this tilt.
    bool Holds(Extended tilt) const;
    // Throws model::Refused (Painleve) where friction admits no motion of a rigid ladder.
    Motion Evaluate(const FallState &x, Phase phase) const;
    // The strike of a ladder lying flat with the tilt rate and the foot's rate of x.
    Impact Strike(Extended tiltRate, Extended footRate) const;

    // Lying flat and sliding from `start`: how long until friction stops it (infinite on a
    // frictionless floor), and where it is after `elapsed` of that time.
    Extended SlideTime(const FallState &start) const;
    FallState SlideAt(const FallState &start, Extended elapsed) const;

    // The friction the held foot has to spare: positive while it holds.
    Extended HeldMargin(const Motion &held) const
    {
        return floorFriction_ * held.floorForce - std::fabs(held.floorFriction);
    }
    Extended FloorFriction() const { return floorFriction_; }

private:
    Extended wallFriction_;
    Extended floorFriction_;
};
