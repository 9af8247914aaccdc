#pragma once

// Jobs shared between the calling thread and helper threads started for them. The calling thread
// takes every job no helper has taken, so the work never waits for a thread that did not start:
// a helper the system refuses leaves its share to the others. Qt's thread pool cannot say so:
// in Qt 6.4 a task whose thread cannot be created never runs, and the pool counts that thread
// as busy for ever (its waitForDone never returns, and it runs nothing more).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace core {

class SharedWork
{
public:
    // Up to `helpers` threads besides the calling one.
    explicit SharedWork(int helpers);
    // Drops the jobs not begun and waits for those running, so that nothing a job refers to goes
    // while it runs, whatever ended the work early.
    ~SharedWork();
    SharedWork(const SharedWork &) = delete;
    SharedWork &operator=(const SharedWork &) = delete;

    // Queues a job, and starts a helper for it while fewer than `helpers` run. Once the system
    // refuses a helper, no more are asked for.
    void Post(std::function<void()> job);
    // Runs on the calling thread the jobs no helper has taken, and waits for the others; calls
    // progress() here after each job is done, by whichever thread. The first exception a job
    // threw is thrown here once every job is done. No job may be posted after.
    void Finish(const std::function<void()> &progress);
    // Runs queued jobs on the calling thread, or waits for the helpers', until `done()` holds; it
    // is asked under the work's lock before each job and after each end. Returns when no job is
    // left to make it hold; throws at once the first exception a job threw. Jobs may be posted
    // after it, so that a caller can keep a few jobs ahead of what it takes in.
    void HelpUntil(const std::function<bool()> &done);

    // What starts a helper: std::jthread's constructor, which throws std::system_error when the
    // system cannot start a thread. Tests put in one that refuses; an empty one puts it back.
    using Starter = std::function<std::jthread(std::function<void()> body)>;
    static void SetStarter(Starter starter);

private:
    void Help();
    // Takes the first job of the queue and runs it without the lock; notes its end.
    void RunFirst(std::unique_lock<std::mutex> &lock);

    std::mutex mutex_;
    std::condition_variable jobOrEnd_; // the helpers wait on it
    std::condition_variable jobDone_;  // the calling thread waits on it
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    size_t unreported_ = 0; // jobs done that progress() has not yet been called for
    bool closed_ = false;
    std::exception_ptr error_;
    size_t wanted_;
    // Last, so that they are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

} // namespace core
