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
// Adds the step to the angle while the angle is at most 90, up to `tilts` times, and returns the
// tilts it passed, or -1 when the step no longer changes the angle. On copies, so that the angle
// and the step stay in registers.
// Kept out of line: inlined, GCC keeps the angle in memory.
[[gnu::noinline]] int CountTilts(Extended &angle, Extended step, int tilts)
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
