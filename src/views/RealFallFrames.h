#pragma once

// The real fall as frames to play in its own time.

#include "model/RealFall.h"
#include "views/FallAnimation.h"
#include "views/ForceArrows.h"

#include <QPointF>

#include <span>
#include <vector>

// The real fall to play in its own time: a frame a sample, shown at the sample's moment, so that
// the animation at ×1 runs as fast as the ladder falls and slower speeds are slow motion. Unlike
// the kinematic sweep, the ladder may stand off the wall.
class RealFallFrames : public FallFrames
{
public:
    // `person`: someone stands on the tracked step, whom the animation draws there;
    // `personShare` of the whole weight.
    explicit RealFallFrames(std::span<const FallSample> rows, bool person = false,
                            double personShare = 0);
    bool Person() const { return person_; }

    int Count() const override { return static_cast<int>(frames_.size()); }
    double Time(int frame) const override { return frames_[frame].t; }
    Extended TiltDegrees(int frame) const override { return frames_[frame].tilt; }

    // The tilt as the fall computed it: with π itself, not the kinematic curve's six decimals.
    Extended TiltRadians(int frame) const;
    // How far the ladder's top stands off the wall.
    double TopX(int frame) const { return frames_[frame].topX; }
    // Where the tracked step is.
    QPointF Step(int frame) const { return frames_[frame].step; }
    // The forces on the ladder at the frame's moment.
    LadderForces Forces(int frame) const;
    // The farthest the foot gets from the wall.
    double FarthestFoot() const { return farthestFoot_; }

private:
    struct Frame
    {
        double t;
        double tilt;
        double topX;
        QPointF step;
        double wallForce, wallFriction, floorForce, floorFriction;
    };
    std::vector<Frame> frames_;
    double farthestFoot_ = 0;
    bool person_ = false;
    double personShare_ = 0;
};
