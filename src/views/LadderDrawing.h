#pragma once

// The pieces the chart draws of a ladder's fall.

#include "model/LadderFigures.h"
#include "platform/chart/ChartReadout.h"
#include "platform/chart/PlotMapping.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QFont;
class QPainter;
class QRectF;

// The pieces the chart draws of a ladder's fall, each onto a plot of a given mapping.

// The most steps drawn, as rungs or as paths: more could not be told apart.
inline constexpr int MostShownSteps = 100;

// The one drawing of a ladder, in data coordinates: segments (the ladder itself first), rungs on
// the first segment, each drawn as a short line across it, and square markers.
struct LadderFigure
{
    QList<QLineF> segments;
    QList<QPointF> markers;
    QList<QPointF> rungs;
    // Where a person stands: a simple upright figure, its feet there.
    QList<QPointF> people;
};

// The ladder at the tilt r as the readout and the animation draw it: the ladder from its foot to
// its top, its rungs, and the tracked step marked; its top `offWall` from the wall.
LadderFigure LadderFigureAt(const model::Ladder &ladder, int32_t stepCount, Extended radians,
                            double offWall = 0);

// Paints a figure's segments, rungs and markers within `plot`; `toScene` takes data coordinates to
// the painter's. The readout and the animation draw the ladder with this.
void PaintLadderFigure(QPainter &painter, const LadderFigure &figure,
                       const std::function<QPointF(QPointF)> &toScene, const QRectF &plot);

// The figure as the chart's readout draws it.
TChartReadout::Figure ReadoutFigure(LadderFigure figure);

// How many samples draw the path x = a sin r, y = b cos r over these tilts with chords of about
// two pixels, within bounds.
int PathSamples(Extended a, Extended b, model::TiltRange tilts, const PlotScale &scale);

// The points where they land on the plot.
QPolygonF ToPolygon(const std::vector<model::Point> &points, const PlotScale &scale);

// The wall x = 0 and the floor y = 0 as a textbook draws them: a thick line, hatched on the far
// side.
void PaintWallAndFloor(QPainter &painter, const PlotScale &scale);

// Lines of text in a box at the plot's top right corner, `below` pixels further down, each after
// a short line of its colour where one is given; or at the corner `choose` picks of the box's
// four places (indexed by Qt::Corner). Returns how far down the boxes at the top right corner
// reach from it, for the next box below them.
double PaintCornerText(QPainter &painter, const QStringList &lines, const QList<QColor> &swatches,
                       const QRectF &plot, const QFont &font, double below = 0,
                       const std::function<Qt::Corner(const std::vector<QRectF> &)> &choose = {});
