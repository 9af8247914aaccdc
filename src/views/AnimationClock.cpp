// The program's animation clock, ticking on the event loop.
#include "views/AnimationClock.h"

#include "platform/TApplication.h"

#include <utility>

namespace {
// About one frame of a 60 Hz screen.
constexpr int TickMilliseconds = 16;
} // namespace

SystemAnimationClock::SystemAnimationClock()
{
    elapsed_.start();
    timer_.setInterval(TickMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (tick_)
            Application->Guard(tick_);
    });
}

double SystemAnimationClock::Now() const
{
    return static_cast<double>(elapsed_.nsecsElapsed()) * 1e-9;
}

void SystemAnimationClock::Start(std::function<void()> tick)
{
    tick_ = std::move(tick);
    timer_.start();
}

void SystemAnimationClock::Stop()
{
    // The tick may be what stops the clock, so it stays until the next start.
    timer_.stop();
}
