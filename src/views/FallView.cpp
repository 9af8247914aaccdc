// The fall view of the chart: its commands, what each draws, and the run they draw it for.
#include "views/FallView.h"

#include "platform/TApplication.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/TChart.h"
#include "views/AnimationClock.h"
#include "views/RealFallFrames.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {
// The ladder's whole extent over the run's tilts: from the wall to its foot at the last tilt, or
// as far as the real fall takes it, from the floor to its top at the first.
PlotBounds LadderExtent(const SweepRun &run, const RealFallFrames *realFall)
{
    const model::TiltRange tilts = run.Tilts();
    const model::Pose first = run.ladder.PoseAt(model::DegToRad(tilts.first));
    // The foot is farthest out at 90 degrees and comes back in past it, so a last tilt of 100 is
    // taken as 90; otherwise the extent would end at about 0.985 of the ladder's length.
    const model::Pose last = run.ladder.PoseAt(model::DegToRad(std::min<Extended>(tilts.last, 90)));
    const double foot = static_cast<double>(last.foot.x);
    return {0, realFall ? std::max(foot, realFall->FarthestFoot()) : foot, 0,
            static_cast<double>(first.top.y)};
}

// Where the tracked step's path over the run's tilts lies: both its coordinates run one way
// with the tilt, so its ends bound it.
PlotBounds PathExtent(const SweepRun &run)
{
    const model::TiltRange tilts = run.Tilts();
    const model::Point first = run.ladder.StepAt(model::DegToRad(tilts.first));
    const model::Point last = run.ladder.StepAt(model::DegToRad(tilts.last));
    const double x[] = {double(first.x), double(last.x)};
    const double y[] = {double(first.y), double(last.y)};
    // The x grows with the tilt while the y falls, so each pair is sorted on its own. A ladder of
    // 4 with its step at 1, swept from 0 to 90, goes from (0, 1) to (3, 0) and gives {0, 3, 0, 1}.
    return {std::min(x[0], x[1]), std::max(x[0], x[1]), std::min(y[0], y[1]), std::max(y[0], y[1])};
}
} // namespace

FallView::FallView(TChart *chart)
    : QObject(chart), chart_(chart), animation_(std::make_unique<SystemAnimationClock>())
{
    // The actions must exist before the painters are handed to the chart, because painting asks
    // On(), which dereferences them.
    MakeCommands();
    animation_.OnFrame = [this] { FrameShown(); };
    errorListener_ = Application->AddErrorListener([this] { Stop(); });
    chart_->installEventFilter(this);
    chart_->SetLayers(
        [this](QPainter &painter, const PlotScale &scale) { PaintBelow(painter, scale); },
        [this](QPainter &painter, const PlotScale &scale) { PaintAbove(painter, scale); });
}

FallView::~FallView()
{
    // The listener's callback holds `this`, so it must not outlive the view.
    Application->RemoveErrorListener(errorListener_);
}

