// The readout painted: the owner's figure, a ring around the point and its lines in a box.
#include "platform/chart/ChartReadout.h"

#include "platform/chart/ChartPens.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace {
// The colours, and the sizes of the ring and the label in pixels.
const QColor ReadoutColor(0, 0, 128);
const QColor LabelColor(255, 255, 225);
constexpr double PointRadius = 4;
constexpr double LabelGap = 10;
constexpr int LabelPadding = 3;
} // namespace

void PaintReadout(QPainter &painter, const TChartReadout &readout, QPointF point,
                  const std::function<QPointF(QPointF)> &toScene, const QRectF &plot,
                  const QRectF &view, const QFont &font)
{
    if (readout.figure)
        readout.figure(painter, toScene, plot);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ChartPen(ReadoutColor));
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
    // A box wider or taller than the room on either side of the point keeps to the view all the
    // same, over the point if need be: its lines are what the reader came for.
    box.moveLeft(std::max(box.left(), view.left()));
    box.moveTop(std::max(box.top(), view.top()));
    painter.setBrush(LabelColor);
    painter.drawRect(box);
    painter.setFont(font);
    painter.drawText(box.adjusted(LabelPadding, LabelPadding, -LabelPadding, -LabelPadding),
                     Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}
