// The animation of a fall: its frames from the sweep, the speed, play and pause, the frame
// shown.
#include "views/FallAnimation.h"

#include "views/AnimationClock.h"

#include <algorithm>
#include <utility>

SweepFrames::SweepFrames(Extended startAngle, Extended angleStep, int count, double seconds)
    : startAngle_(startAngle), angleStep_(angleStep), count_(count), seconds_(seconds)
{
}

double SweepFrames::Time(int frame) const
{
    // Frame 0 is at zero and the last at seconds_: 5 frames over 2 s stand 0.5 s apart. A single
    // frame would divide by zero.
    return count_ > 1 ? seconds_ * frame / (count_ - 1) : 0;
}

Extended SweepFrames::TiltDegrees(int frame) const
{
    return startAngle_ + angleStep_ * static_cast<Extended>(frame);
}

FallAnimation::FallAnimation(std::unique_ptr<AnimationClock> clock) : clock_(std::move(clock)) {}

FallAnimation::~FallAnimation()
{
    clock_->Stop();
}

void FallAnimation::SetFrames(std::shared_ptr<const FallFrames> frames)
{
    Pause();
    frames_ = std::move(frames);
    Show(0);
}

void FallAnimation::SetClock(std::unique_ptr<AnimationClock> clock)
{
    // The old clock must stop before it is destroyed. Its anchor goes unused, since PlayPause
    // anchors anew.
    Pause();
    clock_ = std::move(clock);
}

void FallAnimation::PlayPause()
{
    if (playing_) {
        Pause();
        return;
    }
    if (!frames_ || frames_->Count() < 2)
        return;
    if (frame_ == frames_->Count() - 1)
        frame_ = 0;
    // Set before Show, so that OnFrame already sees the playing state.
    playing_ = true;
    Anchor();
    clock_->Start([this] { Tick(); });
    Show(frame_);
}

void FallAnimation::Pause()
{
    if (!playing_)
        return;
    playing_ = false;
    clock_->Stop();
    Show(frame_);
}

void FallAnimation::Step(int delta)
{
    Pause();
    Show(frame_ + delta);
}

void FallAnimation::GoToStart()
{
    Pause();
    Show(0);
}

void FallAnimation::GoToEnd()
{
    Pause();
    Show(frames_ ? frames_->Count() - 1 : 0);
}

void FallAnimation::Faster()
{
    // Playing time restarts from the shown frame before the speed changes; otherwise a second
    // already played at ×1 would count as two at ×2, and the picture would jump.
    Anchor();
    speed_ = std::min(speed_ * 2, FastestSpeed);
    Show(frame_);
}

void FallAnimation::Slower()
{
    Anchor();
    speed_ = std::max(speed_ / 2, SlowestSpeed);
    Show(frame_);
}

void FallAnimation::Anchor()
{
    if (!frames_ || frames_->Count() == 0)
        return;
    anchorClock_ = clock_->Now();
    anchorTime_ = frames_->Time(frame_);
}

void FallAnimation::Tick()
{
    const double time = anchorTime_ + (clock_->Now() - anchorClock_) * speed_;
    const int last = frames_->Count() - 1;
    // The last frame whose time has come, by halving: the times ascend. (std::ranges'
    // partition_point over an iota view does not compile with clang 14 and GCC 12's library.)
    int first = 0;
    // Frames before first have come, those from first + count on have not. With times 0, 0.5, 1,
    // 1.5, 2 and time 1.2, first ends at 3 and frame is 2.
    int count = last + 1;
    while (count > 0) {
        const int half = count / 2;
        if (frames_->Time(first + half) <= time) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const int frame = first - 1;
    if (frame >= last) {
        // Set directly, so that the Show in Pause reports the last frame and the paused state in
        // one OnFrame.
        frame_ = last;
        Pause();
        return;
    }
    if (frame != frame_)
        Show(frame);
}

void FallAnimation::Show(int frame)
{
    const int count = frames_ ? frames_->Count() : 0;
    // With no frames the upper bound is still 0, so the clamp's range stays valid and frame_ is 0.
    frame_ = std::clamp(frame, 0, std::max(count - 1, 0));
    if (OnFrame)
        OnFrame();
}
