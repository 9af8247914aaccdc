#pragma once

// The palette the windows and the charts are painted from.

#include <QColor>

// The named colours the windows are painted in: the panels, the field captions, the charts.
inline const QColor clMoneyGreen(192, 220, 192);
inline const QColor clYellow(255, 255, 0);
inline const QColor clSkyBlue(166, 202, 240);
inline const QColor clBlue(0, 0, 255);
inline const QColor clGreen(0, 128, 0);
inline const QColor clBlack(0, 0, 0);
