// The points that light the plot's pixels, found in slices of pixel columns on every core.
#include "platform/chart/PointReduction.h"

#include "core/SharedWork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <vector>

// How Qt's raster engine draws a one-pixel line without antialiasing (QCosmeticStroker), which
// the reduction has to follow to keep every pixel: the ends are truncated to 1/64 pixel; a steep
// segment (|dx| < |dy|) lights, in each row whose centre lies in (y1, y2], the pixel its x falls
// in at that height; a flat one lights a pixel in each column whose centre lies in (x1, x2].
// With flat caps that is all, so a segment that passes no pixel centre lights nothing; two ends
// that compare equal are drawn as a single pixel at their rounded position instead.

namespace {

// Beyond this many pixels off the device Qt clips a line before drawing it; clamping there keeps
// the fixed-point arithmetic in range.
constexpr double DeviceLimit = ReducibleDeviceExtent;

// How many points a reducer places before it looks at them.
constexpr size_t PlacedAhead = 256;

// Below this many points a slice of the columns is not worth a thread of its own.
constexpr size_t SlicePoints = 1 << 14;

struct Fixed
{
    int x;
    int y;
};

// How many pixel centres (64k + 32) lie at or below f.
int CentresUpTo(int f)
{
    return (f + 32) >> 6;
}

int PixelOf(int f)
{
    return f >> 6;
}

class Plot
{
public:
    explicit Plot(const PlotMapping &mapping) : scale_(mapping) {}

    // Where Qt Charts puts the point in the plot, to the bit.
    QPointF Local(const QPointF &point) const { return scale_.Local(point); }

    Fixed OnDevice(const QPointF &local) const
    {
        const QPointF pixel = scale_.LocalToPixel(local);
        return {Truncate(pixel.x()), Truncate(pixel.y())};
    }

    // The pixel Qt draws a zero-length line at; one far off the device stands for all there.
    QPoint Rounded(const QPointF &local) const
    {
        const QPointF pixel = scale_.LocalToPixel(local);
        return QPointF(std::clamp(pixel.x(), -DeviceLimit, DeviceLimit),
                       std::clamp(pixel.y(), -DeviceLimit, DeviceLimit))
            .toPoint();
    }

    int Column(const QPointF &point) const { return PixelOf(OnDevice(Local(point)).x); }

private:
    static int Truncate(double device)
    {
        return static_cast<int>(std::clamp(device, -DeviceLimit, DeviceLimit) * 64);
    }

    PlotScale scale_;
};

// A point with where it is drawn.
struct Placed
{
    size_t index;
    QPointF local;
    Fixed device;
};

// The 16.16 step of the stroker's division.
int64_t StepOf(int across, int along)
{
    return (static_cast<int64_t>(across) * 65536) / along;
}

// Qt draws two ends that compare equal as a single pixel; they never differ by more than 1/64.
bool DrawnAsPoint(const Placed &from, const Placed &to)
{
    return std::abs(from.device.x - to.device.x) <= 1 &&
           std::abs(from.device.y - to.device.y) <= 1 && from.local == to.local;
}

// Whether the segment lights only pixels of `column`, and there exactly those of the rows whose
// centres it passes: then any such segments between the same highest and lowest point light
// the same pixels.
bool LightsOnlyItsRows(const Placed &from, const Placed &to, int column)
{
    Fixed low = from.device;
    Fixed high = to.device;
    if (low.y > high.y)
        std::swap(low, high);
    const int dx = std::abs(high.x - low.x);
    const int dy = high.y - low.y;
    const int firstRow = CentresUpTo(low.y);
    const int endRow = CentresUpTo(high.y);
    if (dx >= dy) // flat: lights no row centre it passes, so it may pass none, nor a column's
        return firstRow == endRow && CentresUpTo(low.x) == CentresUpTo(high.x);
    if (firstRow == endRow)
        return true;
    // The x of the first and the last row lit, as the stroker steps it.
    const int64_t step = StepOf(high.x - low.x, dy);
    const int round = step > 0 ? 32 : 0;
    const int64_t first =
        int64_t(low.x) * 1024 + (((int64_t(firstRow) * 64 + round - low.y) * step) >> 6);
    const int64_t last = first + (endRow - firstRow - 1) * step;
    return (first >> 16) == column && (last >> 16) == column;
}

class Reducer
{
public:
    Reducer(std::span<const QPointF> points, const Plot &plot, QList<QPointF> &kept)
        : points_(points), plot_(plot), kept_(kept)
    {
    }

