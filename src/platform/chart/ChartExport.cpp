#include "platform/chart/ChartExport.h"

#include "core/NumberText.h"
#include "platform/chart/TChart.h"

#include <QPainter>

QImage ChartImage(TChart &chart)
{
    chart.HideReadout();
    return chart.grab().toImage();
}

void PaintChart(TChart &chart, QPainter &painter, const QRectF &target)
{
    chart.HideReadout();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / chart.width(), target.height() / chart.height());
    chart.render(&painter, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

QByteArray DataText(std::span<const QPointF> points)
{
    const QChar separator = DecimalSeparator();
    QByteArray text;
    // Most values take up to 17 digits, a sign and a point.
    text.reserve(qsizetype(points.size()) * 40);
    for (const QPointF &point : points) {
        AppendShortest(text, point.x(), separator);
        text.append('\t');
        AppendShortest(text, point.y(), separator);
        text.append('\n');
    }
    return text;
}
