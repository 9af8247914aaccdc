#include "platform/chart/ChartReadout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {
// The colours, and the sizes of the marks in pixels.
const QColor ReadoutColor(0, 0, 128);
const QColor LabelColor(255, 255, 225);
constexpr double PointRadius = 4;
constexpr double MarkerHalf = 3;
constexpr double RungHalf = 4;
constexpr double LabelGap = 10;
constexpr int LabelPadding = 3;

// The part of the line inside the rectangle, by Liang and Barsky; false when none is.
bool ClipLine(QLineF &line, const QRectF &rect)
{
    const double dx = line.dx();
    const double dy = line.dy();
    double enter = 0;
    double leave = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-dx, line.x1() - rect.left()) || !edge(dx, rect.right() - line.x1()) ||
        !edge(-dy, line.y1() - rect.top()) || !edge(dy, rect.bottom() - line.y1()))
        return false;
    const QPointF start = line.p1();
    line = QLineF(start + enter * QPointF(dx, dy), start + leave * QPointF(dx, dy));
    return true;
}

bool IsFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}
} // namespace

void PaintFigure(QPainter &painter, const TChartReadout &figure,
                 const std::function<QPointF(QPointF)> &toScene, const QRectF &plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ReadoutColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(plot);
    for (const QLineF &segment : figure.segments) {
        QLineF line(toScene(segment.p1()), toScene(segment.p2()));
        if (IsFinite(line.p1()) && IsFinite(line.p2()) && ClipLine(line, plot))
            painter.drawLine(line);
    }
    if (!figure.segments.isEmpty() && !figure.rungs.isEmpty()) {
        // Across the ladder as it lands on the plot, whatever the axes' scales.
        const QLineF ladder(toScene(figure.segments.front().p1()),
                            toScene(figure.segments.front().p2()));
        if (IsFinite(ladder.p1()) && IsFinite(ladder.p2()) && ladder.length() > 0) {
            const QPointF across =
                QPointF(-ladder.dy(), ladder.dx()) * (RungHalf / ladder.length());
            for (const QPointF &rung : figure.rungs) {
                const QPointF at = toScene(rung);
                if (IsFinite(at))
                    painter.drawLine(at - across, at + across);
            }
        }
    }
    for (const QPointF &marker : figure.markers) {
        const QPointF at = toScene(marker);
        if (IsFinite(at) && plot.contains(at))
            painter.drawRect(
                QRectF(at.x() - MarkerHalf, at.y() - MarkerHalf, 2 * MarkerHalf, 2 * MarkerHalf));
    }
    painter.restore();
}

void PaintReadout(QPainter &painter, const TChartReadout &readout, QPointF point,
                  const std::function<QPointF(QPointF)> &toScene, const QRectF &plot,
                  const QRectF &view, const QFont &font)
{
    PaintFigure(painter, readout, toScene, plot);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ReadoutColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(plot);
    const QPointF centre = toScene(point);
    painter.drawEllipse(centre, PointRadius, PointRadius);
    painter.setClipping(false);

    // Beside the point, on whichever side keeps it inside the view.
    const QString text = readout.lines.join(u'\n');
    const QFontMetrics metrics(font);
    const QRect textRect = metrics.boundingRect(QRect(), Qt::AlignLeft, text);
    QRectF box(0, 0, textRect.width() + 2 * LabelPadding, textRect.height() + 2 * LabelPadding);
    box.moveTopLeft(centre + QPointF(LabelGap, LabelGap));
    if (box.right() > view.right())
        box.moveRight(centre.x() - LabelGap);
    if (box.bottom() > view.bottom())
        box.moveBottom(centre.y() - LabelGap);
    painter.setBrush(LabelColor);
    painter.drawRect(box);
    painter.setFont(font);
    painter.drawText(box.adjusted(LabelPadding, LabelPadding, -LabelPadding, -LabelPadding),
                     Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}
