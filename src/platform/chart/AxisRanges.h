#pragma once

#include "platform/chart/PlotMapping.h"

#include <QObject>

#include <optional>
#include <span>

class QValueAxis;
class TLineSeries;

// The policy of the left and the bottom axis: they take the ranges of the data, a span too
// narrow to draw is widened, a gesture never takes an axis where it cannot draw, and the ticks
// fall on round values of whatever range an axis has.
class AxisRanges : public QObject
{
    Q_OBJECT

public:
    AxisRanges(QValueAxis *axisX, QValueAxis *axisY, QObject *parent);

    // The bounds of the points of these series, none without any points.
    static std::optional<PlotBounds> OfData(std::span<TLineSeries *const> series);

    PlotBounds Current() const;
    // Bounds taken as they are, a span too narrow to draw widened.
    void Set(const PlotBounds &bounds);
    // Bounds a gesture asks for; an axis keeps its own where the new one would not draw.
    void SetWhereDrawable(const PlotBounds &bounds);

signals:
    // The axes moved by another hand than these (Qt Charts' own zoom); their ticks follow.
    void movedElsewhere();

private:
    void AxisRangeChanged();

    QValueAxis *axisX_;
    QValueAxis *axisY_;
    bool setting_ = false;
};
