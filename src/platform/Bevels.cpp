#include "Bevels.h"

#include <QPainter>

namespace {
enum class BevelStyle
{
    Lowered,
    Raised
};

// Shadow above and left with light below and right for a lowered edge, the reverse for a raised
// one.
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
} // namespace

void DrawEtchedFrame(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    DrawBevel(painter, rect, palette, BevelStyle::Lowered);
    DrawBevel(painter, rect.adjusted(1, 1, -1, -1), palette, BevelStyle::Raised);
}
