// A click of «Моделировать» after the read-in: repeated clicks dropped, the sweep on the cores, its
// points adopted, its error.
#include "app/SweepController.h"

#include "app/FallWindow.h"
#include "app/ModelTexts.h"
#include "app/RealFallController.h"
#include "core/NumberText.h"
#include "model/ParallelSweep.h"
#include "model/SweepOrder.h"
#include "platform/QueuedClicks.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"
#include "views/FallView.h"
#include "views/ForceArrows.h"
#include "views/LadderDrawing.h"

#include <QCoreApplication>

#include <charconv>
#include <vector>

namespace {
// Ten significant digits, so that a tilt read back from a point shows as it was typed.
Extended TenDigits(Extended value)
{
    char text[64];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 9);
    if (printed.ec != std::errc())
        return value;
    Extended rounded = value;
    if (std::from_chars(text, printed.ptr, rounded, std::chars_format::scientific).ec !=
        std::errc())
        return value;
    return rounded;
}

// The model's refusal among a sweep's failures, in words like the rest of them.
std::exception_ptr Worded(const std::exception_ptr &error)
{
    if (!error)
        return error;
    try {
        std::rethrow_exception(error);
    } catch (const model::Refused &refused) {
        return std::make_exception_ptr(ERefused(refused.Reason()));
    } catch (...) {
        return std::current_exception();
    }
}
} // namespace

SweepController::SweepController(QAbstractButton &button, TChart &chart, TLineSeries &series,
                                 FallView &view, RealFallController &realFall, const int &cores,
                                 const BusyCursor::Clock &clock)
    : series_(series), view_(view), realFall_(realFall), cores_(cores), clock_(clock),
      clicks_(new QueuedClicks(&button, clock))
{
    chart.OnReadout = [this](QPointF point) { return LadderAt(point); };
    chart.SavedColumn = {"tilt", [this](const auto &each) { CurveTilts(each); }};
}

void SweepController::Click(const QStringList &inputs, const std::function<void()> &readIn,
                            const std::function<void()> &sweep)
{
    view_.Stop();
    // Impatient clicks on a long sweep would each sweep the same curve again once it is done;
    // a click after a change of the fields sweeps the new one.
    if (clicks_->WasQueued() && inputs == clickedInputs_) {
        clicks_->Drop();
        return;
    }
    const QueuedClicks::Command command(*clicks_);
    clickedInputs_ = inputs;
    readIn();
    // The read-in took the real fall of the last curve off the chart; the fall of its ladder
    // follows whether the sweep draws the curve or not.
    try {
        sweep();
    } catch (...) {
        realFall_.Follow();
        throw;
    }
    realFall_.Follow();
}

void SweepController::ReadIn(Extended length, Extended startTilt, Extended stepSpacing,
                             int32_t stepCount, int32_t stepNumber)
{
    view_.ClearRun();
    realFall_.ReadIn(length, startTilt, stepSpacing, stepCount, stepNumber);
}

SweepController::Outcome SweepController::Sweep(const model::Sweep &sweep,
                                                const std::function<model::Ladder()> &makeLadder,
                                                int32_t stepCount, int32_t stepNumber)
{
    Outcome outcome;
    try {
        const int mostPoints = sweep.MostPoints();
        if (mostPoints == 0)
            return outcome;
        const model::Ladder ladder = makeLadder();
        curveLadder_ = ladder;
        curveStepCount_ = stepCount;
        curveSweep_ = sweep;
        const bool descending = ladder.FreeLength() < 0;
        const int cores = model::SweepCoresFor(mostPoints, cores_);
        const TLineSeries::SweepRoom room = series_.ReserveSweep(mostPoints, descending, cores);
        std::vector<TLineSeries::SweepRoom::Survey> surveys(static_cast<size_t>(
            (mostPoints + model::SweepChunkPoints - 1) / model::SweepChunkPoints));
        BusyCursor busy(clock_);
        const model::ChunkedOutcome swept = model::RunInChunks(
            sweep, ladder, mostPoints, cores,
            [&room](int i, double x, double y) {
                room.Store(i, {x, y});
            },
            [&room, &surveys](int first, int end) {
                surveys[static_cast<size_t>(first / model::SweepChunkPoints)] =
                    room.Surveyed(first, end);
            },
            [&busy] { busy.Poll(); });
        series_.AdoptSweep(swept.stored, descending, surveys);
        outcome.last = swept.lastHanded;
        outcome.error = swept.error;
        if (!swept.error)
            view_.SetRun({ladder, stepCount, stepNumber, sweep, swept.stored});
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.error = Worded(outcome.error);
    return outcome;
}

void SweepController::CurveTilts(const std::function<void(long double tilt)> &each) const
{
    // The series holds the sweep's first points: all of them, or those before an overflow.
    int index = 0;
    model::TiltsInAscendingX(curveLadder_, curveSweep_, series_.Count(),
                             [&](Extended tilt, double x) {
                                 if (x != series_.XValue(index++))
                                     throw EError(QCoreApplication::translate(
                                         "SweepController", "Наклоны не совпадают с кривой"));
                                 each(tilt);
                             });
}

void SweepController::AddRestForces(TChartReadout &readout, const LadderFigure &figure,
                                    Extended tilt) const
{
    // The static case at this tilt, with the conditions of the fall window's last run.
    const TFallWindow *window = realFall_.MadeWindow();
    if (!window || !window->ShownParameters()) {
        readout.lines << QCoreApplication::translate(
            "SweepController", "силы: по условиям «Падения во времени», ещё не рассчитанного");
        return;
    }
    FallParameters parameters = *window->ShownParameters();
    parameters.length = curveLadder_.Length();
    parameters.stepDistance = curveLadder_.StepDistance();
    const std::optional<RestForces> rest = RestForcesAt(parameters, tilt);
    if (!rest) {
        readout.lines << QCoreApplication::translate(
            "SweepController", "силы: трение не удержит лестницу при этом наклоне");
        return;
    }
    const double person =
        double(parameters.personMass / (parameters.ladderMass + parameters.personMass));
    const LadderForces forces{1 - person,
                              person,
                              double(rest->wallForce),
                              double(rest->wallFriction),
                              double(rest->floorForce),
                              double(rest->floorFriction)};
    readout.lines << ForceLines(forces);
    const QLineF ladder = figure.segments.front();
    const QList<ForceArrow> arrows = ForceArrowsOf(
        forces, ladder.p1(), ladder.p2(), figure.markers.front(), double(parameters.length));
    readout.figure = [figure, arrows](QPainter &painter,
                                      const std::function<QPointF(QPointF)> &toScene,
                                      const QRectF &plot) {
        PaintLadderFigure(painter, figure, toScene, plot);
        PaintForceArrows(painter, arrows, toScene, plot);
    };
}

TChartReadout SweepController::LadderAt(QPointF point) const
{
    const std::optional<Extended> tilt = curveLadder_.TiltAt({point.x(), point.y()});
    if (!tilt)
        return {};
    // Only drawn: a ladder too long for a double is left out by the chart, not reported.
    TChartReadout readout;
    const LadderFigure figure = LadderFigureAt(curveLadder_, curveStepCount_, *tilt);
    readout.figure = ReadoutFigure(figure);
    readout.lines << QCoreApplication::translate("SweepController", "наклон = ") +
                         FloatToStr(TenDigits(model::RadToDeg(*tilt))) + u'°';
    if (view_.Action(FallView::Command::Forces)->isChecked())
        AddRestForces(readout, figure, *tilt);
    return readout;
}
