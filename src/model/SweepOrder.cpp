#include "model/SweepOrder.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace model {

namespace {
// Points a falling run is walked back in at a time.
constexpr int Chunk = 4096;

double XAt(const Ladder &ladder, Extended angle)
{
    return ToDouble(ladder.StepAt(DegToRad(angle)).x);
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
    RunCursor(const Run &run, const Ladder &ladder, Extended step)
        : run_(run), ladder_(ladder), step_(step)
    {
        if (run_.rising) {
            angle_ = run_.checkpoints.front();
            x_ = XAt(ladder_, angle_);
        } else {
            chunk_ = int(run_.checkpoints.size()) - 1;
            LoadChunk();
        }
    }

    double X() const { return x_; }
    Extended Tilt() const { return run_.rising ? angle_ : tilts_[at_]; }

    // False once the run is done.
    bool Advance()
    {
        if (++emitted_ == run_.length)
            return false;
        if (run_.rising) {
            angle_ = angle_ + step_;
            x_ = XAt(ladder_, angle_);
        } else if (at_ == 0) {
            --chunk_;
            LoadChunk();
        } else {
            x_ = xs_[--at_];
        }
        return true;
    }

private:
    // The chunk's points forwards, to be handed out from its last.
    void LoadChunk()
    {
        const int size = std::min(Chunk, run_.length - chunk_ * Chunk);
        tilts_.resize(size);
        xs_.resize(size);
        Extended angle = run_.checkpoints[chunk_];
        for (int i = 0; i < size; ++i) {
            tilts_[i] = angle;
            xs_[i] = XAt(ladder_, angle);
            angle = angle + step_;
        }
        at_ = size - 1;
        x_ = xs_[at_];
    }

    const Run &run_;
    const Ladder &ladder_;
    Extended step_;
    int emitted_ = 0;
    Extended angle_ = 0;
    double x_ = 0;
    int chunk_ = 0;
    int at_ = 0;
    std::vector<Extended> tilts_;
    std::vector<double> xs_;
};

std::vector<Run> RunsOf(const Ladder &ladder, const Sweep &sweep, int count)
{
    std::vector<Run> runs;
    Extended angle = sweep.startAngle;
    double previous = 0;
    for (int i = 0; i < count; ++i, angle = angle + sweep.angleStep) {
        const double x = XAt(ladder, angle);
        Run *run = runs.empty() ? nullptr : &runs.back();
        // The second point of a run says which way it goes.
        if (run && run->length == 1)
            run->rising = x >= previous;
        if (!run || (run->rising ? x < previous : x >= previous)) {
            runs.emplace_back();
            run = &runs.back();
        }
        if (run->length % Chunk == 0)
            run->checkpoints.push_back(angle);
        ++run->length;
        previous = x;
    }
    return runs;
}
} // namespace

void TiltsInAscendingX(const Ladder &ladder, const Sweep &sweep, int count,
                       const std::function<void(Extended tilt, double x)> &each)
{
    const std::vector<Run> runs = RunsOf(ladder, sweep, count);
    std::vector<RunCursor> cursors;
    cursors.reserve(runs.size());
    for (const Run &run : runs)
        cursors.emplace_back(run, ladder, sweep.angleStep);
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
        each(cursors[run].Tilt(), cursors[run].X());
        if (cursors[run].Advance())
            next.push(run);
    }
}

} // namespace model
