#pragma once

// A sweep on several cores: the tilts are counted once, serially, recording the angle every
// chunk starts at (Sweep::Chunked); each chunk then re-accumulates from its checkpoint on a core
// of its own and stores its points where the caller says. The result is that of the serial
// sweep, bit for bit, errors included.

#include "model/Ladder.h"

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace model {

// The tilts of a chunk: about 3 ms of arithmetic on one core, so that a busy core holds the
// others up little and the waiting thread hears of progress often.
inline constexpr int SweepChunkPoints = 16384;

// Below this many tilts the threads cost more than they save: the sweep stays on one core.
inline constexpr int ParallelSweepThreshold = 20000;

// The cores a sweep of `count` tilts is run on, given the cores it may use.
inline int SweepCoresFor(int count, int cores)
{
    return count < ParallelSweepThreshold ? 1 : cores;
}

// Runs chunk(0) ... chunk(chunkCount - 1) on up to `cores` threads, or all on the calling thread
// for one core. The calling thread calls whileWaiting() after each chunk is done; it must not
// throw. chunk() must not throw either.
void RunChunks(int chunkCount, int cores, const std::function<void(int chunk)> &chunk,
               const std::function<void()> &whileWaiting);

// How a sweep in chunks ended: the tilts stored, in sweep order from the first; the last point
// handed to the store (the one it failed on, if it failed); and the error of the first tilt that
// failed, which ended the sweep there as it would have ended a serial one.
struct ChunkedOutcome
{
    int stored = 0;
    std::optional<Point> lastHanded;
    std::exception_ptr error;
};

// Sweeps the tilts of `chunks` on `cores` cores, handing tilt number i to store(i, point), from
// several threads at once for different i. A store or a tilt that throws ends its chunk there;
// what chunks after the first failure stored is to be ignored.
template <class Store>
ChunkedOutcome RunInChunks(const Sweep &sweep, const Ladder &ladder, const SweepChunks &chunks,
                           int cores, Store &&store, const std::function<void()> &whileWaiting)
{
    std::vector<ChunkedOutcome> outcomes(static_cast<size_t>(chunks.ChunkCount()));
    RunChunks(
        chunks.ChunkCount(), cores,
        [&](int chunk) {
            ChunkedOutcome &outcome = outcomes[static_cast<size_t>(chunk)];
            // Kept apart from the outcome until the chunk ends, so that a point costs no store
            // but its own.
            int tilt = chunks.FirstTilt(chunk);
            std::optional<Point> last;
            try {
                Sweep{chunks.starts[static_cast<size_t>(chunk)], sweep.angleStep}.Run(
                    ladder, chunks.TiltsIn(chunk), [&](Extended, Point point) {
                        last = point;
                        store(tilt, point);
                        ++tilt;
                    });
            } catch (...) {
                outcome.error = std::current_exception();
            }
            outcome.lastHanded = last;
            outcome.stored = tilt;
        },
        whileWaiting);

    ChunkedOutcome result;
    for (const ChunkedOutcome &outcome : outcomes) {
        result.stored = outcome.stored;
        if (outcome.lastHanded)
            result.lastHanded = outcome.lastHanded;
        if (outcome.error) {
            result.error = outcome.error;
            break;
        }
    }
    return result;
}

} // namespace model
