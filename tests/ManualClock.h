#pragma once

// The animation's clock, moved by the test's hand.

#include "views/AnimationClock.h"

#include <algorithm>
#include <functional>
#include <utility>

// Time the test moves by hand, ticking as a screen would while started.
class ManualClock : public AnimationClock
{
public:
    double Now() const override { return now_; }
    void Start(std::function<void()> tick) override
    {
        tick_ = std::move(tick);
        running_ = true;
    }
    void Stop() override { running_ = false; }

    void Advance(double seconds)
    {
        const double end = now_ + seconds;
        while (running_ && now_ < end) {
            now_ = std::min(end, now_ + 1.0 / 60);
            tick_();
        }
        now_ = end;
    }

private:
    double now_ = 1000;
    std::function<void()> tick_;
    bool running_ = false;
};
