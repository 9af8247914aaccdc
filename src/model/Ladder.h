#pragma once

// The kinematic ladder: a ladder leaning on the wall x = 0 with its foot on the floor y = 0,
// its tilt measured from the vertical, and the path of the step it carries as the tilt grows
// to 90 degrees. Lengths are in the ladder's unit; tilts are degrees except where named radians.

#include "core/Extended.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace model {

// The constant the trajectory has always been drawn with: six decimals, a little above pi, so
// that at 90 degrees the cosine is about -1.7e-7 rather than 0.
inline constexpr Extended SixDecimalPi = 3.141593L;

// The most tilts a sweep may sample; a smaller angle step is refused before any point is made.
inline constexpr int MaxSweepPoints = 10'000'000;

// (a × 3.141593) / 180, in that order: the product is rounded before the division.
inline Extended DegToRad(Extended degrees)
{
    return Checked(degrees * SixDecimalPi) / 180;
}

// The inverse the readout shows a tilt with: (r × 180) / 3.141593.
inline Extended RadToDeg(Extended radians)
{
    return radians * 180 / SixDecimalPi;
}

// The distance between adjacent steps, L / N; throws EZeroDivide or EInvalidOp for N = 0.
Extended StepSpacing(Extended length, int32_t stepCount);

struct Point
{
    Extended x = 0;
    Extended y = 0;
};

// Where the ladder stands at one tilt: its foot on the floor, its top on the wall, the step.
struct Pose
{
    Point foot;
    Point top;
    Point step;
};

// A ladder of length L whose step number k, counted from the foot, is tracked: that step lies
// s = k × d from the foot, d being the spacing of the steps.
class Ladder
{
public:
    Ladder() = default;
    // Throws EOverflow when s or L - s does not fit.
    Ladder(Extended length, Extended stepSpacing, int32_t stepNumber);

    Extended Length() const { return length_; }
    Extended StepDistance() const { return stepDistance_; }
    // L - s: the part of the ladder above the step, negative for a step beyond the top.
    Extended FreeLength() const { return freeLength_; }

    // The tracked step at the tilt r: ((L - s) sin r, s cos r).
    Point StepAt(Extended radians) const
    {
        Extended sine, cosine;
        SinCos(radians, sine, cosine);
        return {sine * freeLength_, cosine * stepDistance_};
    }

    Pose PoseAt(Extended radians) const;

    // The tilt in radians at which the step passes through (x, y). With s or L - s zero the other
    // alone tells it; with both zero no tilt does.
    std::optional<Extended> TiltAt(Point point) const;

private:
    Extended length_ = 0;
    Extended stepDistance_ = 0;
    Extended freeLength_ = 0;
};

// The tilts from a start angle up to 90 degrees, the angle accumulated by repeated addition
// (never start + i × step), so rounding decides whether a last tilt falls on 90 or beyond it.
//
// A sweep is split into chunks by starting each at the angle the additions reached at its first
// point: Sweep{checkpoint, angleStep}.Run(ladder, chunkPoints, sink) then gives that chunk's
// points bit for bit, since the same additions are made from the same value.
struct Sweep
{
    Extended startAngle = 0;
    Extended angleStep = 0;

    // The exact number of tilts not above 90; throws Refused (SweepPoints) when the step cannot
    // bring the angle past 90 within MaxSweepPoints tilts (a step of 0, or one too small to change
    // the angle).
    int PointCount() const;
    // At least PointCount(), known without counting wherever the step is far above the rounding
    // of the additions (by a few tilts at most); otherwise PointCount() itself. Throws as it does.
    int MostPoints() const;

    // Hands `count` tilts, in sweep order, to sink(tilt in degrees, the step's point).
    template <class Sink> void Run(const Ladder &ladder, int count, Sink &&sink) const
    {
        Extended angle = startAngle;
        for (int i = 0; i < count; ++i) {
            sink(angle, ladder.StepAt(DegToRad(angle)));
            angle = angle + angleStep;
        }
    }
};

// A chunk of a sweep: its first tilt's number, the angle the additions reached there, its tilts.
struct SweepChunk
{
    int firstTilt = 0;
    Extended start = 0;
    int tilts = 0;
};

// The tilt count made chunk by chunk, by the sweep's own additions, so that each chunk can start
// as soon as the angle it starts at is known.
class SweepCounter
{
public:
    // Throws Refused at once for a step that would need far more than MaxSweepPoints tilts.
    SweepCounter(const Sweep &sweep, int chunkPoints);

    // The next chunk of at most chunkPoints tilts; none once the angle is past 90. Throws EError
    // when the step makes more than MaxSweepPoints tilts or stops changing the angle.
    std::optional<SweepChunk> Next();
    int Counted() const { return counted_; }

private:
    Extended angle_;
    Extended step_;
    int chunkPoints_;
    int counted_ = 0;
};

} // namespace model
