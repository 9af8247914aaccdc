#pragma once

// The pixel-exact reduction of a long line to the points that light the same pixels.

#include "platform/chart/PlotMapping.h"

#include <QList>
#include <QPointF>
#include <QThread>

#include <span>

// How far from the device's origin, in its pixels, a line is reduced faithfully: Qt clips a line
// beyond this before drawing it, and the reduction clamps there (all points beyond fall in one
// column).
inline constexpr double ReducibleDeviceExtent = 1 << 14;

// The points of a line through `points` (in ascending x) that light the same pixels as all of
// them, when Qt draws the line one pixel wide, without antialiasing and with flat caps: per
// pixel column of the plot the first, the highest, the lowest and the last point (M4), plus,
// where Qt's rasterizer would light a pixel that a line through those four does not, the two
// ends of the segment that lights it; and the nearest point beyond each side of the plot, so
// that the line runs out of it. Empty when the mapping has no area or an axis has no range.
// Many points are reduced in slices of whole pixel columns on up to `cores` cores, with the
// outcome of one.
QList<QPointF> ReduceToPixels(std::span<const QPointF> points, const PlotMapping &mapping,
                              int cores = QThread::idealThreadCount());

// The points as Qt Charts is handed them: in plot units, 0 to 1 over each axis's range.
QList<QPointF> InPlotUnits(QList<QPointF> points, const PlotMapping &mapping);
