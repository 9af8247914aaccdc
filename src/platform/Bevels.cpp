#include "Bevels.h"

#include <QPainter>

void DrawBevel(QPainter &painter, const QRect &rect, const QPalette &palette, BevelStyle style)
{
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    const QColor &topLeft = style == BevelStyle::Lowered ? shadow : light;
    const QColor &bottomRight = style == BevelStyle::Lowered ? light : shadow;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}
