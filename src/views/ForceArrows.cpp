// The forces on the ladder drawn as arrows from where they act, and written in weights.
#include "views/ForceArrows.h"

#include "core/NumberText.h"
#include "platform/chart/ChartPens.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <cmath>

namespace {
// The colours tell kinds of force apart, not what they act on: both weights share one, as do the
// pressures of wall and floor, and their frictions.
const QColor WeightColor(0, 90, 200);
const QColor NormalColor(0, 140, 0);
const QColor FrictionColor(200, 100, 0);
// The head's length and half width, in the chart's pixels.
constexpr double HeadLength = 7;
constexpr double HeadHalf = 3;

QString Weights(double value)
{
    return FloatToStrDigits(value, 3);
}
} // namespace

// The points and the arrows are in data coordinates with y upwards, so weights get a negative y. A
// force of 1 is drawn WeightArrowShare of the ladder's length long, which keeps arrows in
// proportion to ladders of any size.
QList<ForceArrow> ForceArrowsOf(const LadderForces &forces, QPointF foot, QPointF top, QPointF step,
                                double length)
{
    const double scale = WeightArrowShare * length;
    QList<ForceArrow> arrows;
    const auto add = [&](QPointF at, QPointF force, const QColor &color) {
        // A zero force adds no arrow, so the list has no fixed length.
        if (force != QPointF())
            arrows.push_back({QLineF(at, at + force * scale), color});
    };
    // The ladder's weight acts at its middle: a foot at (3, 0) and a top at (0, 4) put it at (1.5,
    // 2).
    add((foot + top) / 2, {0, -forces.ladderWeight}, WeightColor);
    if (forces.personWeight > 0)
        add(step, {0, -forces.personWeight}, WeightColor);
    add(top, {forces.wallForce, 0}, NormalColor);
    add(top, {0, forces.wallFriction}, FrictionColor);
    add(foot, {0, forces.floorForce}, NormalColor);
    // The sign gives the direction: a negative floor friction points left, towards the wall.
    add(foot, {forces.floorFriction, 0}, FrictionColor);
    return arrows;
}

void PaintForceArrows(QPainter &painter, const QList<ForceArrow> &arrows,
                      const std::function<QPointF(QPointF)> &toScene, const QRectF &plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(plot);
    for (const ForceArrow &arrow : arrows) {
        const QLineF line(toScene(arrow.line.p1()), toScene(arrow.line.p2()));
        // The length divides below, so a zero or non-finite one must not get through.
        if (!std::isfinite(line.length()) || line.length() <= 0)
            continue;
        painter.setPen(ChartPen(arrow.color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(line);
        // Worked out in pixels, so the head keeps its size at any scale. A line from (10, 50) to
        // (10, 20) has along (0, -1) and across (1, 0), so the base is (10, 27) and its corners
        // are (13, 27) and (7, 27).
        const QPointF along = (line.p2() - line.p1()) / line.length();
        const QPointF across(-along.y(), along.x());
        const QPointF base = line.p2() - along * HeadLength;
        painter.setPen(Qt::NoPen);
        painter.setBrush(arrow.color);
        painter.drawPolygon(
            QPolygonF{line.p2(), base + across * HeadHalf, base - across * HeadHalf});
    }
    painter.restore();
}

QStringList ForceLines(const LadderForces &forces)
{
    QStringList lines;
    lines << QCoreApplication::translate("ForceArrows", "вес лестницы = %1 веса")
                 .arg(Weights(forces.ladderWeight));
    // The same test as for the arrow, so the person's line and arrow appear together. The wall and
    // floor lines stay even when their forces are zero.
    if (forces.personWeight > 0)
        lines << QCoreApplication::translate("ForceArrows", "вес человека = %1 веса")
                     .arg(Weights(forces.personWeight));
    lines << QCoreApplication::translate("ForceArrows", "стена: давление = %1, трение = %2 веса")
                 .arg(Weights(forces.wallForce), Weights(forces.wallFriction));
    lines << QCoreApplication::translate("ForceArrows", "пол: давление = %1, трение = %2 веса")
                 .arg(Weights(forces.floorForce), Weights(forces.floorFriction));
    return lines;
}
