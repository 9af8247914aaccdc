// The series' store: points in ascending x in one block with room at both ends, the sweep's
// room, the hand-over to Qt Charts.
#include "platform/chart/TLineSeries.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

// Points are moved with memmove and the free room is left unconstructed.
static_assert(std::is_trivially_copyable_v<QPointF> && std::is_trivially_destructible_v<QPointF>);

namespace {
// The least room a growing end gets, so that the first points do not reallocate one by one.
constexpr size_t MinimumRoom = 16;

// From this size on glibc maps a block of its own, so advice on its pages concerns it alone.
constexpr size_t OwnMappingBytes = size_t(32) << 20;

// A large sweep's threads touch each page of its room first, and each 4 KiB page's fault cost
// about 3 µs here, more on many threads, where the faults contend. Pages of 2 MiB, where the
// system gives them, leave little but clearing them. Only advice: where it is not known or
// refused, the pages stay as they were.
void AdviseLargePages([[maybe_unused]] void *block, [[maybe_unused]] size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes < OwnMappingBytes)
        return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (start + page - 1) / page * page;
    const uintptr_t to = (start + bytes) / page * page;
    madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}

TLineSeries::SweepFaults &InjectedFaults()
{
    static TLineSeries::SweepFaults faults;
    return faults;
}
} // namespace

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

TLineSeries::~TLineSeries()
{
    std::allocator<QPointF>().deallocate(store_, capacity_);
    ReleaseSpare();
}

void TLineSeries::SetSeriesColor(const QColor &color)
{
    color_ = color;
    Changed();
}

void TLineSeries::Clear()
{
    if (store_) {
        ReleaseSpare();
        spare_ = std::exchange(store_, nullptr);
        spareCapacity_ = capacity_;
        QTimer::singleShot(0, this, [this] { ReleaseSpare(); });
    }
    capacity_ = begin_ = end_ = 0;
    Changed();
}

void TLineSeries::ReleaseSpare()
{
    std::allocator<QPointF>().deallocate(spare_, spareCapacity_);
    spare_ = nullptr;
    spareCapacity_ = 0;
}

void TLineSeries::Reserve(int count, bool descending, bool largePages)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    const size_t back = capacity_ - end_;
    if (descending && begin_ < wanted)
        Reallocate(wanted, back, largePages);
    else if (!descending && back < wanted)
        Reallocate(begin_, wanted, largePages);
}

void TLineSeries::Reallocate(size_t front, size_t back, bool largePages)
{
    const size_t count = end_ - begin_;
    size_t capacity = front + count + back;
    QPointF *store = nullptr;
    // A cleared block that fits, and is not far too large, is taken again; any other goes
    // first, so that it never adds to the new one's memory.
    if (count == 0 && spare_ && spareCapacity_ >= capacity && spareCapacity_ / 2 <= capacity) {
        store = std::exchange(spare_, nullptr);
        capacity = std::exchange(spareCapacity_, 0);
    } else {
        ReleaseSpare();
        store = std::allocator<QPointF>().allocate(capacity);
        if (largePages)
            AdviseLargePages(store, capacity * sizeof(QPointF));
    }
    if (count > 0)
        std::memcpy(static_cast<void *>(store + front), store_ + begin_, count * sizeof(QPointF));
    std::allocator<QPointF>().deallocate(store_, capacity_);
    store_ = store;
    capacity_ = capacity;
    begin_ = front;
    end_ = front + count;
}

void TLineSeries::InjectSweepFaults(SweepFaults faults)
{
    InjectedFaults() = faults;
}

TLineSeries::SweepRoom TLineSeries::ReserveSweep(int count, bool descending, int writers)
{
    const SweepFaults &faults = InjectedFaults();
    if (faults.reserveFails)
        throw std::bad_alloc();
    Reserve(count, descending, writers > 1);
    return descending ? SweepRoom(store_ + begin_ - 1, -1, faults.failingStore)
                      : SweepRoom(store_ + end_, 1, faults.failingStore);
}

TLineSeries::SweepRoom::Survey TLineSeries::SweepRoom::Surveyed(int first, int end) const
{
    Survey survey{first, end};
    if (first == end)
        return survey;
    const bool descending = step_ < 0;
    const QPointF *previous = &(*this)[first];
    survey.minY = survey.maxY = previous->y();
    for (int i = first + 1; i < end; ++i) {
        const QPointF &point = (*this)[i];
        survey.minY = std::min(survey.minY, point.y());
        survey.maxY = std::max(survey.maxY, point.y());
        survey.inOrder =
            survey.inOrder && (descending ? point.x() < previous->x() : previous->x() <= point.x());
        previous = &point;
    }
    return survey;
}

