#pragma once

// The wait cursor over a long command on the user-interface thread.

#include <chrono>
#include <functional>

// The wait cursor over a command that runs long on the user-interface thread, where no event gets
// through to put it up: Poll() shows it once the command has run for ShowAfter by the clock, and
// it goes with the object.
class BusyCursor
{
public:
    // Milliseconds of a monotonic clock; tests hand in one of their own.
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds ShowAfter{100};

    explicit BusyCursor(const Clock &clock);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void Poll();

private:
    const Clock &clock_;
    const std::chrono::milliseconds start_;
    bool shown_ = false;
};

// The system's monotonic clock, in milliseconds.
std::chrono::milliseconds SteadyMilliseconds();
