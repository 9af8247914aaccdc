// The sweep in chunks on several cores, each queued as soon as its starting angle is counted.
#include "model/ParallelSweep.h"

#include "core/SharedWork.h"

namespace model {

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
    // The calling thread counts, then sweeps beside the helpers whatever chunks they have not
    // taken. The count takes a binade's additions at once, a chunk's arithmetic some 30 ns a
    // tilt: the chunks are queued well ahead of the threads that take them.
    core::SharedWork work(cores - 1);
    while (const std::optional<SweepChunk> next = counter.Next())
        work.Post([&chunk, next = *next] { chunk(next); });
    work.Finish(whileWaiting);
    return counter.Counted();
}

} // namespace model
