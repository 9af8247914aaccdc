// The etched frame drawn as two one-pixel edges.
#include "platform/Bevels.h"

#include <QPainter>

namespace {
enum class BevelStyle
{
    Lowered,
    Raised
};

// Shadow above and left with light below and right for a lowered edge, the reverse for a raised
// one. Each edge fills its row or column of pixels: a one-pixel pen would straddle the pixel's
// edge at a scale factor of 2 and half of it would fall outside.
void DrawBevel(QPainter &painter, const QRect &rect, const QPalette &palette, BevelStyle style)
{
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    const QColor &topLeft = style == BevelStyle::Lowered ? shadow : light;
    const QColor &bottomRight = style == BevelStyle::Lowered ? light : shadow;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}
} // namespace

void DrawEtchedFrame(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    DrawBevel(painter, rect, palette, BevelStyle::Lowered);
    DrawBevel(painter, rect.adjusted(1, 1, -1, -1), palette, BevelStyle::Raised);
}
