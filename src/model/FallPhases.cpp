// The real fall's equations of motion, the bound of rest and the impact on the floor.
#include "model/FallPhases.h"

#include "model/Refusal.h"

#include <limits>
#include <numbers>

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
//
// Lying flat (θ = π/2) on both its ends, the floor carries the whole weight, n = 1, and a
// sliding ladder slows by the floor's friction alone: ü = −μ_floor·sign(u̇), so that from a speed
// v it stops after v/μ_floor and v²/(2μ_floor), the time and the way of the slide.

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

[[noreturn]] void RefusePainleve(Extended tilt)
{
    throw model::Refused({model::RefusalKind::Painleve, tilt * 180 / Pi});
}

} // namespace

// At the bound itself friction holds; a tilt on the bound to within the rounding of its sine
// and cosine is on the bound, since a ladder started there would only creep off it by the
// rounding's noise.
bool FallDynamics::Holds(Extended tilt) const
{
    Extended s, c;
    SinCos(tilt, s, c);
    const Extended held = 2 * c * floorFriction_ + s * floorFriction_ * wallFriction_;
    return s - held <= 16 * std::numeric_limits<Extended>::epsilon() * (s + held);
}

Motion FallDynamics::Evaluate(const FallState &x, Phase phase) const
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
            RefusePainleve(x[Tilt]);
        m.tiltAcceleration =
            (s + 2 * c * F + s * F * W + rate2 * (s * s * W - c * c * F)) / denominator;
        const Extended horizontal = (c * m.tiltAcceleration - s * rate2) / 2;
        const Extended vertical = 1 - (s * m.tiltAcceleration + c * rate2) / 2;
        m.wallForce = (horizontal - F * vertical) / (1 - F * W);
        m.floorForce = (vertical - W * horizontal) / (1 - F * W);
        m.wallFriction = W * m.wallForce;
        m.floorFriction = F * m.floorForce;
        m.footAcceleration = c * m.tiltAcceleration - s * rate2;
        m.frictionPower = std::fabs(x[TiltRate]) *
                          (floorFriction_ * m.floorForce * c + wallFriction_ * m.wallForce * s);
        break;
    }
    case Contact::FootSliding: {
        const Extended F = -floorFriction_ * phase.direction;
        const Extended denominator = 1 / 6.0L + s * (s + c * F) / 2;
        if (denominator <= 0)
            RefusePainleve(x[Tilt]);
        m.tiltAcceleration = (s + c * F) * (1 - c * rate2 / 2) / denominator;
        m.floorForce = 1 - (s * m.tiltAcceleration + c * rate2) / 2;
        m.floorFriction = F * m.floorForce;
        m.footAcceleration = m.floorFriction + (c * m.tiltAcceleration - s * rate2) / 2;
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
            halfTan <= floorFriction_ ? 0
                                      : (halfTan - floorFriction_) / (2 * halfTan - floorFriction_);
        m.wallForce = halfTan * (1 - 2 * wallShare);
        m.floorForce = 1 - wallShare;
        m.wallFriction = wallShare;
        m.floorFriction = -m.wallForce;
        break;
    }
    case Contact::FlatSliding:
        m.floorForce = 1;
        m.floorFriction = -floorFriction_ * phase.direction;
        m.footAcceleration = m.floorFriction;
        m.frictionPower = floorFriction_ * std::fabs(x[FootRate]);
        break;
    case Contact::FlatAtRest:
        m.floorForce = 1;
        break;
    }
    return m;
}

// The top strikes the floor with the ladder flat: the centre moves at (u̇, −½θ̇) and the ladder
// turns at θ̇. The floor gives the top (½ to the wall's side of the centre) the impulse P_t up
// and the foot (½ to the other side) P_f, each with a friction impulse along x, which has no
// moment about the centre of a ladder lying flat. The impact is plastic: neither end rebounds,
// so the centre's fall and the turning both stop,
//   P_t + P_f = ½θ̇              (momentum along y)
//   (P_f − P_t)·½ = −θ̇/12       (angular momentum about the centre, I = 1/12)
// that is P_t = θ̇/3 and P_f = θ̇/6, both pushing, as a floor can. Both ends slide along x at u̇
// while the impulses act, so Coulomb's friction takes up to μ_floor·(P_t + P_f) = μ_floor·θ̇/2
// of the momentum along x, against the slide, and stops it if that is all there is:
//   u̇' = sign(u̇)·max(0, |u̇| − μ_floor·θ̇/2).
// The kinetic energy before is ½u̇² + ⅛θ̇² + θ̇²/24 = ½u̇² + θ̇²/6; after, ½u̇'².
Impact FallDynamics::Strike(Extended tiltRate, Extended footRate) const
{
    Impact impact;
    impact.topImpulse = tiltRate / 3;
    impact.footImpulse = tiltRate / 6;
    const Extended speed = std::fabs(footRate);
    const Extended slid = std::max(Extended(0), speed - floorFriction_ * tiltRate / 2);
    impact.slideRate = footRate < 0 ? -slid : slid;
    impact.frictionImpulse = impact.slideRate - footRate;
    impact.energyLoss = (speed * speed - slid * slid) / 2 + tiltRate * tiltRate / 6;
    return impact;
}

Extended FallDynamics::SlideTime(const FallState &start) const
{
    if (floorFriction_ == 0)
        return std::numeric_limits<Extended>::infinity();
    return std::fabs(start[FootRate]) / floorFriction_;
}

FallState FallDynamics::SlideAt(const FallState &start, Extended elapsed) const
{
    const Extended speed = std::fabs(start[FootRate]);
    const Extended direction = start[FootRate] < 0 ? -1 : 1;
    const Extended way = speed * elapsed - floorFriction_ * elapsed * elapsed / 2;
    FallState x = start;
    x[Foot] = start[Foot] + direction * way;
    x[FootRate] = direction * (speed - floorFriction_ * elapsed);
    x[Work] = start[Work] + floorFriction_ * way;
    return x;
}
