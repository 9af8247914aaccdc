// The real fall's samples as an animation's frames.
#include "views/RealFallFrames.h"

#include <algorithm>
#include <numbers>

// Copies what it needs, so `rows` may go afterwards. The values follow the order of Frame's
// fields, as nothing names them here.
RealFallFrames::RealFallFrames(std::span<const FallSample> rows, bool person, double personShare)
    : person_(person), personShare_(personShare)
{
    frames_.reserve(rows.size());
    for (const FallSample &row : rows) {
        frames_.push_back({row.t, row.tilt, row.topX, QPointF(row.stepX, row.stepY), row.wallForce,
                           row.wallFriction, row.floorForce, row.floorFriction});
        farthestFoot_ = std::max(farthestFoot_, row.footX);
    }
}

// A tilt of 90 degrees gives π / 2.
Extended RealFallFrames::TiltRadians(int frame) const
{
    return TiltDegrees(frame) * std::numbers::pi_v<Extended> / 180;
}

// The ladder has what the person leaves of the whole weight: a share of 0.25 gives 0.75 and 0.25.
LadderForces RealFallFrames::Forces(int frame) const
{
    const Frame &f = frames_[frame];
    return {1 - personShare_, personShare_, f.wallForce,
            f.wallFriction,   f.floorForce, f.floorFriction};
}
