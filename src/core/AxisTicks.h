#pragma once

// The ticks of an axis and their labels, whole or less an offset or a power of ten written once.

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

// The ticks of an axis as it writes them: each label reads its tick's value less `offset`, in
// units of 10^power, both of which the axis writes once at its end ("+0,50883641712", "×1E11");
// without either, each label reads its value.
struct AxisLabels
{
    std::vector<AxisTick> ticks;
    QString offset;
    int power = 0;

    bool operator==(const AxisLabels &) const = default;
};

// The ticks of AxisTicks, labelled short: where a label would need more than `mostDigits`
// significant digits, as neighbours that differ only far down their digits do, each reads its
// tick less a common round offset, and so needs no more digits than the ticks' spread; where
// whole numbers would be written with more digits than that, they count the step's power of ten.
AxisLabels ShortAxisTicks(double minimum, double maximum, int wantedCount, int mostDigits,
                          QChar separator = DecimalSeparator());
