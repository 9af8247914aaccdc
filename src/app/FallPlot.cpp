// The real fall's samples and events put on chart series.
#include "app/FallPlot.h"

#include "platform/chart/TLineSeries.h"

std::vector<FallSample> FallRows(const FallResult &fall)
{
    std::vector<FallSample> rows;
    rows.reserve(fall.SampleCount());
    for (std::size_t index = 0; index < fall.SampleCount(); ++index)
        rows.push_back(fall.Sample(index));
    return rows;
}

void PlotRows(TLineSeries &series, std::span<const FallSample> rows, FallColumn x, FallColumn y)
{
    // Room for all the points is asked for once, before the loop. Points are added to what the
    // series holds, so a caller that redraws must clear it first.
    series.Reserve(static_cast<int>(rows.size()), false);
    for (const FallSample &row : rows)
        series.AddXY(x(row), y(row));
}

void PlotEvents(TLineSeries &series, const FallResult &fall, std::span<const FallSample> rows,
                FallColumn x, FallColumn y, std::optional<FallEventKind> only)
{
    // event.sample indexes rows directly, without a check, so rows must be the full, unfiltered
    // result of FallRows for this same fall.
    for (const FallEvent &event : fall.Events()) {
        if (!only || event.kind == *only)
            series.AddXY(x(rows[event.sample]), y(rows[event.sample]));
    }
}
