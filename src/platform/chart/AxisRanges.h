#pragma once

#include "core/AxisTicks.h"
#include "platform/chart/PlotMapping.h"

#include <QObject>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

class QCategoryAxis;
class QChart;
class TLineSeries;

// The policy of the left and the bottom axis: they take the ranges of the data, a span too
// narrow to draw is widened, a gesture never takes an axis where it cannot draw, and the ticks
// fall on round values of whatever range an axis has, labelled by the fields' number rule, as
// many as leave each label its room.
// The ranges are kept here in the data's values; Qt Charts' axes always run over the plot units,
// 0 to 1, with a category a tick so that each tick shows its own label.
class AxisRanges : public QObject
{
    Q_OBJECT

public:
    AxisRanges(QChart *chart, QCategoryAxis *axisX, QCategoryAxis *axisY, QObject *parent);

    // The bounds of the points of these series, none without any points.
    static std::optional<PlotBounds> OfData(std::span<TLineSeries *const> series);

    PlotBounds Current() const { return bounds_; }
    // Bounds taken as they are, a span too narrow to draw widened.
    void Set(const PlotBounds &bounds);
    // Bounds a gesture asks for; an axis keeps its own where the new one would not draw.
    void SetWhereDrawable(const PlotBounds &bounds);

    // Ticks again where the plot's size has changed since they were chosen.
    void FitTicks();

    const std::vector<AxisTick> &TicksX() const { return ticksX_; }
    const std::vector<AxisTick> &TicksY() const { return ticksY_; }

signals:
    // The axes moved by another hand than these (Qt Charts' own zoom); their ticks follow.
    void movedElsewhere();

private:
    // The bounds, with ticks fitted to the plot's size now, or to the given one.
    void Apply(const PlotBounds &bounds);
    void Apply(const PlotBounds &bounds, const QSizeF &plot);
    void AxisRangeChanged();

    QChart *chart_;
    QCategoryAxis *axisX_;
    QCategoryAxis *axisY_;
    PlotBounds bounds_{0, 1, 0, 1};
    // The ranges last set, those of the data, which a gesture keeps within reach.
    PlotBounds reach_{0, 1, 0, 1};
    // The plot's size the ticks were chosen for.
    QSizeF ticksFor_;
    std::vector<AxisTick> ticksX_;
    std::vector<AxisTick> ticksY_;
    bool setting_ = false;
};