// Each action is filed in actions_ under its Command value, so the order of the entries sets only
// the order of adding, while Action() and On() depend on every command having an entry in one of
// the two tables.
void FallView::MakeCommands()
{
    struct Entry
    {
        Command command;
        const char *text;
        QKeySequence key;
        // What a player's command does; a toggle's effect follows its state (Toggled).
        std::function<void()> run;
        // The main ones are on the icon strip too.
        const char16_t *icon = nullptr;
        const char *toolTip = nullptr;
    };
    // The toggles work from anywhere in the window; the player's keys while the chart has the
    // focus, where they do not take a field's own keys.
    const Entry toggles[] = {
        {Command::EqualScale,
         QT_TR_NOOP("Равный масштаб"),
         QKeySequence(Qt::CTRL | Qt::Key_1),
         {},
         u":/icons/equal-scale.svg",
         QT_TR_NOOP("Равный масштаб: оси в одной длине на пиксель, стена и пол")},
        {Command::Animation,
         QT_TR_NOOP("Анимация падения"),
         QKeySequence(Qt::CTRL | Qt::Key_2),
         {},
         u":/icons/animation.svg",
         QT_TR_NOOP("Анимация падения лестницы")},
        {Command::EveryStep,
         QT_TR_NOOP("Все ступеньки"),
         QKeySequence(Qt::CTRL | Qt::Key_3),
         {},
         u":/icons/every-step.svg",
         QT_TR_NOOP("Пути всех ступенек")},
        {Command::Envelope,
         QT_TR_NOOP("Огибающая"),
         QKeySequence(Qt::CTRL | Qt::Key_4),
         {},
         u":/icons/envelope.svg",
         QT_TR_NOOP("Огибающая положений лестницы")},
        {Command::Equation, QT_TR_NOOP("Уравнение"), QKeySequence(Qt::CTRL | Qt::Key_5), {}},
        {Command::Compare,
         QT_TR_NOOP("Сравнивать с прежними"),
         QKeySequence(Qt::CTRL | Qt::Key_6),
         {}},
        {Command::Forces,
         QT_TR_NOOP("Силы"),
         QKeySequence(Qt::CTRL | Qt::Key_9),
         {},
         u":/icons/forces.svg",
         QT_TR_NOOP("Силы на лестнице в весах, в анимации и у точки кривой; в покое трение пола "
                    "берёт, сколько может, трение стены — остальное")},
    };
    const Entry player[] = {
        {Command::PlayPause, QT_TR_NOOP("Пуск / пауза"), QKeySequence(Qt::Key_Space),
         [this] { animation_.PlayPause(); }, u":/icons/play-pause.svg",
         QT_TR_NOOP("Пуск и пауза анимации")},
        {Command::StepBack, QT_TR_NOOP("Шаг назад"), QKeySequence(Qt::Key_Left),
         [this] { animation_.Step(-1); }},
        {Command::StepForward, QT_TR_NOOP("Шаг вперёд"), QKeySequence(Qt::Key_Right),
         [this] { animation_.Step(1); }},
        {Command::ToStart, QT_TR_NOOP("В начало"), QKeySequence(Qt::Key_Home),
         [this] { animation_.GoToStart(); }},
        {Command::ToEnd, QT_TR_NOOP("В конец"), QKeySequence(Qt::Key_End),
         [this] { animation_.GoToEnd(); }},
        {Command::Faster, QT_TR_NOOP("Быстрее"), QKeySequence(Qt::Key_Plus),
         [this] { animation_.Faster(); }},
        {Command::Slower, QT_TR_NOOP("Медленнее"), QKeySequence(Qt::Key_Minus),
         [this] { animation_.Slower(); }},
    };
    const auto text = [](const char16_t *chars) {
        return chars ? QString::fromUtf16(chars) : QString();
    };
    // QT_TR_NOOP only marks the texts for translation; the lookup happens here. A tool tip left
    // out is a null pointer and becomes a null string.
    const auto translated = [](const char *chars) { return chars ? tr(chars) : QString(); };
    using Group = ChartCommands::Group;
    ChartCommands &commands = chart_->Commands();
    // The handler copies the command, since the entry is a local that is gone by the time the
    // action fires.
    for (const Entry &entry : toggles) {
        actions_[static_cast<int>(entry.command)] =
            commands.Add({.group = Group::View,
                          .text = translated(entry.text),
                          .shortcut = entry.key,
                          .icon = text(entry.icon),
                          .toolTip = translated(entry.toolTip),
                          .checkable = true},
                         [this, command = entry.command] { Toggled(command); });
    }
    for (const Entry &entry : player) {
        QAction *action = commands.Add({.group = Group::Playback,
                                        .text = translated(entry.text),
                                        .shortcut = entry.key,
                                        .context = Qt::WidgetWithChildrenShortcut,
                                        .icon = text(entry.icon),
                                        .toolTip = translated(entry.toolTip)},
                                       entry.run);
        // Until the animation is on.
        action->setEnabled(false);
        actions_[static_cast<int>(entry.command)] = action;
    }
}

bool FallView::On(Command command) const
{
    // Only the toggles are checkable, so a player's command reads as off here.
    return Action(command)->isChecked();
}

void FallView::SetClock(std::unique_ptr<AnimationClock> clock)
{
    animation_.SetClock(std::move(clock));
}

void FallView::Toggled(Command command)
{
    if (command == Command::Compare) {
        // Switching comparison off forgets the earlier runs, so switching it on again starts with
        // an empty list.
        if (!On(Command::Compare))
            earlier_.clear();
        ShowEarlierRuns();
    }
    if (command == Command::Animation) {
        const bool shown = On(Command::Animation);
        if (!shown)
            animation_.GoToStart();
        // This relies on the enum keeping the player's commands together at its end, here 7 to 13
        // with a CommandCount of 14. A toggle placed after PlayPause would be enabled and disabled
        // along with the animation.
        for (int c = static_cast<int>(Command::PlayPause); c < CommandCount; ++c)
            actions_[c]->setEnabled(shown);
        chart_->SetFirstSeriesFaded(shown);
    }
    // The cache holds polygons only for the toggles that were on when it was filled, and it
    // compares nothing but the mapping. Without this reset, a toggle that leaves the axes alone
    // would go on showing the old set.
    below_.valid = false;
    ApplyScale();
    chart_->UpdateLayers();
}

