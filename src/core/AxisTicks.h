#pragma once

#include "core/NumberText.h"

#include <QChar>
#include <QString>

#include <vector>

// One mark on an axis: where it stands and what it reads.
struct AxisTick
{
    double value;
    QString label;

    bool operator==(const AxisTick &) const = default;
};

// The ticks of an axis over [minimum, maximum]: the multiples inside it of one step of 1, 2 or 5
// times a power of ten. The step is the nice number for about `wantedCount` ticks over the span
// (Heckbert's, as Qt Charts picks it), but never finer than the doubles there can tell apart.
// The labels are written like the fields' numbers, each with the significant digits down to the
// step's power of ten: as many as neighbouring ticks need to differ. Works for any finite range,
// one whose span overflows a double included; an empty or reversed range has no ticks.
std::vector<AxisTick> AxisTicks(double minimum, double maximum, int wantedCount,
                                QChar separator = DecimalSeparator());