    // The points [begin, end), which lie within the plot's columns.
    void Reduce(size_t begin, size_t end)
    {
        if (begin == end)
            return;
        // The points are placed a block ahead, in a loop without branches, so that the
        // arithmetic of many points overlaps instead of waiting behind the decisions; each block
        // starts with the last point of the one before, where the decisions read it from.
        std::array<Placed, PlacedAhead + 1> placed;
        placed[0] = Place(begin);
        int column = PixelOf(placed[0].device.x);
        Run run(placed[0]);
        for (size_t from = begin + 1; from < end; from += PlacedAhead) {
            const size_t count = std::min(PlacedAhead, end - from);
            for (size_t k = 0; k < count; ++k)
                placed[k + 1] = Place(from + k);
            for (size_t k = 1; k <= count; ++k) {
                const Placed &previous = placed[k - 1];
                const Placed &current = placed[k];
                const int at = PixelOf(current.device.x);
                if (at == column && Plain(previous, current, column)) {
                    run.Extend(current);
                } else {
                    if (DrawnAsPoint(previous, current))
                        pointPixels_.insert(PixelKey(plot_.Rounded(previous.local)));
                    // The segment is kept whole: from the run's last point to the next one's
                    // first.
                    Close(run, column);
                    run = Run(current);
                    column = at;
                }
            }
            placed[0] = placed[count];
        }
        Close(run, column);
    }

    // Takes in the points a segment drawn as a point lights in [begin, end), as reducing them
    // would: a slice of the columns reduced on its own starts with those of the columns before.
    void NotePointPixels(size_t begin, size_t end)
    {
        for (size_t index = begin + 1; index < end; ++index) {
            const Placed previous = Place(index - 1);
            if (DrawnAsPoint(previous, Place(index)))
                pointPixels_.insert(PixelKey(plot_.Rounded(previous.local)));
        }
    }

    void Keep(size_t index)
    {
        if (index == lastKept_)
            return;
        kept_.append(points_[index]);
        lastKept_ = index;
    }

private:
    // Consecutive points of one column joined by segments that light only their rows there.
    struct Run
    {
        explicit Run(const Placed &start) : first(start), top(start), bottom(start), last(start) {}
        void Extend(const Placed &point)
        {
            if (point.local.y() < top.local.y())
                top = point;
            if (point.local.y() > bottom.local.y())
                bottom = point;
            last = point;
        }
        Placed first, top, bottom, last;
    };

    Placed Place(size_t index) const
    {
        const QPointF local = plot_.Local(points_[index]);
        return {index, local, plot_.OnDevice(local)};
    }

    Run RunOf(size_t first, size_t last) const
    {
        Run run(Place(first));
        for (size_t index = first + 1; index <= last; ++index)
            run.Extend(Place(index));
        return run;
    }

    // Keeps a run as its first, highest, lowest and last point; where a line through those
    // would light other pixels, each half of the run on its own, down to single segments.
    void Close(const Run &run, int column)
    {
        Placed chain[4] = {run.first, run.top, run.bottom, run.last};
        std::sort(chain + 1, chain + 3,
                  [](const Placed &a, const Placed &b) { return a.index < b.index; });
        bool faithful = true;
        for (int i = 0; i < 3 && faithful; ++i) {
            if (chain[i + 1].index > chain[i].index + 1)
                faithful = Plain(chain[i], chain[i + 1], column);
        }
        if (faithful) {
            for (const Placed &point : chain)
                Keep(point.index);
            return;
        }
        const size_t middle = run.first.index + (run.last.index - run.first.index) / 2;
        Close(RunOf(run.first.index, middle), column);
        Close(RunOf(middle, run.last.index), column);
    }

