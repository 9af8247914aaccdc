#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

enum class BevelStyle
{
    Lowered,
    Raised
};

// A one-pixel edge: shadow above and left with light below and right for a lowered one, the
// reverse for a raised one.
void DrawBevel(QPainter &painter, const QRect &rect, const QPalette &palette, BevelStyle style);
