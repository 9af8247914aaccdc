#pragma once

// The tilts of a sweep in the order of its points on the chart. The chart keeps the points in
// ascending x, a point after every point whose x is less than or equal to its own: the sweep's
// points stably sorted by x. That order is the sweep's own for a short step below the top, the
// reverse above it, and near 90 degrees, where the constant of DegToRad takes the tilt a little
// past a right angle, the curve turns back, so a tiny step interleaves the two.
//
// Nothing is stored a point: the tilts are made again by the same additions as the sweep's, the
// sweep is cut where x turns into runs of non-decreasing or falling x, and the runs are merged.
// Each run is walked a chunk at a time from angles kept every thousand points, a falling one
// backwards. x comes from the fast sweep (FastSweep) where it is proven to be the 80-bit path's
// double and from the 80-bit path elsewhere, so it is the chart's x bit for bit.

#include "core/Extended.h"
#include "model/Ladder.h"

#include <functional>

namespace model {

// Hands each(tilt in degrees, x as the chart holds it) for the first `count` points of the sweep,
// in ascending x, points of equal x in sweep order.
void TiltsInAscendingX(const Ladder &ladder, const Sweep &sweep, int count,
                       const std::function<void(Extended tilt, double x)> &each);

} // namespace model
