#include "model/ParallelSweep.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

namespace model {

namespace {
// The sweep's own threads, so that its number of cores is its own to set.
QThreadPool &SweepThreads()
{
    static QThreadPool pool;
    return pool;
}
} // namespace

void RunChunks(int chunkCount, int cores, const std::function<void(int chunk)> &chunk,
               const std::function<void()> &whileWaiting)
{
    if (cores <= 1 || chunkCount <= 1) {
        for (int i = 0; i < chunkCount; ++i) {
            chunk(i);
            whileWaiting();
        }
        return;
    }
    QThreadPool &pool = SweepThreads();
    pool.setMaxThreadCount(cores);
    std::vector<int> chunks(static_cast<size_t>(chunkCount));
    std::iota(chunks.begin(), chunks.end(), 0);
    QSemaphore done;
    QFuture<void> future = QtConcurrent::map(&pool, chunks, [&](int i) {
        chunk(i);
        done.release();
    });
    for (int finished = 0; finished < chunkCount; ++finished) {
        done.acquire();
        whileWaiting();
    }
    future.waitForFinished();
}

} // namespace model