    static uint64_t PixelKey(const QPoint &pixel)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(pixel.x())) << 32) |
               static_cast<uint32_t>(pixel.y());
    }

    // A segment drawn as a point adds nothing where a kept one lights that pixel already.
    bool Plain(const Placed &from, const Placed &to, int column) const
    {
        // Most neighbours of a dense curve share their 1/64 pixel: a segment between two places
        // that differ lights only its rows, and one drawn as a point needs the check below.
        if (from.device.x == to.device.x && from.device.y == to.device.y)
            return !(from.local == to.local) ||
                   pointPixels_.contains(PixelKey(plot_.Rounded(from.local)));
        if (!DrawnAsPoint(from, to))
            return LightsOnlyItsRows(from, to, column);
        return from.device.x == to.device.x && from.device.y == to.device.y &&
               pointPixels_.contains(PixelKey(plot_.Rounded(from.local)));
    }

    std::span<const QPointF> points_;
    const Plot &plot_;
    QList<QPointF> &kept_;
    size_t lastKept_ = SIZE_MAX;
    std::unordered_set<uint64_t> pointPixels_;
};

} // namespace

QList<QPointF> ReduceToPixels(std::span<const QPointF> points, const PlotMapping &mapping,
                              int cores)
{
    QList<QPointF> kept;
    if (!mapping.HasArea())
        return kept;
    const Plot plot(mapping);
    // A column more on each side covers the half pixels the clip may add.
    const int firstColumn = static_cast<int>(std::floor(mapping.plot.left())) - 1;
    const int lastColumn = static_cast<int>(std::floor(mapping.plot.right())) + 1;
    const auto firstOf = [&](size_t from, size_t to, int column) {
        return static_cast<size_t>(
            std::partition_point(points.begin() + from, points.begin() + to,
                                 [&](const QPointF &p) { return plot.Column(p) < column; }) -
            points.begin());
    };
    const size_t begin = firstOf(0, points.size(), firstColumn);
    const size_t end = firstOf(begin, points.size(), lastColumn + 1);

    // Slices of whole columns, reduced on cores of their own: a column's run, and whatever its
    // points light, start and end in it; only the pixels a segment drawn as a point lights reach
    // into a column or two on.
    const size_t slices =
        std::clamp<size_t>((end - begin) / SlicePoints, 1, static_cast<size_t>(std::max(cores, 1)));
    std::vector<size_t> starts{begin};
    for (size_t slice = 1; slice < slices; ++slice) {
        const size_t at = begin + (end - begin) * slice / slices;
        starts.push_back(
            std::max(starts.back(), firstOf(starts.back(), end, plot.Column(points[at]))));
    }
    starts.push_back(end);
    std::vector<QList<QPointF>> reduced(slices);
    const auto reduce = [&](size_t slice) {
        Reducer reducer(points, plot, reduced[slice]);
        const size_t start = starts[slice];
        if (start < end && slice > 0)
            reducer.NotePointPixels(firstOf(begin, start, plot.Column(points[start]) - 2), start);
        reducer.Reduce(start, starts[slice + 1]);
    };
    // The slices on this thread and on a helper for each slice but one, so that a single slice
    // stays here; an error in one is thrown here, once every slice is done with the points.
    core::SharedWork work(static_cast<int>(slices) - 1);
    for (size_t slice = 0; slice < slices; ++slice)
        work.Post([&reduce, slice] { reduce(slice); });
    work.Finish([] {});

    Reducer ends(points, plot, kept);
    if (begin > 0)
        ends.Keep(begin - 1);
    for (const QList<QPointF> &slice : reduced)
        kept.append(slice);
    if (end < points.size())
        ends.Keep(end);
    return kept;
}

QList<QPointF> InPlotUnits(QList<QPointF> points, const PlotMapping &mapping)
{
    const PlotScale scale(mapping);
    for (QPointF &point : points)
        point = scale.Units(point);
    return points;
}
