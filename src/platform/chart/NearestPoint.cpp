// The search for the point of a line nearest to a spot of its plot.
#include "platform/chart/NearestPoint.h"

#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace {
// How many consecutive points share bounds, and how many such blocks a group.
constexpr size_t Block = 256;
constexpr size_t Group = 64;
// How far off the plot's top and bottom a point still counts as on it, however it rounds.
constexpr double EdgeTolerance = 0.5;
} // namespace

void NearestPointFinder::SetPoints(std::span<const QPointF> points)
{
    points_ = points;
    boundsStale_ = true;
}

void NearestPointFinder::FindBounds()
{
    const std::span<const QPointF> points = points_;
    blockY_.resize((points.size() + Block - 1) / Block);
    for (size_t block = 0; block < blockY_.size(); ++block) {
        const auto begin = points.begin() + block * Block;
        const auto end = points.begin() + std::min(points.size(), (block + 1) * Block);
        const auto [low, high] = std::minmax_element(
            begin, end, [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        blockY_[block] = {low->y(), high->y()};
    }
    groupY_.resize((blockY_.size() + Group - 1) / Group);
    for (size_t group = 0; group < groupY_.size(); ++group) {
        const auto begin = blockY_.begin() + group * Group;
        const auto end = blockY_.begin() + std::min(blockY_.size(), (group + 1) * Group);
        groupY_[group] = *begin;
        for (auto block = begin; block != end; ++block) {
            groupY_[group].first = std::min(groupY_[group].first, block->first);
            groupY_[group].second = std::max(groupY_[group].second, block->second);
        }
    }
    boundsStale_ = false;
}

// Runs are looked at nearest box first, groups of blocks before their blocks, until the nearest
// box left is farther than the nearest point found.
int NearestPointFinder::Nearest(QPointF at, const PlotMapping &mapping)
{
    if (boundsStale_)
        FindBounds();
    const std::span<const QPointF> points = points_;
    const QRectF &plot = mapping.plot;
    const PlotScale scale(mapping);
    const auto column = [&](double x) { return scale.Column(x) - at.x(); };
    const auto row = [&](double y) { return scale.Row(y); };
    const size_t first = std::lower_bound(points.begin(), points.end(), mapping.minX,
                                          [](const QPointF &p, double x) { return p.x() < x; }) -
                         points.begin();
    const size_t end = std::upper_bound(points.begin() + first, points.end(), mapping.maxX,
                                        [](double x, const QPointF &p) { return x < p.x(); }) -
                       points.begin();
    // Points on the edges count, however they round.
    const double top = plot.top() - EdgeTolerance;
    const double bottom = plot.bottom() + EdgeTolerance;

    struct Run
    {
        double distance; // squared, in pixels, to its box: none of its points is nearer
        size_t from, to;
        bool group;
        bool operator>(const Run &other) const { return distance > other.distance; }
    };
    std::vector<Run> runs;
    const auto add = [&](size_t from, size_t to, std::pair<double, double> y, bool group) {
        from = std::max(from, first);
        to = std::min(to, end);
        if (from >= to)
            return;
        const double left = column(points[from].x());
        const double right = column(points[to - 1].x());
        const double dx = left > 0 ? left : right < 0 ? -right : 0;
        const double upper = std::max(row(y.second), top);
        const double lower = std::min(row(y.first), bottom);
        if (!(upper <= lower))
            return;
        const double dy = at.y() < upper ? upper - at.y() : at.y() > lower ? at.y() - lower : 0;
        runs.push_back({dx * dx + dy * dy, from, to, group});
        std::push_heap(runs.begin(), runs.end(), std::greater<>());
    };
    constexpr size_t GroupPoints = Group * Block;
    for (size_t group = first / GroupPoints; group * GroupPoints < end; ++group)
        add(group * GroupPoints, (group + 1) * GroupPoints, groupY_[group], true);

    double best = std::numeric_limits<double>::infinity();
    size_t nearest = SIZE_MAX;
    // Of equally near points the first in the series wins.
    while (!runs.empty() && runs.front().distance <= best) {
        std::pop_heap(runs.begin(), runs.end(), std::greater<>());
        const Run run = runs.back();
        runs.pop_back();
        if (run.group) {
            for (size_t block = run.from / Block; block * Block < run.to; ++block)
                add(block * Block, (block + 1) * Block, blockY_[block], false);
            continue;
        }
        for (size_t index = run.from; index < run.to; ++index) {
            const double y = row(points[index].y());
            if (!(y >= top && y <= bottom))
                continue;
            const double dx = column(points[index].x());
            const double distance = dx * dx + (y - at.y()) * (y - at.y());
            if (distance < best || (distance == best && index < nearest)) {
                best = distance;
                nearest = index;
            }
        }
    }
    return nearest == SIZE_MAX ? -1 : int(nearest);
}
