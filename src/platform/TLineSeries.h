#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

class TChart;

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

    QColor SeriesColor() const { return color_; }
    void SetSeriesColor(const QColor &color);

    void Clear();
    // Returns the index the point lands at.
    int AddXY(double x, double y, QString label = {}, TColor color = clTeeColor);
    // Room for this many more points, at the end where they will arrive.
    void Reserve(int count, bool descending);

    int Count() const { return static_cast<int>(before_.size() + after_.size()); }
    double XValue(int index) const { return Point(index).x(); }
    double YValue(int index) const { return Point(index).y(); }
    const QPointF &Point(int index) const
    {
        const int before = static_cast<int>(before_.size());
        return index < before ? before_[before - 1 - index] : after_[index - before];
    }

    double MinY() const { return minY_; }
    double MaxY() const { return maxY_; }

private:
    friend class TChart;

    int InsertionIndex(double x) const;
    void Changed();

    // The points in order are before_ reversed, then after_: both ends grow in amortised
    // constant time, so a sweep that runs in descending x stays linear.
    std::vector<QPointF> before_;
    std::vector<QPointF> after_;
    double minY_ = 0;
    double maxY_ = 0;
    QColor color_ = Qt::red;
    TChart *chart_ = nullptr;
};
