#pragma once

// A sweep on several cores: the calling thread counts the tilts chunk by chunk (SweepCounter)
// and queues each chunk as soon as the angle it starts at is known; the chunk re-accumulates from
// there on a helper thread, or on the calling thread once the count is done, and stores its
// points where the caller says. The result is that of the serial sweep, bit for bit, errors
// included, on however many threads the system lets start.

#include "model/FastSweep.h"
#include "model/Ladder.h"

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace model {

// The tilts of a chunk: short enough that the last chunks, which the other cores wait for, end
// soon after the others and the waiting thread hears of progress often, long enough that a sweep
// of a few chunks starts few threads (docs/performance.md, "Small sweeps").
inline constexpr int SweepChunkPoints = 8192;

// Below this many tilts the threads cost more than they save: the sweep stays on one core.
inline constexpr int ParallelSweepThreshold = 20000;

// The cores a sweep of `count` tilts is run on, given the cores it may use.
inline int SweepCoresFor(int count, int cores)
{
    return count < ParallelSweepThreshold ? 1 : cores;
}

// Counts the sweep's tilts in chunks of SweepChunkPoints and runs chunk(c) for each, on up to
// `cores` threads (the calling one among them), or all on the calling thread for one core;
// returns the tilts counted. A thread the system cannot start leaves its chunks to the others.
// The calling thread calls whileWaiting() after each chunk is done. A step the count refuses (its
// Refused), a chunk that throws or a whileWaiting() that throws ends the run with that exception,
// once the chunks already begun are done: the chunks not begun are dropped.
int RunChunks(const Sweep &sweep, int cores, const std::function<void(const SweepChunk &)> &chunk,
              const std::function<void()> &whileWaiting);

// How a sweep in chunks ended: the tilts stored, in sweep order from the first; the last point
// handed to the store (the one it failed on, if it failed) in 80 bits; and the error of the first
// tilt that failed, which ended the sweep there as it would have ended a serial one.
struct ChunkedOutcome
{
    int stored = 0;
    std::optional<Point> lastHanded;
    std::exception_ptr error;
};

// Sweeps on `cores` cores, handing tilt number i to store(i, x, y), its point's doubles (the fast
// sweep's, RunRounded), from several threads at once for different i; once a chunk has stored its
// tilts [first, end), its thread calls stored(first, end). A store or a tilt that throws ends its
// chunk there, and a stored() that throws ends the sweep after its chunk, with that error; what
// chunks after the first failure stored is to be ignored. `mostPoints` is Sweep::MostPoints().
template <class Store, class Stored>
ChunkedOutcome RunInChunks(const Sweep &sweep, const Ladder &ladder, int mostPoints, int cores,
                           Store &&store, Stored &&stored,
                           const std::function<void()> &whileWaiting)
{
    const FastSweep fast(ladder);
    std::vector<ChunkedOutcome> outcomes(
        static_cast<size_t>((mostPoints + SweepChunkPoints - 1) / SweepChunkPoints));
    const int count = RunChunks(
        sweep, cores,
        [&](const SweepChunk &chunk) {
            ChunkedOutcome &outcome =
                outcomes[static_cast<size_t>(chunk.firstTilt / SweepChunkPoints)];
            // Kept apart from the outcome until the chunk ends, so that a point costs no store
            // but its own.
            int tilt = chunk.firstTilt;
            std::optional<Point> last;
            try {
                RunRounded(
                    fast, Sweep{chunk.start, sweep.angleStep}, chunk.tilts,
                    [&](double x, double y) {
                        store(tilt, x, y);
                        ++tilt;
                    },
                    last);
            } catch (...) {
                outcome.error = std::current_exception();
            }
            try {
                stored(chunk.firstTilt, tilt);
            } catch (...) {
                if (!outcome.error)
                    outcome.error = std::current_exception();
            }
            outcome.lastHanded = last;
            outcome.stored = tilt;
        },
        whileWaiting);

    ChunkedOutcome result;
    const int chunks = (count + SweepChunkPoints - 1) / SweepChunkPoints;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        const ChunkedOutcome &outcome = outcomes[static_cast<size_t>(chunk)];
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
