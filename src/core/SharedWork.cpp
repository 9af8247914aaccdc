// Jobs run by helper threads and the calling thread together; their failures thrown once all end.
#include "core/SharedWork.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace core {

namespace {
SharedWork::Starter &TestStarter()
{
    static SharedWork::Starter starter;
    return starter;
}
} // namespace

void SharedWork::SetStarter(Starter starter)
{
    TestStarter() = std::move(starter);
}

SharedWork::SharedWork(int helpers) : wanted_(static_cast<size_t>(std::max(helpers, 0)))
{
    // Room for every helper first: once one runs, keeping it must not fail.
    threads_.reserve(wanted_);
}

SharedWork::~SharedWork()
{
    // Declared outside the locked block, so that the dropped jobs, and whatever they captured, are
    // destroyed after the mutex is released.
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
    jobOrEnd_.notify_all();
}

void SharedWork::Post(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    jobOrEnd_.notify_one();
    if (threads_.size() >= wanted_)
        return;
    try {
        const Starter &starter = TestStarter();
        auto body = [this] { Help(); };
        threads_.push_back(starter ? starter(body) : std::jthread(body));
    } catch (const std::system_error &) {
        // The job stays queued for whoever is free. With 4 wanted and the third start refused,
        // wanted_ falls to 2 and later posts return before trying again.
        wanted_ = threads_.size();
    } catch (const std::bad_alloc &) {
        wanted_ = threads_.size();
    }
}

void SharedWork::Finish(const std::function<void()> &progress)
{
    std::unique_lock lock(mutex_);
    closed_ = true;
    jobOrEnd_.notify_all();
    for (;;) {
        // The lock is let go around progress(), so more jobs may end meanwhile; the count is read
        // again until it is 0, and only then can the loop break.
        while (unreported_ > 0) {
            --unreported_;
            lock.unlock();
            progress();
            lock.lock();
        }
        if (!queue_.empty())
            RunFirst(lock);
        else if (running_ == 0)
            break;
        else
            jobDone_.wait(lock);
    }
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
}

void SharedWork::HelpUntil(const std::function<bool()> &done)
{
    std::unique_lock lock(mutex_);
    // done() runs with the mutex held, so it must not call Post(), which would lock it again.
    while (!done()) {
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
        if (!queue_.empty())
            RunFirst(lock);
        else if (running_ == 0)
            return;
        else
            jobDone_.wait(lock);
    }
}

void SharedWork::Help()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // Closing alone does not end a helper: it first empties the queue, which the destructor
        // has already cleared but Finish() has not.
        jobOrEnd_.wait(lock, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty())
            return;
        RunFirst(lock);
    }
}

void SharedWork::RunFirst(std::unique_lock<std::mutex> &lock)
{
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    std::exception_ptr error;
    try {
        job();
    } catch (...) {
        error = std::current_exception();
    }
    // Destroys the job's captures before running_ drops, so that they are gone once the calling
    // thread sees the job as ended, and without the lock.
    job = nullptr;
    lock.lock();
    --running_;
    ++unreported_;
    // Later failures are discarded.
    if (error && !error_)
        error_ = std::move(error);
    jobDone_.notify_one();
}

} // namespace core
