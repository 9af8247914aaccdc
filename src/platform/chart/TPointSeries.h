#pragma once

// A series drawn as round markers without a line.

#include "platform/chart/TLineSeries.h"

// Points drawn as round markers in the series' colour, without a line between them: what marks
// a few moments on a chart.
class TPointSeries : public TLineSeries
{
    Q_OBJECT

public:
    using TLineSeries::TLineSeries;
};
