#include "views/RealFallFrames.h"

#include <algorithm>
#include <numbers>

RealFallFrames::RealFallFrames(std::span<const FallSample> rows, bool person) : person_(person)
{
    frames_.reserve(rows.size());
    for (const FallSample &row : rows) {
        frames_.push_back({row.t, row.tilt, row.topX, QPointF(row.stepX, row.stepY)});
        farthestFoot_ = std::max(farthestFoot_, row.footX);
    }
}

Extended RealFallFrames::TiltRadians(int frame) const
{
    return TiltDegrees(frame) * std::numbers::pi_v<Extended> / 180;
}
