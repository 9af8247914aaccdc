#pragma once

// The line series of the chart: points kept in ascending x, the way the sweep fills them.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

using TColor = uint32_t;
// Makes a point take the colour of its series.
constexpr TColor clTeeColor = 0x20000000;

// A line through points kept in ascending x: a new point goes after every point whose x is less
// than or equal to its own, so points of equal x keep the order they came in.
class TLineSeries : public QObject
{
    Q_OBJECT

public:
    explicit TLineSeries(QObject *parent = nullptr);
    ~TLineSeries() override;

    QColor SeriesColor() const { return color_; }
    void SetSeriesColor(const QColor &color);

    // Drops the points and gives their memory back once control is back in the event loop: room
    // reserved before then takes the same block where it fits, so that a sweep after the clear
    // of a large one writes into pages already in memory instead of faulting fresh ones in.
    void Clear();
    // Returns the index the point lands at.
    int AddXY(double x, double y, QString label = {}, TColor color = clTeeColor);
    // Room for this many more points, at the end where they will arrive; in 2 MiB pages where
    // the system gives them, for `largePages` (below, ReserveSweep).
    void Reserve(int count, bool descending, bool largePages = false);

    // Room for a sweep that writes its points itself, from several threads at once if it likes:
    // the sweep's point i goes to room[i], after the series' points for an ascending sweep and
    // before them, in reverse, for a descending one. Reserved by ReserveSweep, valid until the
    // next change of the series.
    class SweepRoom
    {
    public:
        QPointF &operator[](int i) const { return first_[step_ * i]; }
        // Writes the sweep's point i.
        void Store(int i, QPointF point) const
        {
            if (i == failingStore_) [[unlikely]]
                throw std::bad_alloc();
            (*this)[i] = point;
        }
        // What AdoptSweep needs to know of the points [first, end), read where and while they
        // are fresh, by the thread that wrote them, so that the adoption need not read them again.
        struct Survey
        {
            int first = 0;
            int end = 0;
            double minY = 0;
            double maxY = 0;
            // Whether each point after the first lands where AddXY puts it, after the one before.
            bool inOrder = true;
        };
        Survey Surveyed(int first, int end) const;

    private:
        friend class TLineSeries;
        SweepRoom(QPointF *first, ptrdiff_t step, int failingStore = -1)
            : first_(first), step_(step), failingStore_(failingStore)
        {
        }
        QPointF *first_;
        ptrdiff_t step_;
        int failingStore_;
    };
    // A large room that several threads write at once is asked for in 2 MiB pages: faulted in
    // 4 KiB at a time, its pages' faults contend between the threads. One thread faults in 4 KiB
    // pages at a steady cost (96 MB in 50 ms here), where fresh 2 MiB pages took 4 ms mostly
    // and 250 ms at times: a batch run pinned to one core took up to half a second more.
    SweepRoom ReserveSweep(int count, bool descending, int writers);
    // For tests: the allocation failures a sweep can meet, as std::bad_alloc, from now on: in
    // ReserveSweep, or at Store of a point (-1 for none) in a room reserved later.
    struct SweepFaults
    {
        bool reserveFails = false;
        int failingStore = -1;
    };
    static void InjectSweepFaults(SweepFaults faults);
    // Takes in the first `count` points written into the room as AddXY would have taken them,
    // one by one in sweep order: the same order, equal x included, and the same MinY and MaxY.
    // Surveys of consecutive runs of the points from the first, where there are any, stand in for
    // reading those points again.
    void AdoptSweep(int count, bool descending, std::span<const SweepRoom::Survey> surveys = {});

    int Count() const { return static_cast<int>(end_ - begin_); }
    double XValue(int index) const { return Point(index).x(); }
    double YValue(int index) const { return Point(index).y(); }
    const QPointF &Point(int index) const { return store_[begin_ + index]; }
    // All points in order, contiguous.
    std::span<const QPointF> Points() const { return {store_ + begin_, end_ - begin_}; }

    double MinY() const { return minY_; }
    double MaxY() const { return maxY_; }

    // Whoever draws the series has taken it as it is now: the next change emits changed() again.
    void AcknowledgeChanges() { changePending_ = false; }

signals:
    // The points or the colour changed since the last AcknowledgeChanges(). Emitted once for
    // all the changes until then, so that a sweep costs one signal, not one a point.
    void changed();

private:
    int InsertionIndex(double x) const;
    // MinY and MaxY with one more point, as AddXY takes it; the first one sets both.
    void Extend(double y, bool first) { Extend(y, y, first); }
    // With points whose least and greatest y are these, the first of equal ones taken.
    void Extend(double lowest, double highest, bool first);
    // Moves the points into a new block with this much free room before and after them.
    void Reallocate(size_t front, size_t back, bool largePages = false);
    void ReleaseSpare();
    void Changed()
    {
        if (!changePending_) {
            changePending_ = true;
            emit changed();
        }
    }

    // The points are store_[begin_, end_) with free room on both sides, so that a sweep grows at
    // either end in amortised constant time and the points stay one array for drawing.
    QPointF *store_ = nullptr;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t end_ = 0;
    // The block of the points a Clear dropped, until the event loop runs or a reserve takes it.
    QPointF *spare_ = nullptr;
    size_t spareCapacity_ = 0;
    double minY_ = 0;
    double maxY_ = 0;
    QColor color_ = Qt::red;
    bool changePending_ = false;
};
