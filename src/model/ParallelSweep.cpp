#include "model/ParallelSweep.h"

#include <QSemaphore>
#include <QThreadPool>

#include <exception>

namespace model {

namespace {
// The sweep's own threads, so that its number of cores is its own to set.
QThreadPool &SweepThreads()
{
    static QThreadPool pool;
    return pool;
}
} // namespace

int RunChunks(const Sweep &sweep, int cores, const std::function<void(const SweepChunk &)> &chunk,
              const std::function<void()> &whileWaiting)
{
    SweepCounter counter(sweep, SweepChunkPoints);
    if (cores <= 1) {
        while (const std::optional<SweepChunk> next = counter.Next()) {
            chunk(*next);
            whileWaiting();
        }
        return counter.Counted();
    }
    QThreadPool &pool = SweepThreads();
    pool.setMaxThreadCount(cores);
    QSemaphore done;
    int started = 0;
    // The count runs at about 3 ns a tilt, a chunk's arithmetic at about 200: the chunks start
    // well ahead of the threads that take them.
    std::exception_ptr refused;
    try {
        while (const std::optional<SweepChunk> next = counter.Next()) {
            pool.start([&chunk, &done, next = *next] {
                chunk(next);
                done.release();
            });
            ++started;
        }
    } catch (...) {
        refused = std::current_exception();
    }
    for (int finished = 0; finished < started; ++finished) {
        done.acquire();
        whileWaiting();
    }
    if (refused)
        std::rethrow_exception(refused);
    return counter.Counted();
}

} // namespace model
