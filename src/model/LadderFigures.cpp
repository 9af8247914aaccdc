// The figures around the tracked path: every step's path, the envelope, the rungs and the equation.
#include "model/LadderFigures.h"

#include "model/FastSweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace model {

namespace {
// `samples` (at least 2) evenly spaced tilts over the range, in radians, each handed to `each`.
template <class Each> void ForEachSample(TiltRange tilts, int samples, Each each)
{
    samples = std::max(samples, 2);
    const Extended first = DegToRad(tilts.first);
    const Extended span = DegToRad(tilts.last) - first;
    for (int i = 0; i < samples; ++i)
        each(first + span * i / (samples - 1));
}

// The points `point` gives at those tilts.
template <class PointAt> std::vector<Point> Sampled(TiltRange tilts, int samples, PointAt point)
{
    std::vector<Point> path;
    path.reserve(static_cast<size_t>(std::max(samples, 2)));
    ForEachSample(tilts, samples, [&](Extended radians) { path.push_back(point(radians)); });
    return path;
}

// A drawing's sine and cosine: the fast sweep's double-double ones, within 2^-63 of the value as
// sincosl's are but in a fraction of its time, where the kernel's domain takes the tilt.
void DrawnSinCos(FastKernel kernel, Extended radians, Extended &sine, Extended &cosine)
{
    const double hi = static_cast<double>(radians);
    if (!(hi >= FastSinCosLowest && hi <= FastSinCosHighest)) {
        SinCos(radians, sine, cosine);
        return;
    }
    DoubleDouble fastSine, fastCosine;
    FastSinCos(kernel, hi, static_cast<double>(radians - hi), fastSine, fastCosine);
    sine = Extended(fastSine.hi) + fastSine.lo;
    cosine = Extended(fastCosine.hi) + fastCosine.lo;
}

// Where u = sin r or cos r may lie for coefficient × uᵖ to fall within [low, high]: its bounds
// within [-1, 1], none when no u there does.
std::optional<std::pair<Extended, Extended>> UnitRange(Extended coefficient, int power,
                                                       Extended low, Extended high)
{
    if (coefficient == 0)
        return low <= 0 && high >= 0 ? std::optional(std::pair<Extended, Extended>(-1, 1))
                                     : std::nullopt;
    const auto root = [power](Extended v) { return power == 3 ? std::cbrt(v) : v; };
    Extended from = root(low / coefficient);
    Extended to = root(high / coefficient);
    if (coefficient < 0)
        std::swap(from, to);
    if (from > 1 || to < -1)
        return std::nullopt;
    return std::pair<Extended, Extended>(std::max<Extended>(from, -1), std::min<Extended>(to, 1));
}
} // namespace

std::optional<TiltRange> TiltsWithin(Extended a, Extended b, int power, TiltRange tilts,
                                     const Box &box)
{
    const auto sines = UnitRange(a, power, box.minX, box.maxX);
    const auto cosines = UnitRange(b, power, box.minY, box.maxY);
    if (!sines || !cosines)
        return std::nullopt;
    // The sine grows with the tilt and the cosine falls; a bound at ±1 is no bound, so the
    // tilts a little beyond 90 stay in. Degrees and radians convert as the paths' tilts do.
    Extended first = tilts.first;
    Extended last = tilts.last;
    if (sines->first > -1)
        first = std::max(first, RadToDeg(std::asin(sines->first)));
    if (sines->second < 1)
        last = std::min(last, RadToDeg(std::asin(sines->second)));
    if (cosines->second < 1)
        first = std::max(first, RadToDeg(std::acos(cosines->second)));
    if (cosines->first > -1)
        last = std::min(last, RadToDeg(std::acos(cosines->first)));
    if (first > last)
        return std::nullopt;
    return TiltRange{first, last};
}

TiltRange SweepTilts(const Sweep &sweep, int count)
{
    return {sweep.startAngle,
            sweep.startAngle + sweep.angleStep * static_cast<Extended>(std::max(count - 1, 0))};
}

Point PointAlong(Extended length, Extended distance, Extended radians)
{
    Extended sine, cosine;
    SinCos(radians, sine, cosine);
    return {sine * (length - distance), cosine * distance};
}

std::vector<Point> StepPath(Extended length, Extended distance, TiltRange tilts, int samples)
{
    return Sampled(tilts, samples,
                   [&](Extended radians) { return PointAlong(length, distance, radians); });
}

std::vector<std::vector<Point>> StepPaths(Extended length, std::span<const Extended> distances,
                                          TiltRange tilts, int samples)
{
    std::vector<std::vector<Point>> paths(distances.size());
    for (std::vector<Point> &path : paths)
        path.reserve(static_cast<size_t>(std::max(samples, 2)));
    const FastKernel kernel = BestKernel();
    ForEachSample(tilts, samples, [&](Extended radians) {
        Extended sine, cosine;
        DrawnSinCos(kernel, radians, sine, cosine);
        for (size_t i = 0; i < distances.size(); ++i)
            paths[i].push_back({sine * (length - distances[i]), cosine * distances[i]});
    });
    return paths;
}

Point EnvelopeAt(Extended length, Extended radians)
{
    Extended sine, cosine;
    SinCos(radians, sine, cosine);
    return {length * sine * sine * sine, length * cosine * cosine * cosine};
}

std::vector<Point> EnvelopePath(Extended length, TiltRange tilts, int samples)
{
    return Sampled(tilts, samples, [&](Extended radians) { return EnvelopeAt(length, radians); });
}

std::vector<int32_t> ShownSteps(int32_t stepCount, int most)
{
    const int64_t count = std::max<int64_t>(stepCount, 0);
    const int64_t shown = std::min<int64_t>(count, std::max(most, 1));
    std::vector<int32_t> steps;
    steps.reserve(shown + 1);
    for (int64_t i = 0; i <= shown; ++i)
        steps.push_back(static_cast<int32_t>(i * count / std::max<int64_t>(shown, 1)));
    return steps;
}

PathEquation PathEquationOf(const Ladder &ladder)
{
    const Extended s = ladder.StepDistance();
    const Extended a = ladder.FreeLength();
    // The top step lies k × (L / N) from the foot, which rounding can put a few units of the last
    // place off L: a difference that 15 digits of L cannot show is none.
    const Extended resolution = std::abs(ladder.Length()) * 1e-15L;
    const bool atFoot = std::abs(s) <= resolution;
    const bool atTop = std::abs(a) <= resolution;
    using Kind = PathEquation::Kind;
    const Kind kind = atFoot && atTop ? Kind::Corner
                      : atFoot        ? Kind::Floor
                      : atTop         ? Kind::Wall
                                      : Kind::Ellipse;
    return {kind, a, s};
}

} // namespace model
