#pragma once

// Sweeps of a chosen number of points on the window's model, and waiting for their drawing.

#include "Settle.h"
#include "app/Unit1.h"

// A step from 30 degrees that lands the last tilt half a step below 90, so that the additions'
// rounding cannot add or drop one: exactly `points` tilts.
inline Extended StepFor(long long points)
{
    return 60.0L / (static_cast<Extended>(points) - 0.5L);
}

// The stored inputs (a ladder of length 2 with ten steps, the seventh tracked) with that step.
inline void SetSweep(TForm1 &form, long long points)
{
    form.LadderLength = 2;
    form.StepCount = 10;
    form.StepSpacing = 0.2L;
    form.StepNumber = 7;
    form.StartAngle = 30;
    form.AngleStep = StepFor(points);
}
