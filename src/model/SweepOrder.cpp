// The sweep's tilts in ascending x: the runs of the sweep found in one pass, then merged, each
// walked again a chunk at a time, x from the fast sweep.
#include "model/SweepOrder.h"

#include "model/FastSweep.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace model {

namespace {
// Points a run is walked in at a time (a falling run backwards, from the angles kept every
// Chunk points): the chunks of the runs being merged stay in the cache together.
constexpr int Chunk = 1024;

// The tilts of `count` points from `angle` and their x as the chart holds them: the fast sweep's
// where it is proven to be that double, the 80-bit path's elsewhere. Returns the angle after them.
Extended PointsFrom(const FastSweep &fast, Extended angle, Extended step, int count,
                    Extended *tilts, double *xs)
{
    SweepBlock block;
    for (int first = 0; first < count; first += FastBlockPoints) {
        const int points = std::min(FastBlockPoints, count - first);
        angle = fast.Evaluate(angle, step, points, block);
        for (int i = 0; i < points; ++i) {
            tilts[first + i] = block.angles[i];
            xs[first + i] = block.exact >> i & 1
                                ? block.x[i]
                                : ToDouble(ModelPoint(fast.Model(), block.angles[i]).x);
        }
    }
    return angle;
}

// Consecutive points of the sweep whose x never falls (rising) or always falls.
struct Run
{
    int length = 0;
    bool rising = true;
    // The angle at every Chunk-th point of the run, from its first.
    std::vector<Extended> checkpoints;
};

class RunCursor
{
public:
    RunCursor(const Run &run, const FastSweep &fast, Extended step)
        : run_(run), fast_(fast), step_(step),
          tilts_(static_cast<size_t>(std::min(Chunk, run.length))), xs_(tilts_.size())
    {
        LoadChunk(run_.rising ? 0 : int(run_.checkpoints.size()) - 1);
    }

    double X() const { return xs_[at_]; }
    Extended Tilt() const { return tilts_[at_]; }

    // False once the run is done.
    bool Advance()
    {
        if (++emitted_ == run_.length)
            return false;
        if (run_.rising) {
            if (++at_ == size_)
                LoadChunk(chunk_ + 1);
        } else if (at_ == 0) {
            LoadChunk(chunk_ - 1);
        } else {
            --at_;
        }
        return true;
    }

private:
    // The chunk's points forwards, to be handed out from its first or its last.
    void LoadChunk(int chunk)
    {
        chunk_ = chunk;
        size_ = std::min(Chunk, run_.length - chunk * Chunk);
        PointsFrom(fast_, run_.checkpoints[chunk], step_, size_, tilts_.data(), xs_.data());
        at_ = run_.rising ? 0 : size_ - 1;
    }

    const Run &run_;
    const FastSweep &fast_;
    Extended step_;
    int emitted_ = 0;
    int chunk_ = 0;
    int size_ = 0;
    int at_ = 0;
    std::vector<Extended> tilts_;
    std::vector<double> xs_;
};

std::vector<Run> RunsOf(const FastSweep &fast, const Sweep &sweep, int count)
{
    std::vector<Run> runs;
    std::vector<Extended> tilts(Chunk);
    std::vector<double> xs(Chunk);
    Extended angle = sweep.startAngle;
    double previous = 0;
    for (int first = 0; first < count; first += Chunk) {
        const int points = std::min(Chunk, count - first);
        angle = PointsFrom(fast, angle, sweep.angleStep, points, tilts.data(), xs.data());
        for (int i = 0; i < points; ++i) {
            const double x = xs[i];
            Run *run = runs.empty() ? nullptr : &runs.back();
            // The second point of a run says which way it goes.
            if (run && run->length == 1)
                run->rising = x >= previous;
            if (!run || (run->rising ? x < previous : x >= previous)) {
                runs.emplace_back();
                run = &runs.back();
            }
            if (run->length % Chunk == 0)
                run->checkpoints.push_back(tilts[i]);
            ++run->length;
            previous = x;
        }
    }
    return runs;
}
} // namespace

void TiltsInAscendingX(const Ladder &ladder, const Sweep &sweep, int count,
                       const std::function<void(Extended tilt, double x)> &each)
{
    const FastSweep fast(ladder);
    const std::vector<Run> runs = RunsOf(fast, sweep, count);
    std::vector<RunCursor> cursors;
    cursors.reserve(runs.size());
    for (const Run &run : runs)
        cursors.emplace_back(run, fast, sweep.angleStep);
    // The least x first; of equal x, the earlier run, whose points come first in the sweep.
    const auto later = [&](int a, int b) {
        return cursors[a].X() > cursors[b].X() || (cursors[a].X() == cursors[b].X() && a > b);
    };
    std::priority_queue<int, std::vector<int>, decltype(later)> next(later);
    for (int run = 0; run < int(runs.size()); ++run)
        next.push(run);
    while (!next.empty()) {
        const int run = next.top();
        next.pop();
        // The run keeps the lead as long as its x comes before the next run's.
        bool more;
        do {
            each(cursors[run].Tilt(), cursors[run].X());
            more = cursors[run].Advance();
        } while (more && (next.empty() || !later(run, next.top())));
        if (more)
            next.push(run);
    }
}

} // namespace model
