// The real fall's equations of motion, the bound of rest and the impact on the floor.
#include "model/FallPhases.h"

#include "model/Refusal.h"

#include <limits>
#include <numbers>

// The equations of motion. Units: lengths in L, time in √(L/g), forces in the weight (m + M)·g,
// so that θ̇² is θ̇²·L/g and θ̈ is θ̈·L/g. The foot is at (u, 0), the top at (u − sin θ, cos θ);
// the centre of mass lies a along the ladder from the foot, at (u − a·sin θ, a·cos θ), and k² is
// the moment of inertia about it: for the rod alone a = ½ and k² = 1/12; with the person M at σ
// (in L), a = (m/2 + M·σ)/(m + M) and k² = [m/12 + m(½ − a)² + M(σ − a)²]/(m + M). N and n are
// the wall's and the floor's normal forces, f_w the wall's friction (upwards) and f the floor's
// (away from the wall). Newton and the moment about the centre of mass:
//   ü − a(cos θ·θ̈ − sin θ·θ̇²) = N + f
//      −a(sin θ·θ̈ + cos θ·θ̇²) = n + f_w − 1
//                         k²·θ̈ = a(sin θ·n + cos θ·f) − (1 − a)(sin θ·f_w + cos θ·N)
// On the wall u = sin θ (the first line then fixes N); off it N = 0. Sliding friction is
// f = F·n and f_w = W·N with F = −μ_floor·sign(u̇), W = μ_wall·(the top moving down), the kinetic
// coefficients. On the wall the first two lines give N and n linear in θ̈ (with s = sin θ,
// c = cos θ, D = 1 − FW):
//   N = [H − F·V] / D,  n = [V − W·H] / D,  H = (1 − a)(c·θ̈ − s·θ̇²),  V = 1 − a(s·θ̈ + c·θ̇²)
// and the moment then θ̈; for a = ½ it is
//   θ̈ = [s + 2cF + sFW + θ̇²(s²W − c²F)] / [2/3 + FW/3 + sc(F + W)].
// Off the wall, sliding: θ̈ = a(s + cF)(1 − a·c·θ̇²) / (k² + a²·s(s + cF)); with the foot held,
// the body turns about it: θ̈ = a·s / (k² + a²) (3s/2 for the rod). At rest on the wall with
// both frictions at their static limits, f = −μ_floor·n and f_w = μ_wall·N, the moment balances
// at a·s = μ_floor·(c + (1 − a)·s·μ_wall): friction holds the ladder while
//   μ_floor ≥ a·tan θ / (1 + (1 − a)·μ_wall·tan θ),
// a·tan θ for a smooth wall. Without friction energy conservation gives
// θ̇²·(a² + k² + (1 − 2a)c²) = 2a(cos θ₀ − c) and N vanishes where c·θ̈ = s·θ̇², a cubic in c:
//   (a² + k² + (1 − 2a)c²)(3c − 2 cos θ₀) = 2(2a − 1)c²(cos θ₀ − c),
// so that the rod alone leaves the wall at cos θ = ⅔ cos θ₀.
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

FallBody FallBody::Of(Extended ladderMass, Extended personMass, Extended position)
{
    const Extended total = ladderMass + personMass;
    FallBody body;
    body.centre = (ladderMass / 2 + personMass * position) / total;
    const Extended rodOffset = 0.5L - body.centre, personOffset = position - body.centre;
    body.inertia = (ladderMass / 12 + ladderMass * rodOffset * rodOffset +
                    personMass * personOffset * personOffset) /
                   total;
    return body;
}

Extended NeededFloorFriction(const FallBody &body, Extended tilt, Extended wallFriction)
{
    Extended s, c;
    SinCos(tilt, s, c);
    const Extended a = body.centre;
    return a * s / (c + (1 - a) * s * wallFriction);
}

// At the bound itself friction holds; a tilt on the bound to within the rounding of its sine
// and cosine is on the bound, since a ladder started there would only creep off it by the
// rounding's noise.
bool FallDynamics::Holds(Extended tilt) const
{
    Extended s, c;
    SinCos(tilt, s, c);
    const Extended a = body_.centre;
    const Extended turning = a * s;
    const Extended held = floorHolding_ * (c + (1 - a) * s * wallHolding_);
    return turning - held <= 16 * std::numeric_limits<Extended>::epsilon() * (turning + held);
}

