#pragma once

// The figures drawn around the tracked step's path: the paths of all the steps, the envelope of
// the ladder's positions, the rungs of the ladder at a tilt and the equation of the tracked path.
// Sampled evenly in the tilt; how many samples a drawing needs is the drawing's business.

#include "model/Ladder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace model {

// The first and the last tilt of a sweep of `count` tilts, in degrees; the last is
// start + (count - 1) × step, which a drawing cannot tell from the accumulated angle.
struct TiltRange
{
    Extended first = 0;
    Extended last = 0;
};
TiltRange SweepTilts(const Sweep &sweep, int count);

// The point at distance s from the foot of a ladder of length L at the tilt r:
// ((L - s) sin r, s cos r), the tracked step's formula for any step.
Point PointAlong(Extended length, Extended distance, Extended radians);

// `samples` (at least 2) points of that point's path, from the tilt `first` to `last` in degrees.
std::vector<Point> StepPath(Extended length, Extended distance, TiltRange tilts, int samples);
// The paths of the steps at these distances over the same tilts, as StepPath samples them: a sine
// and a cosine a sample for them all, each the fast sweep's (within 2^-63 as sincosl's, not its
// bits: the paths are only drawn).
std::vector<std::vector<Point>> StepPaths(Extended length, std::span<const Extended> distances,
                                          TiltRange tilts, int samples);

// The astroid x^(2/3) + y^(2/3) = L^(2/3) that touches every position of the ladder:
// (L sin³ r, L cos³ r), the point where the ladder at the tilt r touches it.
Point EnvelopeAt(Extended length, Extended radians);
std::vector<Point> EnvelopePath(Extended length, TiltRange tilts, int samples);

// A box of values, for what of a path shows on a plot.
struct Box
{
    Extended minX = 0;
    Extended maxX = 0;
    Extended minY = 0;
    Extended maxY = 0;
};

// The tilts, among these, whose points (a sinᵖ r, b cosᵖ r) lie in the box, for p = 1 (a step's
// path) or 3 (the envelope, a = b = L); none when no point does. The tilts are in degrees from 0
// to a little beyond 90, where such a path runs one way across the box, so its points there are
// one stretch of tilts.
std::optional<TiltRange> TiltsWithin(Extended a, Extended b, int power, TiltRange tilts,
                                     const Box &box);

// The steps 0 to N, or, for more than `most` of them, `most` + 1 spread evenly with 0 and N among
// them: as many as a drawing can tell apart.
std::vector<int32_t> ShownSteps(int32_t stepCount, int most);

// The path of the step at distance s: x²/a² + y²/b² = 1 with a = L - s and b = s. A step at the
// foot runs along the floor and one at the top along the wall; with both at once (L = 0) it stays
// at the corner. A step beyond the top (s > L) has a < 0: it runs on the far side of the wall.
// A distance from an end that 15 digits of L cannot show counts as none.
struct PathEquation
{
    enum class Kind
    {
        Ellipse,
        Floor,
        Wall,
        Corner,
    };
    Kind kind = Kind::Ellipse;
    Extended a = 0;
    Extended b = 0;
};
PathEquation PathEquationOf(const Ladder &ladder);

} // namespace model
