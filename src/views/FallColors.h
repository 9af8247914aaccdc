#pragma once

// The real fall's colours, shared by the chart, the animation and the fall's window.

#include "platform/Colors.h"

#include <QColor>

// The real fall's colours, the same on the main chart, in its animation and in the fall's window:
// its path (the first curve of each time graph), a graph's second curve, its events.
inline const QColor &RealFallColor = clBlue;
inline const QColor &SecondFallCurveColor = clGreen;
inline const QColor &FallEventColor = clBlack;