void FallView::ShowEarlierRuns()
{
    // Stays empty when comparison is off or no earlier run has finite bounds; the chart is told so
    // too, which takes back bounds set before.
    std::optional<PlotBounds> shown;
    if (On(Command::Compare)) {
        for (const SweepRun &run : earlier_) {
            const PlotBounds path = PathExtent(run);
            // One infinite bound would spoil the union for every run. Such a run is left out of
            // the axes only: it stays in earlier_ and in the legend.
            if (!std::isfinite(path.minX) || !std::isfinite(path.maxX) ||
                !std::isfinite(path.minY) || !std::isfinite(path.maxY))
                continue;
            shown =
                shown
                    ? PlotBounds{std::min(shown->minX, path.minX), std::max(shown->maxX, path.maxX),
                                 std::min(shown->minY, path.minY), std::max(shown->maxY, path.maxY)}
                    : path;
        }
    }
    chart_->SetAlsoShown(shown);
}

void FallView::ApplyScale()
{
    // The animation shows the ladder as it is, so it needs the wall, the floor and equal scale.
    const bool equal = On(Command::EqualScale) || On(Command::Animation);
    // The ladder needs more room than its curve: with a length of 4 and the step at 1, tilts from
    // 0 to 90 take the curve to x = 3 and y = 1, but the ladder to 4 on both axes. Without a run
    // there is no ladder to fit, so the bounds are empty.
    chart_->SetEqualScale(equal,
                          equal && hasRun_ ? LadderExtent(run_, realFall_.get()) : PlotBounds{});
}

// The run is filed among the earlier ones before hasRun_ drops, so a second call in a row files
// nothing.
void FallView::ClearRun()
{
    Stop();
    if (hasRun_ && On(Command::Compare)) {
        // The newest goes first and the oldest falls off the end. The limit also guards the
        // drawing, which indexes EarlierColors, an array of MostEarlierRuns colours, by position
        // in this list.
        earlier_.insert(earlier_.begin(), run_);
        if (earlier_.size() > MostEarlierRuns)
            earlier_.pop_back();
        ShowEarlierRuns();
    }
    hasRun_ = false;
    // The real fall belongs to the run. Kept here, it would be played for the next run in place of
    // that run's sweep.
    realFall_.reset();
    animation_.SetFrames(nullptr);
    below_.valid = false;
    chart_->UpdateLayers();
}

// Replaces the run without filing the old one or dropping its real fall; ClearRun does both, so it
// comes first when the curve changes.
void FallView::SetRun(const SweepRun &run)
{
    run_ = run;
    hasRun_ = true;
    PlayRun();
}

// May come before or after SetRun: without a run the frames are only stored, and SetRun then plays
// them. Frames are compared by pointer, so a new object with equal contents counts as new.
void FallView::SetRealFall(std::shared_ptr<const RealFallFrames> frames)
{
    // None again is no new run: the animation stays where it is.
    if (frames == realFall_)
        return;
    realFall_ = std::move(frames);
    PlayRun();
}

void FallView::PlayRun()
{
    // Until a curve is drawn there is nothing to play.
    if (!hasRun_)
        return;
    if (realFall_) {
        animation_.SetFrames(realFall_);
    } else {
        const model::Sweep &sweep = run_.sweep;
        // A sweep has tilts but no times, so the length of a pass is given here; the real fall
        // brings its own.
        animation_.SetFrames(std::make_shared<SweepFrames>(sweep.startAngle, sweep.angleStep,
                                                           run_.count, PassSeconds));
    }
    // The cache does not know which run it was filled for, so a new run with an unchanged mapping
    // has to invalidate it.
    below_.valid = false;
    ApplyScale();
    chart_->UpdateLayers();
}

// The note does not depend on a run: PaintAbove draws it before checking for one, and ClearRun
// leaves it in place.
void FallView::SetNote(const QString &note)
{
    if (note == note_)
        return;
    note_ = note;
    chart_->UpdateLayers();
}

void FallView::Stop()
{
    animation_.Pause();
}

bool FallView::eventFilter(QObject *watched, QEvent *event)
{
    // A closed window hides its chart.
    if (event->type() == QEvent::Hide)
        Stop();
    // The base returns false, so the chart still handles the event itself.
    return QObject::eventFilter(watched, event);
}

// below_ stays valid, since what changes with the frame is drawn in PaintAbove; playing does not
// recompute the paths below.
void FallView::FrameShown()
{
    chart_->UpdateLayers();
}

Extended FallView::FrameTilt() const
{
    const FallFrames *frames = animation_.Frames();
    // Without frames the tilt is the sweep's start, so the traced part of the curve runs from the
    // start angle to itself.
    return frames && frames->Count() > 0 ? frames->TiltDegrees(animation_.Frame())
                                         : run_.sweep.startAngle;
}
