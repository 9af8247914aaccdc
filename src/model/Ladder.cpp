#include "model/Ladder.h"

#include <QString>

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
} // namespace

int Sweep::PointCount() const
{
    return Chunked(MaxSweepPoints).count;
}

SweepChunks Sweep::Chunked(int chunkPoints) const
{
    SweepChunks chunks;
    chunks.chunkPoints = chunkPoints;
    if (startAngle > 90)
        return chunks;
    const QString refusal = QStringLiteral("Слишком малый шаг изм. угла: больше %1 точек");
    // Tilts are counted by the same additions the sweep makes, so the count is exact; a step that
    // would need far more points is refused without counting.
    if (!(angleStep > 0) || (90 - startAngle) / angleStep > 2.0L * MaxSweepPoints)
        throw EError(refusal.arg(MaxSweepPoints));
    int count = 0;
    Extended a = startAngle;
    while (a <= 90) {
        chunks.starts.push_back(a);
        // One tilt beyond the most that may be made tells a step that makes too many.
        const int counted =
            CountTilts(a, angleStep, std::min(chunkPoints, MaxSweepPoints + 1 - count));
        if (counted < 0 || count + counted > MaxSweepPoints)
            throw EError(refusal.arg(MaxSweepPoints));
        count += counted;
    }
    chunks.count = count;
    return chunks;
}

} // namespace model
