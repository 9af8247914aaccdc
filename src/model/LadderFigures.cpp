#include "model/LadderFigures.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {
// `samples` evenly spaced tilts over the range, in radians, each handed to `point`.
template <class PointAt> std::vector<Point> Sampled(TiltRange tilts, int samples, PointAt point)
{
    samples = std::max(samples, 2);
    const Extended first = DegToRad(tilts.first);
    const Extended span = DegToRad(tilts.last) - first;
    std::vector<Point> path;
    path.reserve(samples);
    for (int i = 0; i < samples; ++i)
        path.push_back(point(first + span * i / (samples - 1)));
    return path;
}
} // namespace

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
