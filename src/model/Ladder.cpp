// The kinematic ladder's formulas, each in the order of operations the curve is drawn with.
#include "model/Ladder.h"

#include "model/Refusal.h"

#include <algorithm>
#include <cmath>

namespace model {

Extended StepSpacing(Extended length, int32_t stepCount)
{
    return Divide(length, static_cast<Extended>(stepCount));
}

Ladder::Ladder(Extended length, Extended stepSpacing, int32_t stepNumber)
    : length_(length), stepDistance_(Checked(static_cast<Extended>(stepNumber) * stepSpacing)),
      freeLength_(Checked(length - stepDistance_))
{
}

Pose Ladder::PoseAt(Extended radians) const
{
    Extended sine, cosine;
    SinCos(radians, sine, cosine);
    return {{length_ * sine, 0}, {0, length_ * cosine}, StepAt(radians)};
}

std::optional<Extended> Ladder::TiltAt(Point point) const
{
    if (freeLength_ != 0 && stepDistance_ != 0)
        return std::atan2(point.x / freeLength_, point.y / stepDistance_);
    if (stepDistance_ == 0 && length_ != 0)
        return std::asin(std::clamp(point.x / length_, -1.0L, 1.0L));
    if (stepDistance_ != 0)
        return std::acos(std::clamp(point.y / stepDistance_, -1.0L, 1.0L));
    return std::nullopt;
}

namespace {
// Adds the step to the angle while the angle is at most 90, up to `tilts` times, one addition at
// a time, and returns the tilts it passed, or -1 when the step no longer changes the angle. On
// copies, so that the angle and the step stay in registers.
// Kept out of line: inlined, GCC keeps the angle in memory.
[[gnu::noinline]] int AddOneByOne(Extended &angle, Extended step, int tilts)
{
    Extended a = angle;
    int count = 0;
    for (; count < tilts && a <= 90; ++count) {
        const Extended next = a + step;
        if (next == a)
            return -1;
        a = next;
    }
    angle = a;
    return count;
}

// How many of the next additions, at most `wanted`, can be made at once from `angle`, each
// giving exactly what adding the step to the angle before it gives, and the angle they reach.
//
// Within the binade [2^(e-1), 2^e) of a positive angle the extended values lie u =
// 2^(e-64) apart, the angle is m·u, and the step (q + ρ)·u with a whole q >= 1 and 0 <= ρ < 1.
// While the exact sum stays below 2^e, it rounds to (m + q)·u for ρ < 1/2 and to (m + q + 1)·u
// for ρ > 1/2, whatever m: every addition adds the same D·u, the one the first addition shows.
// Only ρ = 1/2, a tie, depends on m (to even); such a step is left to single additions. The sum
// stays below 2^e while the angle it starts from is at most 2^e − (D + 1)·u.
int AdditionsAtOnce(Extended &angle, Extended step, int wanted)
{
    if (!(angle > 0) || !(step > 0) || !std::isfinite(angle) || wanted <= 0)
        return 0;
    int exponent = 0;
    std::frexp(angle, &exponent);
    const Extended unit = std::ldexp(1.0L, exponent - 64);
    const Extended binadeEnd = std::ldexp(1.0L, exponent);
    const Extended next = angle + step;
    if (!(step >= unit) || !(next < binadeEnd))
        return 0;
    // Exact: a multiple of u below 2^e; and the step's remainder against it too (Sterbenz: the
    // increment lies within a unit of the step, which is at least one unit).
    const Extended increment = next - angle;
    const Extended remainder = step - increment;
    if (std::fabs(remainder) * 2 == unit)
        return 0;
    using Units = unsigned long long;
    const auto inUnits = [exponent](Extended value) {
        return static_cast<Units>(std::ldexp(value, 64 - exponent));
    };
    const Units start = inUnits(angle);
    const Units increase = inUnits(increment);
    // The last angle an addition may start from, and, where 90 lies in this binade, the last
    // tilt to count: the additions stop at the first angle beyond it.
    const Units lastStart = ~Units(0) - increase; // 2^64 − 1 − D
    Units additions = lastStart < start ? 0 : (lastStart - start) / increase + 1;
    if (90 < binadeEnd) {
        const Units ninety = inUnits(90);
        additions = std::min(additions, ninety < start ? 0 : (ninety - start) / increase + 1);
    }
    const int made = static_cast<int>(std::min<Units>(additions, static_cast<Units>(wanted)));
    angle = std::ldexp(static_cast<Extended>(start + static_cast<Units>(made) * increase),
                       exponent - 64);
    return made;
}

// Adds the step to the angle while the angle is at most 90, up to `tilts` times, and returns the
// tilts it passed, or -1 when the step no longer changes the angle: as many additions at once as
// the binade allows, one at a time where it does not (a tie, the binade's end, an angle not
// above 0), a few before the next try.
int CountTilts(Extended &angle, Extended step, int tilts)
{
    constexpr int SingleAdditions = 64;
    int count = 0;
    while (count < tilts && angle <= 90) {
        int made = AdditionsAtOnce(angle, step, tilts - count);
        if (made == 0)
            made = AddOneByOne(angle, step, std::min(SingleAdditions, tilts - count));
        if (made < 0)
            return -1;
        count += made;
    }
    return count;
}

[[noreturn]] void RefuseTooManyPoints()
{
    throw Refused({RefusalKind::SweepPoints, MaxSweepPoints});
}

// A step that would need far more points is refused without counting.
void RefuseFarTooSmall(const Sweep &sweep)
{
    if (!(sweep.angleStep > 0) || (90 - sweep.startAngle) / sweep.angleStep > 2.0L * MaxSweepPoints)
        RefuseTooManyPoints();
}
} // namespace

SweepCounter::SweepCounter(const Sweep &sweep, int chunkPoints)
    : angle_(sweep.startAngle), step_(sweep.angleStep), chunkPoints_(chunkPoints)
{
    // Tilts are counted by the same additions the sweep makes, so the count is exact.
    if (!(angle_ > 90))
        RefuseFarTooSmall(sweep);
}

std::optional<SweepChunk> SweepCounter::Next()
{
    if (!(angle_ <= 90))
        return std::nullopt;
    SweepChunk chunk{counted_, angle_, 0};
    // One tilt beyond the most that may be made tells a step that makes too many.
    chunk.tilts = CountTilts(angle_, step_, std::min(chunkPoints_, MaxSweepPoints + 1 - counted_));
    if (chunk.tilts < 0 || counted_ + chunk.tilts > MaxSweepPoints)
        RefuseTooManyPoints();
    counted_ += chunk.tilts;
    return chunk;
}

int Sweep::PointCount() const
{
    SweepCounter counter(*this, MaxSweepPoints);
    while (counter.Next()) {
    }
    return counter.Counted();
}

int Sweep::MostPoints() const
{
    if (startAngle > 90)
        return 0;
    RefuseFarTooSmall(*this);
    // Every sum the additions make lies below `largest` in magnitude, so each rounds by less
    // than `rounding`: the angle grows by more than step - rounding a tilt.
    const Extended largest = 2 * std::max(std::fabs(startAngle), 90 + angleStep);
    const Extended rounding = std::nextafter(largest, INFINITY) - largest;
    if (angleStep > 2 * rounding) {
        const Extended tilts = (90 - startAngle) / (angleStep - rounding);
        // A margin for the rounding of that quotient itself.
        if (tilts < MaxSweepPoints - 2)
            return static_cast<int>(tilts * (1 + 0x1p-40L)) + 2;
    }
    return PointCount();
}

} // namespace model
