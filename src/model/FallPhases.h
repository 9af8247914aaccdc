#pragma once

// The real fall's equations, phase by phase: the accelerations and the contact forces of the
// ladder on the wall and the floor, on the floor alone (its foot sliding or held), at rest,
// lying flat and sliding; when friction holds it; and the impact of its top on the floor. The
// body is the ladder, a uniform rod of mass m, with a person, a point mass M, on one of its
// steps. In the run's units: lengths in L, times in √(L/g), forces in the whole weight (m + M)·g,
// impulses in (m + M)·√(g·L). Everything the masses or the friction at a contact enter is here,
// and nowhere else.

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

// The ladder and the person as one rigid body: where its centre of mass lies along the ladder
// (in L from the foot) and its moment of inertia about that centre (in (m + M)·L²).
struct FallBody
{
    Extended centre = 0.5L;
    Extended inertia = 1 / 12.0L;

    // A rod of mass `ladderMass` with `personMass` at `position` (in L from the foot).
    static FallBody Of(Extended ladderMass, Extended personMass, Extended position);
};

// Coulomb's friction at a contact: `kinetic` while it slides, up to `holding` while it does not.
struct Friction
{
    Extended kinetic = 0;
    Extended holding = 0;
};

// The floor's friction the body needs to stand at rest on the wall at this tilt with the wall's
// static friction at its limit too (the least the floor can do with), per unit of its normal
// force: a·tan θ / (1 + (1 − a)·μ_wall·tan θ), a the centre's place.
Extended NeededFloorFriction(const FallBody &body, Extended tilt, Extended wallFriction);

class FallDynamics
{
public:
    FallDynamics(const FallBody &body, Friction wall, Friction floor)
        : body_(body), wallFriction_(wall.kinetic), floorFriction_(floor.kinetic),
          wallHolding_(wall.holding), floorHolding_(floor.holding)
    {
    }

    // Static friction can hold the ladder at rest on the wall at this tilt.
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
        return floorHolding_ * held.floorForce - std::fabs(held.floorFriction);
    }
    const FallBody &Body() const { return body_; }

private:
    FallBody body_;
    Extended wallFriction_;
    Extended floorFriction_;
    Extended wallHolding_;
    Extended floorHolding_;
};
