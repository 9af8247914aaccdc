#pragma once

// The clock an animation takes its time from.

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Where an animation takes its time from: a clock that reads seconds and ticks while started.
// The program's runs on the event loop; tests put one in whose time they move by hand.
class AnimationClock
{
public:
    virtual ~AnimationClock() = default;

    // Seconds since some fixed moment.
    virtual double Now() const = 0;
    // Calls `tick` about once a screen frame until Stop.
    virtual void Start(std::function<void()> tick) = 0;
    virtual void Stop() = 0;
};

// The monotonic clock, ticking from a timer of the event loop.
class SystemAnimationClock : public AnimationClock
{
public:
    SystemAnimationClock();

    double Now() const override;
    void Start(std::function<void()> tick) override;
    void Stop() override;

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::function<void()> tick_;
};
