#pragma once

// The axes' policy: the data's ranges, a gesture's, and the ticks and labels that have room.

#include "core/AxisTicks.h"
#include "platform/chart/PlotMapping.h"

#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QCategoryAxis;
class QChart;
class DrawnAxes;
class QGraphicsSimpleTextItem;
class TLineSeries;

// The policy of the left and the bottom axis: they take the ranges of the data, a span too
// narrow to draw is widened, a gesture never takes an axis where it cannot draw, and the ticks
// fall on round values of whatever range an axis has, labelled by the fields' number rule, as
// many as leave each label its room, written short (with an offset at the axis' end where
// neighbours differ only far down their digits), never cut.
// The ranges are kept here in the data's values; Qt Charts' axes always run over the plot units,
// 0 to 1, and draw nothing: the ticks and their labels are DrawnAxes', in the room the plot
// leaves them.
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

    const std::vector<AxisTick> &TicksX() const { return labelsX_.ticks; }
    const std::vector<AxisTick> &TicksY() const { return labelsY_.ticks; }
    // What each axis's labels are read with: an offset (empty for none) and a power of ten.
    const AxisLabels &LabelsX() const { return labelsX_; }
    const AxisLabels &LabelsY() const { return labelsY_; }

    // What the axes measure ("t, с"), written at their ends, before any offset; none by default.
    void SetTitles(const QString &x, const QString &y);
    // The room around the plot, its axes and the texts at their ends.
    void SetMargins(const QMarginsF &margins);
    // The texts at the axes' ends, the title and then the offset.
    QString EndTextX() const;
    QString EndTextY() const;
    // The plot placed again, after a change of the chart's size, margins or title.
    void LayOutPlot();
    // What the axes draw.
    const DrawnAxes &Drawn() const { return *drawn_; }

signals:
    // The axes moved by another hand than these (Qt Charts' own zoom); their ticks follow.
    void movedElsewhere();

private:
    // The bounds, with ticks fitted to the plot's size now, or to the given one.
    void Apply(const PlotBounds &bounds);
    void Apply(const PlotBounds &bounds, const QSizeF &plot);
    void AxisRangeChanged();
    // The texts at the axes' ends, in the room the chart's margins keep for them.
    void ShowEnds();
    void SetChartMargins();
    void PlaceEnds();
    void PlaceTitleAndBackground(const QRectF &background, const QRectF &room);

    QChart *chart_;
    QCategoryAxis *axisX_;
    QCategoryAxis *axisY_;
    PlotBounds bounds_{0, 1, 0, 1};
    // The ranges last set, those of the data, which a gesture keeps within reach.
    PlotBounds reach_{0, 1, 0, 1};
    // The plot's size the ticks were chosen for.
    QSizeF ticksFor_;
    AxisLabels labelsX_;
    AxisLabels labelsY_;
    QString titleX_;
    QString titleY_;
    QGraphicsSimpleTextItem *endX_;
    QGraphicsSimpleTextItem *endY_;
    DrawnAxes *drawn_;
    // The chart's margins without the room for the texts at the axes' ends.
    QMarginsF baseMargins_;
    // The title's text as last shown, cut short where it had no room.
    QString shownTitle_;
    bool setting_ = false;
    bool layingOut_ = false;
    bool layOutQueued_ = false;
};
