// The forces on the ladder as arrows to one scale, and their values in words.
#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>

class QPainter;
class QRectF;

// The forces on the ladder, each in units of the whole weight (ladder and person): the two
// weights, the wall's normal force (along +x) and friction (along +y), the floor's normal force
// (along +y) and friction (along +x).
struct LadderForces
{
    double ladderWeight = 1;
    double personWeight = 0;
    double wallForce = 0;
    double wallFriction = 0;
    double floorForce = 0;
    double floorFriction = 0;
};

// A whole weight is drawn this share of the ladder's length.
inline constexpr double WeightArrowShare = 0.3;

// An arrow in data coordinates, from where the force acts, and its colour.
struct ForceArrow
{
    QLineF line;
    QColor color;
};

// The arrows of the ladder from `foot` to `top` with the person at `step`, a whole weight
// `WeightArrowShare` of its `length`; a force of zero has none.
QList<ForceArrow> ForceArrowsOf(const LadderForces &forces, QPointF foot, QPointF top, QPointF step,
                                double length);

// Paints the arrows within `plot`; `toScene` takes data coordinates to the painter's.
void PaintForceArrows(QPainter &painter, const QList<ForceArrow> &arrows,
                      const std::function<QPointF(QPointF)> &toScene, const QRectF &plot);

// The forces' values in weights, a line each: the weights, the wall's, the floor's.
QStringList ForceLines(const LadderForces &forces);
