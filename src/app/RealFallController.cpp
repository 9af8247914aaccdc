// The real fall on the main window: its toggles, its path and separation on the chart, its window.
#include "app/RealFallController.h"

#include "app/FallPlot.h"
#include "core/Errors.h"
#include "model/Ladder.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"
#include "platform/chart/TPointSeries.h"
#include "views/FallColors.h"
#include "views/FallTexts.h"
#include "views/FallView.h"
#include "views/RealFallFrames.h"

#include <QAction>

#include <limits>
#include <memory>

namespace {
// The real fall: its path in blue beside the red kinematic curve, the separation a black dot.
const QColor &RealPathColor = RealFallColor;
const QColor &SeparationColor = FallEventColor;
} // namespace

// Only the two commands are made here; the window and the chart series wait until they are first
// needed. The form, the chart and the view are kept by reference and must outlive the controller,
// which in turn must outlive any call of the commands, as they capture it.
RealFallController::RealFallController(QWidget &form, TChart &chart, FallView &view)
    : form_(form), chart_(chart), view_(view)
{
    using Group = ChartCommands::Group;
    ChartCommands &commands = chart.Commands();
    ShowAction = commands.Add(
        {.group = Group::View,
         .text = tr("Реальное падение"),
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_7),
         .icon = QStringLiteral(":/icons/real-fall.svg"),
         .toolTip = tr("Реальное падение: путь ступеньки под тяжестью, с отрывом от стены"),
         .checkable = true},
        [this] { Toggled(); });
    ShowAction->setObjectName(QStringLiteral("RealFallAction"));
    WindowAction = commands.Add({.group = Group::View,
                                 .text = tr("Падение во времени"),
                                 .shortcut = QKeySequence(Qt::CTRL | Qt::Key_8)},
                                [this] { OpenWindow(); });
    WindowAction->setObjectName(QStringLiteral("FallWindowAction"));
}

// Makes the window on first use, with the form as its parent. The three handlers are set before
// anyone gets the window, so its first run already finds the ladder and reports back here.
TFallWindow &RealFallController::Window()
{
    if (!window_) {
        window_ = new TFallWindow(&form_);
        // Reads ladder_ at the moment of the call, so each run sees the latest ReadIn.
        window_->OnLadder = [this] { return ladder_; };
        window_->OnFall = [this](const FallResult &fall, const std::vector<FallSample> &rows) {
            ShowFall(fall, rows);
        };
        window_->OnRefused = [this](const QString &reason) { ShowRefusal(reason); };
    }
    return *window_;
}

void RealFallController::ReadIn(Extended length, Extended startTilt, Extended stepSpacing,
                                int32_t stepCount, int32_t stepNumber)
{
    // A step beyond the extended range is no distance the fall can start from; the model
    // refuses it as it refuses any that is not finite.
    Extended stepDistance = std::numeric_limits<Extended>::infinity();
    try {
        stepDistance = model::Ladder(length, stepSpacing, stepNumber).StepDistance();
    } catch (const EOverflow &) {
    }
    // Filled by position: the first three members share a type, so a swapped pair would still
    // compile.
    ladder_ = {length, startTilt, stepDistance, stepCount, stepNumber};
    // The old drawing belongs to the old ladder. No new run starts here; that is left to Follow.
    Clear();
}

QString RealFallController::ConditionsText() const
{
    // Empty unless a path is really drawn: after a refusal the series may exist but holds no
    // points. The text then names the kinetic frictions and the gravity, not the static ones or
    // the masses.
    if (!ShowAction->isChecked() || !path_ || path_->Count() == 0 || !window_)
        return {};
    const FallConditions &conditions = window_->Conditions();
    return FallConditionsText(conditions.wallFriction, conditions.floorFriction,
                              conditions.gravity);
}

bool RealFallController::Shown() const
{
    // An open fall window counts even with the toggle off, because it too has to keep up with the
    // ladder.
    return ShowAction->isChecked() || (window_ && window_->isVisible());
}

void RealFallController::Follow()
{
    Clear();
    if (Shown())
        Window().Rerun();
}

void RealFallController::Toggled()
{
    // Switching off only clears the main window; a fall window that is open keeps its graphs.
    Clear();
    if (ShowAction->isChecked())
        Window().Rerun();
}

void RealFallController::OpenWindow()
{
    TFallWindow &window = Window();
    window.show();
    window.raise();
    window.activateWindow();
    // Comes after the window is shown, so a run that fails still leaves it open. A run made here
    // reaches the main chart through OnFall.
    window.RerunIfStale();
}

void RealFallController::Clear()
{
    note_.clear();
    view_.SetNote({});
    view_.SetRealFall(nullptr);
    // MakeSeries creates both series together, so this one test covers the separation's too. The
    // note and the view are cleared before it, as a refusal can set a note before any series
    // exists.
    if (!path_)
        return;
    path_->Clear();
    separation_->Clear();
}

void RealFallController::MakeSeries()
{
    if (path_)
        return;
    path_ = new TLineSeries();
    path_->setObjectName(QStringLiteral("RealPathSeries"));
    path_->SetSeriesColor(RealPathColor);
    // Beneath the red curve, which stays whole where the two coincide.
    chart_.AddSeries(path_, ChartStack::BackSeries);
    separation_ = new TPointSeries();
    separation_->setObjectName(QStringLiteral("SeparationSeries"));
    separation_->SetSeriesColor(SeparationColor);
    chart_.AddSeries(separation_);
}

void RealFallController::ShowFall(const FallResult &fall, const std::vector<FallSample> &rows)
{
    // Clears even when the toggle is off, so a run started from the fall window cannot leave an
    // older path on the chart.
    Clear();
    if (!ShowAction->isChecked())
        return;
    MakeSeries();
    view_.SetRealFall(std::make_shared<RealFallFrames>(rows, fall.HasPerson(), fall.PersonShare()));
    const auto stepX = [](const FallSample &row) { return row.stepX; };
    const auto stepY = [](const FallSample &row) { return row.stepY; };
    PlotRows(*path_, rows, stepX, stepY);
    // Of all the events only the separation from the wall is marked here, at the step's place and
    // not the top's.
    PlotEvents(*separation_, fall, rows, stepX, stepY, FallEventKind::Separation);
}

void RealFallController::ShowRefusal(const QString &reason)
{
    // Must come before the note is set, since Clear empties it.
    Clear();
    if (!ShowAction->isChecked())
        return;
    note_ = tr("Реального падения нет: %1.").arg(reason);
    view_.SetNote(note_);
}
