#pragma once

// The animation of a fall over the frames of a source.

#include "core/Extended.h"

#include <functional>
#include <memory>

class AnimationClock;

// A fall to play: the ladder's tilt at each frame and when that frame shows, in seconds from the
// start at normal speed, the times ascending. The kinematic sweep is one source; anything that
// knows the ladder's tilt over time can be another.
class FallFrames
{
public:
    virtual ~FallFrames() = default;

    virtual int Count() const = 0;
    virtual double Time(int frame) const = 0;
    virtual Extended TiltDegrees(int frame) const = 0;
};

// The tilts of a sweep, spread evenly over one pass of `seconds` whatever their number.
class SweepFrames : public FallFrames
{
public:
    SweepFrames(Extended startAngle, Extended angleStep, int count, double seconds);

    int Count() const override { return count_; }
    double Time(int frame) const override;
    Extended TiltDegrees(int frame) const override;

private:
    Extended startAngle_;
    Extended angleStep_;
    int count_;
    double seconds_;
};

// Plays frames by the clock: play and pause, a step to either side, the two ends, and a speed
// from ×0.25 to ×4 in doublings. OnFrame hears of every change of the frame shown or of the state.
class FallAnimation
{
public:
    static constexpr double SlowestSpeed = 0.25;
    static constexpr double FastestSpeed = 4;

    explicit FallAnimation(std::unique_ptr<AnimationClock> clock);
    ~FallAnimation();

    // New frames start paused at the first.
    void SetFrames(std::shared_ptr<const FallFrames> frames);
    const FallFrames *Frames() const { return frames_.get(); }
    void SetClock(std::unique_ptr<AnimationClock> clock);

    int Frame() const { return frame_; }
    bool Playing() const { return playing_; }
    double Speed() const { return speed_; }

    // Plays from the frame shown, from the first once the last is reached; pauses while playing.
    void PlayPause();
    void Pause();
    // Pauses and shows the frame `delta` away, or an end.
    void Step(int delta);
    void GoToStart();
    void GoToEnd();
    void Faster();
    void Slower();

    std::function<void()> OnFrame;

private:
    void Show(int frame);
    void Tick();
    // The playing time the clock reads now, counted from the frame shown at the last anchor.
    void Anchor();

    std::unique_ptr<AnimationClock> clock_;
    std::shared_ptr<const FallFrames> frames_;
    int frame_ = 0;
    bool playing_ = false;
    double speed_ = 1;
    double anchorClock_ = 0;
    double anchorTime_ = 0;
};
