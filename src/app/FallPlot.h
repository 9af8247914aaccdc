#pragma once

// The real fall on chart series, for the fall window's graphs and the main chart's real path.

#include "model/RealFall.h"

#include <optional>
#include <span>
#include <vector>

class TLineSeries;

// The real fall on chart series: one column of its samples against another, and the marks of
// its events on the same curve.

// Reads one value of a sample row.
using FallColumn = double (*)(const FallSample &row);

// Every row of the run, read once.
std::vector<FallSample> FallRows(const FallResult &fall);

// A point (x(row), y(row)) for every row.
void PlotRows(TLineSeries &series, std::span<const FallSample> rows, FallColumn x, FallColumn y);

// A point (x, y) of each event's own row; only those of one kind when it is given.
void PlotEvents(TLineSeries &series, const FallResult &fall, std::span<const FallSample> rows,
                FallColumn x, FallColumn y, std::optional<FallEventKind> only = {});
