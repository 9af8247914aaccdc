#pragma once

// The fast sweep held against the 80-bit path: what each hands for the same tilts, where the two
// differ, and how many points the fast one left to the slow one. tst_fastsweep and the long
// comparison (bench/compare_sweeps) both use it.

#include "model/FastSweep.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace sweep_comparison {

// What a run of `count` tilts handed: the doubles, the error's message (empty without one) and
// the last point.
struct Handed
{
    std::vector<double> xs, ys;
    QString error;
    std::optional<model::Point> last;
};

// The 80-bit path, as the sweep made its points before the fast one.
inline Handed Reference(const model::Ladder &ladder, const model::Sweep &sweep, int count)
{
    Handed h;
    try {
        sweep.Run(ladder, count, [&](Extended, model::Point point) {
            h.last = point;
            const double x = ToDouble(point.x);
            const double y = ToDouble(point.y);
            h.xs.push_back(x);
            h.ys.push_back(y);
        });
    } catch (const EError &error) {
        h.error = error.Message();
    }
    return h;
}

inline Handed Fast(const model::FastSweep &fast, const model::Sweep &sweep, int count)
{
    Handed h;
    try {
        model::RunRounded(
            fast, sweep, count,
            [&](double x, double y) {
                h.xs.push_back(x);
                h.ys.push_back(y);
            },
            h.last);
    } catch (const EError &error) {
        h.error = error.Message();
    }
    return h;
}

inline bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The 80 bits of the value, not the padding around them.
inline bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

struct Differences
{
    // The first difference in words, or an empty text where the runs are the same.
    QString first;
    // The points that differ among those both runs handed.
    uint64_t points = 0;
};

inline Differences Compare(const Handed &fast, const Handed &reference)
{
    Differences d;
    const size_t common = std::min(fast.xs.size(), reference.xs.size());
    for (size_t i = 0; i < common; ++i) {
        if (SameBits(fast.xs[i], reference.xs[i]) && SameBits(fast.ys[i], reference.ys[i]))
            continue;
        if (d.points++ == 0)
            d.first = QStringLiteral("point %1 differs").arg(i);
    }
    if (fast.error != reference.error)
        d.first = QStringLiteral("error «%1», expected «%2»").arg(fast.error, reference.error);
    else if (fast.xs.size() != reference.xs.size())
        d.first =
            QStringLiteral("%1 points, expected %2").arg(fast.xs.size()).arg(reference.xs.size());
    else if (d.first.isEmpty() && fast.last.has_value() != reference.last.has_value())
        d.first = QStringLiteral("the last point is missing or extra");
    else if (d.first.isEmpty() && reference.last &&
             (!SameBits(fast.last->x, reference.last->x) ||
              !SameBits(fast.last->y, reference.last->y)))
        d.first = QStringLiteral("the last point differs");
    return d;
}

// The points of the sweep that the fast path leaves to the slow one.
inline int SlowPoints(const model::FastSweep &fast, const model::Sweep &sweep, int count)
{
    model::SweepBlock block;
    Extended angle = sweep.startAngle;
    int slow = 0;
    for (int first = 0; first < count; first += model::FastBlockPoints) {
        const int points = std::min(model::FastBlockPoints, count - first);
        angle = fast.Evaluate(angle, sweep.angleStep, points, block);
        slow += points - std::popcount(block.exact);
    }
    return slow;
}

// The tilts of a sweep from `start` by `step` not above 90, by the sweep's own additions, and
// at most `most` of them.
inline int TiltsUpTo90(Extended start, Extended step, int most)
{
    int count = 0;
    for (Extended a = start; a <= 90 && count < most; a = a + step)
        ++count;
    return count;
}

} // namespace sweep_comparison
