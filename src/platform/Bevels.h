#pragma once

// The etched frame of the input panels and of the chart.

#include <QPalette>
#include <QRect>

class QPainter;

// A lowered one-pixel edge with a raised one inside it: the etched frame of the input panels and
// of the chart.
void DrawEtchedFrame(QPainter &painter, const QRect &rect, const QPalette &palette);
