#pragma once

// The sweep's points as the chart keeps them, doubles, at the speed of double arithmetic and bit
// for bit those of the 80-bit path. The tilts are accumulated and turned into radians exactly as
// in Sweep::Run (80 bits); their sine and cosine are evaluated in double-double arithmetic with a
// bound on the error, and a coordinate is taken from there only where its fast product lies
// farther from every rounding boundary of a double than that bound plus the 80-bit path's own:
// then both round to the same double. The others (about one point in a hundred) go through the
// 80-bit path itself, with its errors at the same point. HACKING.md ("The fast sweep") states
// the argument and the bounds.

#include "model/Ladder.h"

#include <cstdint>
#include <optional>

namespace model {

// The two builds of the kernel: plain doubles, or four at a time where the CPU has AVX2 and FMA.
enum class FastKernel
{
    Generic,
    Avx2
};

// Whether this CPU runs the kernel, and the best one it runs.
bool KernelRuns(FastKernel kernel);
FastKernel BestKernel();

// A double-double: hi + lo.
struct DoubleDouble
{
    double hi = 0;
    double lo = 0;
};

// The fast sine and cosine of r = hi + lo, for hi between FastSinCosLowest and FastSinCosHighest
// (the kernels' domain; the sweep's other tilts go the slow way): each
// within 2^-63 of its value plus 2^-100. For tests and the long comparison.
inline constexpr double FastSinCosLowest = 0x1p-26;
inline constexpr double FastSinCosHighest = 1.58;
void FastSinCos(FastKernel kernel, double hi, double lo, DoubleDouble &sine, DoubleDouble &cosine);

// One coordinate's factor, L - s or s, as a double-double, exactly: the fast path takes a
// coordinate only when its factor is 0 or between 2^-800 and 2^800 in magnitude, where neither
// its products overflow nor their small parts underflow.
struct FastFactor
{
    double hi = 0;
    double lo = 0;
    bool zero = false;
    bool usable = false;
};

// Points a block evaluates at once.
inline constexpr int FastBlockPoints = 64;

// A block of a sweep: the tilts as accumulated, and for each point whose bit is set in `exact`
// the model's doubles; the other points are for the 80-bit path.
struct SweepBlock
{
    Extended angles[FastBlockPoints];
    double x[FastBlockPoints];
    double y[FastBlockPoints];
    uint64_t exact = 0;
};

class FastSweep
{
public:
    // `loosening` shrinks the check's bound by that power of two: only the long comparison's
    // mutation uses it, to show that a bound too small gives wrong points.
    explicit FastSweep(const Ladder &ladder, FastKernel kernel = BestKernel(), int loosening = 0);

    // Accumulates `count` (at most FastBlockPoints) tilts from `angle` by `step` into the block,
    // and returns the angle after them.
    Extended Evaluate(Extended angle, Extended step, int count, SweepBlock &block) const;

    const Ladder &Model() const { return ladder_; }

private:
    Ladder ladder_;
    FastKernel kernel_;
    double relativeBound_;
    FastFactor x_, y_;
};

// The point of the tilt `angle` as Sweep::Run hands it, in 80 bits.
inline Point ModelPoint(const Ladder &ladder, Extended angle)
{
    return ladder.StepAt(DegToRad(angle));
}

// Sweep::Run's tilts, each point handed as sink(x, y), the doubles of its coordinates (ToDouble),
// with Run's errors at the same tilt: the first tilt whose point does not fit a double throws
// EOverflow from ToDouble, one whose radians overflow throws from DegToRad, and the tilts before
// it have been handed. `last` is then the last point handed or failed on, in 80 bits, as a sink
// of Run would have kept it; it is left alone when no tilt got that far.
template <class Sink>
void RunRounded(const FastSweep &fast, const Sweep &sweep, int count, Sink &&sink,
                std::optional<Point> &last)
{
    const Ladder &ladder = fast.Model();
    SweepBlock block;
    Extended angle = sweep.startAngle;
    // The tilt before the current one, whose point `last` keeps when the current one fails in
    // DegToRad.
    std::optional<Extended> previous;
    for (int first = 0; first < count; first += FastBlockPoints) {
        const int points = std::min(FastBlockPoints, count - first);
        angle = fast.Evaluate(angle, sweep.angleStep, points, block);
        for (int i = 0; i < points; ++i) {
            const Extended tilt = block.angles[i];
            if (block.exact >> i & 1) {
                try {
                    sink(block.x[i], block.y[i]);
                } catch (...) {
                    last = ModelPoint(ladder, tilt);
                    throw;
                }
            } else {
                Point point;
                try {
                    point = ModelPoint(ladder, tilt);
                } catch (...) {
                    if (previous)
                        last = ModelPoint(ladder, *previous);
                    throw;
                }
                last = point;
                sink(ToDouble(point.x), ToDouble(point.y));
            }
            previous = tilt;
        }
    }
    if (previous)
        last = ModelPoint(ladder, *previous);
}

} // namespace model