void TLineSeries::AdoptSweep(int count, bool descending, std::span<const SweepRoom::Survey> surveys)
{
    if (count <= 0)
        return;
    const size_t added = static_cast<size_t>(count);
    const bool wasEmpty = Count() == 0;
    const SweepRoom room =
        descending ? SweepRoom(store_ + begin_ - 1, -1) : SweepRoom(store_ + end_, 1);
    // Whether sweep point i lands where it was written, after the series' points and the sweep's
    // earlier ones, which are where they were written too.
    const auto inPlace = [&](int i) {
        const QPointF &point = room[i];
        if (i == 0 && wasEmpty)
            return true;
        const QPointF &before = i > 0        ? room[i - 1]
                                : descending ? store_[begin_]
                                             : store_[end_ - 1];
        return descending ? point.x() < before.x() : before.x() <= point.x();
    };
    // The surveyed points that land where they are leave only MinY and MaxY to be taken.
    size_t taken = 0;
    for (const SweepRoom::Survey &survey : surveys) {
        if (static_cast<size_t>(survey.first) != taken || survey.end > count ||
            survey.first == survey.end || !survey.inOrder || !inPlace(survey.first))
            break;
        Extend(survey.minY, survey.maxY, wasEmpty && taken == 0);
        taken = static_cast<size_t>(survey.end);
    }
    const auto byX = [](double value, const QPointF &p) { return value < p.x(); };
    // Each further point in sweep order is settled among those before it, where AddXY would have
    // put it: after every point of lesser or equal x. A sweep in the series' order leaves every
    // point where it was written, and the loop only reads it.
    if (descending) {
        const size_t last = begin_ - 1;
        begin_ -= added;
        for (size_t i = taken; i < added; ++i) {
            QPointF *const at = store_ + last - i;
            const QPointF point = *at;
            Extend(point.y(), wasEmpty && i == 0);
            QPointF *const settled = at + 1;
            if (settled == store_ + end_ || point.x() < settled->x())
                continue;
            QPointF *const after = std::upper_bound(settled, store_ + end_, point.x(), byX);
            std::memmove(static_cast<void *>(at), settled,
                         static_cast<size_t>(after - settled) * sizeof(QPointF));
            after[-1] = point;
        }
    } else {
        const size_t first = end_;
        end_ += added;
        for (size_t i = taken; i < added; ++i) {
            QPointF *const at = store_ + first + i;
            const QPointF point = *at;
            Extend(point.y(), wasEmpty && i == 0);
            QPointF *const settled = store_ + begin_;
            if (at == settled || at[-1].x() <= point.x())
                continue;
            QPointF *const to = std::upper_bound(settled, at, point.x(), byX);
            std::memmove(static_cast<void *>(to + 1), to,
                         static_cast<size_t>(at - to) * sizeof(QPointF));
            *to = point;
        }
    }
    Changed();
}

void TLineSeries::Extend(double lowest, double highest, bool first)
{
    if (first) {
        minY_ = lowest;
        maxY_ = highest;
    } else {
        minY_ = std::min(minY_, lowest);
        maxY_ = std::max(maxY_, highest);
    }
}

int TLineSeries::AddXY(double x, double y, QString, TColor)
{
    Extend(y, Count() == 0);
    const int index = InsertionIndex(x);
    const size_t count = end_ - begin_;
    const size_t at = static_cast<size_t>(index);
    // Shift whichever side is shorter; on a tie, the front only when the room is there.
    const bool towardsFront =
        at < count - at || (at == count - at && end_ == capacity_ && begin_ > 0);
    if (towardsFront) {
        if (begin_ == 0)
            Reallocate(std::max(count, MinimumRoom), capacity_ - end_);
        --begin_;
        if (at > 0)
            std::memmove(static_cast<void *>(store_ + begin_), store_ + begin_ + 1,
                         at * sizeof(QPointF));
    } else {
        if (end_ == capacity_)
            Reallocate(begin_, std::max(count, MinimumRoom));
        if (at < count)
            std::memmove(static_cast<void *>(store_ + begin_ + at + 1), store_ + begin_ + at,
                         (count - at) * sizeof(QPointF));
        ++end_;
    }
    new (store_ + begin_ + at) QPointF(x, y);
    Changed();
    return index;
}

int TLineSeries::InsertionIndex(double x) const
{
    const int count = Count();
    if (count == 0 || x >= Point(count - 1).x())
        return count;
    if (x < Point(0).x())
        return 0;
    const std::span<const QPointF> points = Points();
    const auto after =
        std::upper_bound(points.begin(), points.end(), x,
                         [](double value, const QPointF &p) { return value < p.x(); });
    return static_cast<int>(after - points.begin());
}
