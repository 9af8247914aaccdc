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
    int untilCheckpoint = 0;
    for (Extended a = startAngle; a <= 90; a = a + angleStep) {
        if (chunks.count == MaxSweepPoints || a + angleStep == a)
            throw EError(refusal.arg(MaxSweepPoints));
        if (untilCheckpoint == 0) {
            chunks.starts.push_back(a);
            untilCheckpoint = chunkPoints;
        }
        --untilCheckpoint;
        ++chunks.count;
    }
    return chunks;
}

} // namespace model