Motion FallDynamics::Evaluate(const FallState &x, Phase phase) const
{
    Extended s, c;
    SinCos(x[Tilt], s, c);
    const Extended rate2 = x[TiltRate] * x[TiltRate];
    const Extended a = body_.centre, k2 = body_.inertia;
    Motion m;
    switch (phase.contact) {
    case Contact::WallAndFloor: {
        // The ladder slides down: the foot away from the wall, the top down it. N and n as
        // N0 + N1·θ̈ and n0 + n1·θ̈, then the moment for θ̈.
        const Extended F = -floorFriction_, W = wallFriction_;
        const Extended D = 1 - F * W;
        const Extended H0 = -(1 - a) * s * rate2, H1 = (1 - a) * c;
        const Extended V0 = 1 - a * c * rate2, V1 = -a * s;
        const Extended N0 = (H0 - F * V0) / D, N1 = (H1 - F * V1) / D;
        const Extended n0 = (V0 - W * H0) / D, n1 = (V1 - W * H1) / D;
        const Extended floorArm = a * (s + c * F), wallArm = (1 - a) * (c + s * W);
        const Extended denominator = k2 - floorArm * n1 + wallArm * N1;
        if (denominator <= 0)
            RefusePainleve(x[Tilt]);
        m.tiltAcceleration = (floorArm * n0 - wallArm * N0) / denominator;
        m.wallForce = N0 + N1 * m.tiltAcceleration;
        m.floorForce = n0 + n1 * m.tiltAcceleration;
        m.wallFriction = W * m.wallForce;
        m.floorFriction = F * m.floorForce;
        m.footAcceleration = c * m.tiltAcceleration - s * rate2;
        m.frictionPower = std::fabs(x[TiltRate]) *
                          (floorFriction_ * m.floorForce * c + wallFriction_ * m.wallForce * s);
        break;
    }
    case Contact::FootSliding: {
        const Extended F = -floorFriction_ * phase.direction;
        const Extended denominator = k2 + a * a * s * (s + c * F);
        if (denominator <= 0)
            RefusePainleve(x[Tilt]);
        m.tiltAcceleration = a * (s + c * F) * (1 - a * c * rate2) / denominator;
        m.floorForce = 1 - a * (s * m.tiltAcceleration + c * rate2);
        m.floorFriction = F * m.floorForce;
        m.footAcceleration = m.floorFriction + a * (c * m.tiltAcceleration - s * rate2);
        m.frictionPower = floorFriction_ * m.floorForce * std::fabs(x[FootRate]);
        break;
    }
    case Contact::FootHeld:
        m.tiltAcceleration = a * s / (k2 + a * a);
        m.floorForce = 1 - a * (s * m.tiltAcceleration + c * rate2);
        m.floorFriction = a * (s * rate2 - c * m.tiltAcceleration);
        break;
    case Contact::AtRest: {
        // Statics leave the share of the two frictions open. The convention: the floor's
        // friction takes what it can (up to its static limit), the wall's the rest. With the
        // wall's friction 0, n = 1 and N = −f = a·tan θ; beyond the floor's limit f = −μ·n,
        // N = μ·n, and the moment gives n = (1 − a)·s / (s − μ·c), f_w = 1 − n.
        const Extended needed = a * s / c;
        if (needed <= floorHolding_) {
            m.wallForce = needed;
            m.floorForce = 1;
        } else {
            m.floorForce = (1 - a) * s / (s - floorHolding_ * c);
            m.wallForce = floorHolding_ * m.floorForce;
            m.wallFriction = 1 - m.floorForce;
        }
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

// The top strikes the floor with the ladder flat: the centre moves at (u̇, −a·θ̇) and the body
// turns at θ̇. The floor gives the top (1 − a to the wall's side of the centre) the impulse P_t
// up and the foot (a to the other side) P_f, each with a friction impulse along x, which has no
// moment about the centre of a ladder lying flat. The impact is plastic: neither end rebounds,
// so the centre's fall and the turning both stop,
//   P_t + P_f = a·θ̇                    (momentum along y)
//   a·P_f − (1 − a)·P_t = −k²·θ̇         (angular momentum about the centre)
// that is P_t = (a² + k²)·θ̇ and P_f = (a(1 − a) − k²)·θ̇ (θ̇/3 and θ̇/6 for the rod), both
// pushing, as a floor can: no body on [0, 1] with its centre at a has k² above a(1 − a). Both
// ends slide along x at u̇ while the impulses act, so Coulomb's friction takes up to
// μ_floor·(P_t + P_f) = μ_floor·a·θ̇ of the momentum along x, against the slide, and stops it if
// that is all there is:
//   u̇' = sign(u̇)·max(0, |u̇| − μ_floor·a·θ̇).
// The kinetic energy before is ½u̇² + ½(a² + k²)·θ̇²; after, ½u̇'².
Impact FallDynamics::Strike(Extended tiltRate, Extended footRate) const
{
    const Extended a = body_.centre, aboutTop = a * a + body_.inertia;
    Impact impact;
    impact.topImpulse = aboutTop * tiltRate;
    impact.footImpulse = a * tiltRate - impact.topImpulse;
    const Extended speed = std::fabs(footRate);
    const Extended slid = std::max(Extended(0), speed - floorFriction_ * a * tiltRate);
    impact.slideRate = footRate < 0 ? -slid : slid;
    impact.frictionImpulse = impact.slideRate - footRate;
    impact.energyLoss = (speed * speed - slid * slid) / 2 + aboutTop * tiltRate * tiltRate / 2;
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
