#pragma once

// The readout's search for the nearest point on the plot.

#include "platform/chart/PlotMapping.h"

#include <QPointF>

#include <span>
#include <utility>
#include <vector>

// Finds the point of a line nearest to a spot of its plot, in pixels, among the points that show
// on the plot. The points lie in ascending x, so a run of them lies within the box of its first
// and last x and its lowest and highest y: bounds of y kept for runs of points spare looking at
// most of them, whatever the shape of the line.
class NearestPointFinder
{
public:
    // The points to search from now on. They are looked at, and the bounds made, on the first
    // search; the points must stay where they are until the next call.
    void SetPoints(std::span<const QPointF> points);

    // The index of the visible point nearest to `at`, in device pixels like the mapping's plot,
    // -1 when none shows. Of equally near points the first wins.
    int Nearest(QPointF at, const PlotMapping &mapping);

private:
    void FindBounds();

    std::span<const QPointF> points_;
    // The lowest and highest y of each block of points, and of each group of blocks.
    std::vector<std::pair<double, double>> blockY_;
    std::vector<std::pair<double, double>> groupY_;
    bool boundsStale_ = true;
};
