#include "platform/chart/TLineSeries.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

// Points are moved with memmove and the free room is left unconstructed.
static_assert(std::is_trivially_copyable_v<QPointF> && std::is_trivially_destructible_v<QPointF>);

namespace {
// The least room a growing end gets, so that the first points do not reallocate one by one.
constexpr size_t MinimumRoom = 16;
} // namespace

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

TLineSeries::~TLineSeries()
{
    std::allocator<QPointF>().deallocate(store_, capacity_);
}

void TLineSeries::SetSeriesColor(const QColor &color)
{
    color_ = color;
    Changed();
}

void TLineSeries::Clear()
{
    std::allocator<QPointF>().deallocate(store_, capacity_);
    store_ = nullptr;
    capacity_ = begin_ = end_ = 0;
    Changed();
}

void TLineSeries::Reserve(int count, bool descending)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    const size_t back = capacity_ - end_;
    if (descending && begin_ < wanted)
        Reallocate(wanted, back);
    else if (!descending && back < wanted)
        Reallocate(begin_, wanted);
}

void TLineSeries::Reallocate(size_t front, size_t back)
{
    const size_t count = end_ - begin_;
    const size_t capacity = front + count + back;
    QPointF *store = std::allocator<QPointF>().allocate(capacity);
    if (count > 0)
        std::memcpy(static_cast<void *>(store + front), store_ + begin_, count * sizeof(QPointF));
    std::allocator<QPointF>().deallocate(store_, capacity_);
    store_ = store;
    capacity_ = capacity;
    begin_ = front;
    end_ = front + count;
}

int TLineSeries::AddXY(double x, double y, QString, TColor)
{
    if (Count() == 0) {
        minY_ = maxY_ = y;
    } else {
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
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
