/*
 * Inserts points in x order into two vectors, widening the y range as they come, and asks the
 * chart to refresh after each change of points or colour.
 */
#include "TLineSeries.h"

#include "TChart.h"

#include <algorithm>

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

void TLineSeries::SetSeriesColor(const QColor &color)
{
    color_ = color;
    Changed();
}

void TLineSeries::Clear()
{
    before_.clear();
    after_.clear();
    // clear() alone would keep the capacity.
    before_.shrink_to_fit();
    after_.shrink_to_fit();
    Changed();
}

void TLineSeries::Reserve(int count, bool descending)
{
    std::vector<QPointF> &end = descending ? before_ : after_;
    end.reserve(end.size() + static_cast<size_t>(std::max(count, 0)));
}

int TLineSeries::AddXY(double x, double y, QString, TColor)
{
    // Clear leaves the old range behind, so the first point starts it anew.
    if (Count() == 0) {
        minY_ = maxY_ = y;
    } else {
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    const int index = InsertionIndex(x);
    // before_ is stored backwards: with three points in it, index 1 inserts at position 2.
    const int before = static_cast<int>(before_.size());
    if (index == Count())
        after_.emplace_back(x, y);
    else if (index == 0)
        before_.emplace_back(x, y);
    else if (index >= before)
        after_.emplace(after_.begin() + (index - before), x, y);
    else
        before_.emplace(before_.begin() + (before - index), x, y);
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
    // The first point beyond x stays within [low, high]: x = 2 among 1, 2, 2, 5 gives 3.
    int low = 0;
    int high = count - 1; // Point(high).x() > x
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Point(middle).x() <= x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TLineSeries::Changed()
{
    // Null while the series has no chart.
    if (chart_)
        chart_->ScheduleRefresh();
}
