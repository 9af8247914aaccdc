#pragma once

// «Моделировать» on the main window after its read-in: the sweep into the chart's first series
// and what the chart and the real fall then show.

#include "model/Ladder.h"
#include "platform/BusyCursor.h"
#include "platform/chart/ChartReadout.h"

#include <QPointF>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class FallView;
struct LadderFigure;
class QAbstractButton;
class QueuedClicks;
class RealFallController;
class TChart;
class TLineSeries;

// A click runs the read-in and then the sweep: the room of the curve reserved for a bound of
// the tilt count, the chunks run on the cores into it, their points adopted in sweep order, and
// the first tilt that failed ending it with its error after the points before it. The chart then
// shows the curve with its readout, its saved tilts and the fall's view of it, and the real fall
// of the read-in's ladder follows, whether the sweep drew the curve or not. Clicks made while a
// long sweep ran that would sweep the same inputs again are dropped.
class SweepController
{
public:
    // `cores` and `clock` are the form's, which tests set.
    SweepController(QAbstractButton &button, TChart &chart, TLineSeries &series, FallView &view,
                    RealFallController &realFall, const int &cores, const BusyCursor::Clock &clock);

    // A click on these inputs: `readIn`, then `sweep` unless the read-in failed, then the real
    // fall; nothing at all for a click that waited behind a sweep of the same inputs.
    void Click(const QStringList &inputs, const std::function<void()> &readIn,
               const std::function<void()> &sweep);

    // The read-in emptied the chart for a new curve of this ladder.
    void ReadIn(Extended length, Extended startTilt, Extended stepSpacing, int32_t stepCount,
                int32_t stepNumber);

    struct Outcome
    {
        // The last point handed to the series, before any failure.
        std::optional<model::Point> last;
        std::exception_ptr error;
    };
    // Sweeps the tracked step from `sweep`'s start up to 90 degrees into the series. The ladder
    // is made only for a sweep with a tilt to draw, so that a start beyond 90 adds nothing
    // whatever the ladder.
    Outcome Sweep(const model::Sweep &sweep, const std::function<model::Ladder()> &ladder,
                  int32_t stepCount, int32_t stepNumber);

private:
    // The tilt and the ladder the readout shows for a point of the curve on the chart.
    TChartReadout LadderAt(QPointF point) const;
    // With «Силы» on, the forces at rest at this tilt in the readout's lines and figure.
    void AddRestForces(TChartReadout &readout, const LadderFigure &figure, Extended tilt) const;
    // Each point's tilt, in the chart's order, for the saved data.
    void CurveTilts(const std::function<void(long double tilt)> &each) const;

    TLineSeries &series_;
    FallView &view_;
    RealFallController &realFall_;
    const int &cores_;
    const BusyCursor::Clock &clock_;
    QueuedClicks *clicks_;
    // The input texts of the last click's command.
    QStringList clickedInputs_;
    // The ladder and the sweep the curve on the chart was drawn for. A read-in that fails leaves
    // that curve, so not the fields.
    model::Ladder curveLadder_;
    model::Sweep curveSweep_;
    int32_t curveStepCount_ = 0;
};
