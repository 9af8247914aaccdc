#include "views/FallView.h"

#include "platform/TApplication.h"
#include "platform/chart/ChartCommands.h"
#include "platform/chart/ChartPens.h"
#include "platform/chart/TChart.h"
#include "views/AnimationClock.h"
#include "views/FallColors.h"
#include "views/FallTexts.h"
#include "views/LadderDrawing.h"
#include "views/RealFallFrames.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

namespace {
// The traced curve is the series' red; the other paths are lighter and thinner, behind it.
const QColor TracedColor(Qt::red);
// The real fall's path so far, over its own thin line.
const QColor &RealTracedColor = RealFallColor;
constexpr double RealTracedWidth = 2;
const QColor EveryStepColor(255, 170, 170);
const QColor EnvelopeColor(0, 0, 160);
const std::array<QColor, FallView::MostEarlierRuns> EarlierColors{
    QColor(0, 110, 0, 120), QColor(0, 0, 200, 120), QColor(160, 0, 160, 120),
    QColor(190, 110, 0, 120), QColor(0, 130, 140, 120)};

// The ladder's whole extent over the run's tilts: from the wall to its foot at the last tilt, or
// as far as the real fall takes it, from the floor to its top at the first.
PlotBounds LadderExtent(const SweepRun &run, const RealFallFrames *realFall)
{
    const model::TiltRange tilts = run.Tilts();
    const model::Pose first = run.ladder.PoseAt(model::DegToRad(tilts.first));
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
    return {std::min(x[0], x[1]), std::max(x[0], x[1]), std::min(y[0], y[1]), std::max(y[0], y[1])};
}

// The values the plot shows.
model::Box Shown(const PlotScale &scale)
{
    const PlotMapping &mapping = scale.Mapping();
    return {mapping.minX, mapping.maxX, mapping.minY, mapping.maxY};
}

// The path ((L - s) sin r, s cos r) over the part of these tilts that shows on the plot, with
// chords of about two of its pixels.
std::vector<model::Point> VisibleStepPath(Extended length, Extended distance,
                                          model::TiltRange tilts, const PlotScale &scale)
{
    const Extended free = length - distance;
    const std::optional<model::TiltRange> shown =
        model::TiltsWithin(free, distance, 1, tilts, Shown(scale));
    if (!shown)
        return {};
    return model::StepPath(length, distance, *shown, PathSamples(free, distance, *shown, scale));
}

std::vector<model::Point> TrackedPath(const SweepRun &run, model::TiltRange tilts,
                                      const PlotScale &scale)
{
    return VisibleStepPath(run.ladder.Length(), run.ladder.StepDistance(), tilts, scale);
}

// The words of a text in lines no wider than `width`, a word longer than that on a line of its
// own.
QStringList BrokenAt(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= width)
            lines.back() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines;
}
} // namespace

FallView::FallView(TChart *chart)
    : QObject(chart), chart_(chart), animation_(std::make_unique<SystemAnimationClock>())
{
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
    Application->RemoveErrorListener(errorListener_);
}

void FallView::MakeCommands()
{
    struct Entry
    {
        Command command;
        const char16_t *text;
        QKeySequence key;
        // What a player's command does; a toggle's effect follows its state (Toggled).
        std::function<void()> run;
        // The main ones are on the icon strip too.
        const char16_t *icon = nullptr;
        const char16_t *toolTip = nullptr;
    };
    // The toggles work from anywhere in the window; the player's keys while the chart has the
    // focus, where they do not take a field's own keys.
    const Entry toggles[] = {
        {Command::EqualScale,
         u"Равный масштаб",
         QKeySequence(Qt::CTRL | Qt::Key_1),
         {},
         u":/icons/equal-scale.svg",
         u"Равный масштаб: оси в одной длине на пиксель, стена и пол"},
        {Command::Animation,
         u"Анимация падения",
         QKeySequence(Qt::CTRL | Qt::Key_2),
         {},
         u":/icons/animation.svg",
         u"Анимация падения лестницы"},
        {Command::EveryStep,
         u"Все ступеньки",
         QKeySequence(Qt::CTRL | Qt::Key_3),
         {},
         u":/icons/every-step.svg",
         u"Пути всех ступенек"},
        {Command::Envelope,
         u"Огибающая",
         QKeySequence(Qt::CTRL | Qt::Key_4),
         {},
         u":/icons/envelope.svg",
         u"Огибающая положений лестницы"},
        {Command::Equation, u"Уравнение", QKeySequence(Qt::CTRL | Qt::Key_5), {}},
        {Command::Compare, u"Сравнивать с прежними", QKeySequence(Qt::CTRL | Qt::Key_6), {}},
    };
    const Entry player[] = {
        {Command::PlayPause, u"Пуск / пауза", QKeySequence(Qt::Key_Space),
         [this] { animation_.PlayPause(); }, u":/icons/play-pause.svg", u"Пуск и пауза анимации"},
        {Command::StepBack, u"Шаг назад", QKeySequence(Qt::Key_Left),
         [this] { animation_.Step(-1); }},
        {Command::StepForward, u"Шаг вперёд", QKeySequence(Qt::Key_Right),
         [this] { animation_.Step(1); }},
        {Command::ToStart, u"В начало", QKeySequence(Qt::Key_Home),
         [this] { animation_.GoToStart(); }},
        {Command::ToEnd, u"В конец", QKeySequence(Qt::Key_End), [this] { animation_.GoToEnd(); }},
        {Command::Faster, u"Быстрее", QKeySequence(Qt::Key_Plus), [this] { animation_.Faster(); }},
        {Command::Slower, u"Медленнее", QKeySequence(Qt::Key_Minus),
         [this] { animation_.Slower(); }},
    };
    const auto text = [](const char16_t *chars) {
        return chars ? QString::fromUtf16(chars) : QString();
    };
    using Group = ChartCommands::Group;
    ChartCommands &commands = chart_->Commands();
    for (const Entry &entry : toggles) {
        actions_[static_cast<int>(entry.command)] =
            commands.Add({.group = Group::View,
                          .text = text(entry.text),
                          .shortcut = entry.key,
                          .icon = text(entry.icon),
                          .toolTip = text(entry.toolTip),
                          .checkable = true},
                         [this, command = entry.command] { Toggled(command); });
    }
    for (const Entry &entry : player) {
        QAction *action = commands.Add({.group = Group::Playback,
                                        .text = text(entry.text),
                                        .shortcut = entry.key,
                                        .context = Qt::WidgetWithChildrenShortcut,
                                        .icon = text(entry.icon),
                                        .toolTip = text(entry.toolTip)},
                                       entry.run);
        // Until the animation is on.
        action->setEnabled(false);
        actions_[static_cast<int>(entry.command)] = action;
    }
}

bool FallView::On(Command command) const
{
    return Action(command)->isChecked();
}

void FallView::SetClock(std::unique_ptr<AnimationClock> clock)
{
    animation_.SetClock(std::move(clock));
}

void FallView::Toggled(Command command)
{
    if (command == Command::Compare) {
        if (!On(Command::Compare))
            earlier_.clear();
        ShowEarlierRuns();
    }
    if (command == Command::Animation) {
        const bool shown = On(Command::Animation);
        if (!shown)
            animation_.GoToStart();
        for (int c = static_cast<int>(Command::PlayPause); c < CommandCount; ++c)
            actions_[c]->setEnabled(shown);
        chart_->SetFirstSeriesFaded(shown);
    }
    below_.valid = false;
    ApplyScale();
    chart_->UpdateLayers();
}

void FallView::ShowEarlierRuns()
{
    std::optional<PlotBounds> shown;
    if (On(Command::Compare)) {
        for (const SweepRun &run : earlier_) {
            const PlotBounds path = PathExtent(run);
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
    chart_->SetEqualScale(equal,
                          equal && hasRun_ ? LadderExtent(run_, realFall_.get()) : PlotBounds{});
}

void FallView::ClearRun()
{
    Stop();
    if (hasRun_ && On(Command::Compare)) {
        earlier_.insert(earlier_.begin(), run_);
        if (earlier_.size() > MostEarlierRuns)
            earlier_.pop_back();
        ShowEarlierRuns();
    }
    hasRun_ = false;
    realFall_.reset();
    animation_.SetFrames(nullptr);
    below_.valid = false;
    chart_->UpdateLayers();
}

void FallView::SetRun(const SweepRun &run)
{
    run_ = run;
    hasRun_ = true;
    PlayRun();
}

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
        animation_.SetFrames(std::make_shared<SweepFrames>(sweep.startAngle, sweep.angleStep,
                                                           run_.count, PassSeconds));
    }
    below_.valid = false;
    ApplyScale();
    chart_->UpdateLayers();
}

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
    return QObject::eventFilter(watched, event);
}

void FallView::FrameShown()
{
    chart_->UpdateLayers();
}

Extended FallView::FrameTilt() const
{
    const FallFrames *frames = animation_.Frames();
    return frames && frames->Count() > 0 ? frames->TiltDegrees(animation_.Frame())
                                         : run_.sweep.startAngle;
}

QString FallView::RunText() const
{
    return hasRun_ ? RunParametersText(run_.ladder.Length(), run_.stepCount, run_.stepNumber,
                                       run_.sweep.startAngle, run_.sweep.angleStep)
                   : QString();
}

QStringList FallView::LegendLines() const
{
    QStringList lines;
    const auto add = [&](const SweepRun &run) {
        lines << RunParametersText(run.ladder.Length(), run.stepCount, run.stepNumber,
                                   run.sweep.startAngle, run.sweep.angleStep);
    };
    if (hasRun_)
        add(run_);
    for (const SweepRun &run : earlier_)
        add(run);
    return lines;
}

QString FallView::EquationText() const
{
    return hasRun_ ? PathEquationText(model::PathEquationOf(run_.ladder)) : QString();
}

QString FallView::TiltText() const
{
    std::optional<double> seconds;
    if (realFall_ && realFall_->Count() > 0)
        seconds = realFall_->Time(animation_.Frame());
    return TiltLabelText(FrameTilt(), animation_.Speed(), seconds);
}

LadderFigure FallView::FrameFigure() const
{
    if (realFall_ && realFall_->Count() > 0) {
        const int frame = animation_.Frame();
        return LadderFigureAt(run_.ladder, run_.stepCount, realFall_->TiltRadians(frame),
                              realFall_->TopX(frame));
    }
    return LadderFigureAt(run_.ladder, run_.stepCount, model::DegToRad(FrameTilt()));
}

std::vector<std::vector<model::Point>> FallView::StepPaths(const PlotScale &scale) const
{
    std::vector<std::vector<model::Point>> paths;
    if (!hasRun_ || run_.stepCount <= 0)
        return paths;
    const Extended length = run_.ladder.Length();
    const Extended spacing = length / run_.stepCount;
    const model::TiltRange tilts = run_.Tilts();
    for (const int32_t step : model::ShownSteps(run_.stepCount, MostShownSteps)) {
        paths.push_back(VisibleStepPath(length, spacing * step, tilts, scale));
    }
    return paths;
}

std::vector<model::Point> FallView::EnvelopePoints(const PlotScale &scale) const
{
    if (!hasRun_)
        return {};
    const Extended length = run_.ladder.Length();
    const std::optional<model::TiltRange> shown =
        model::TiltsWithin(length, length, 3, run_.Tilts(), Shown(scale));
    if (!shown)
        return {};
    return model::EnvelopePath(length, *shown, PathSamples(length, length, *shown, scale));
}

void FallView::UpdateBelowCache(const PlotScale &scale)
{
    if (below_.valid && below_.mapping == scale.Mapping())
        return;
    below_ = {};
    below_.valid = true;
    below_.mapping = scale.Mapping();
    if (On(Command::Compare))
        for (const SweepRun &run : earlier_)
            below_.earlier.push_back(ToPolygon(TrackedPath(run, run.Tilts(), scale), scale));
    if (On(Command::EveryStep))
        for (const std::vector<model::Point> &path : StepPaths(scale))
            below_.steps.push_back(ToPolygon(path, scale));
    if (On(Command::Envelope))
        below_.envelope = ToPolygon(EnvelopePoints(scale), scale);
}

void FallView::PaintBelow(QPainter &painter, const PlotScale &scale)
{
    const QRectF plot = scale.Mapping().plot;
    if (On(Command::EqualScale) || On(Command::Animation))
        PaintWallAndFloor(painter, scale);
    UpdateBelowCache(scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(plot);
    for (std::size_t i = 0; i < below_.earlier.size(); ++i) {
        painter.setPen(ChartPen(EarlierColors[i], 2));
        painter.drawPolyline(below_.earlier[i]);
    }
    painter.setPen(ChartPen(EveryStepColor));
    for (const QPolygonF &path : below_.steps)
        painter.drawPolyline(path);
    if (!below_.envelope.isEmpty()) {
        painter.setPen(ChartPen(EnvelopeColor, 1, Qt::DashLine));
        painter.drawPolyline(below_.envelope);
    }
    painter.restore();
}

void FallView::PaintAbove(QPainter &painter, const PlotScale &scale)
{
    const QRectF plot = scale.Mapping().plot;
    const QFont &font = chart_->font();
    // The labels stack in the top right corner, which the curve, the ladder and the envelope
    // leave free: they all keep inside the quarter ellipse's box or below the ladder.
    double below = 0;
    if (!note_.isEmpty())
        below = PaintCornerText(painter, BrokenAt(note_, QFontMetricsF(font), plot.width() / 2), {},
                                plot, font, below);
    if (!hasRun_)
        return;
    if (On(Command::Animation)) {
        // The curve so far in the series' own colour, over its faded whole, or the real path so
        // far over its thin line; then the ladder.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(plot);
        if (realFall_) {
            QPolygonF traced;
            for (int frame = 0; frame <= animation_.Frame() && frame < realFall_->Count(); ++frame)
                traced << scale.ToPixel(realFall_->Step(frame));
            painter.setPen(ChartPen(RealTracedColor, RealTracedWidth));
            painter.drawPolyline(traced);
        } else {
            const model::TiltRange traced{run_.sweep.startAngle, FrameTilt()};
            painter.setPen(ChartPen(TracedColor));
            painter.drawPolyline(ToPolygon(TrackedPath(run_, traced, scale), scale));
        }
        painter.restore();
        PaintLadderFigure(
            painter, FrameFigure(), [&](QPointF value) { return scale.ToPixel(value); }, plot);
        below = PaintCornerText(painter, {TiltText()}, {}, plot, font, below);
    }
    if (On(Command::Equation))
        below = PaintCornerText(painter, {EquationText()}, {}, plot, font, below);
    if (On(Command::Compare)) {
        QList<QColor> swatches{TracedColor};
        for (std::size_t i = 0; i < earlier_.size(); ++i)
            swatches << EarlierColors[i];
        // The legend takes the corner where it hides the fewest points of the curves, the
        // current one's counting twice; the top right one where another is no better.
        std::vector<std::pair<const QPolygonF *, int>> curves;
        const QPolygonF current = ToPolygon(TrackedPath(run_, run_.Tilts(), scale), scale);
        curves.emplace_back(&current, 2);
        for (const QPolygonF &path : below_.earlier)
            curves.emplace_back(&path, 1);
        for (const QPolygonF &path : below_.steps)
            curves.emplace_back(&path, 1);
        curves.emplace_back(&below_.envelope, 1);
        const auto leastCovering = [&](const std::vector<QRectF> &boxes) {
            Qt::Corner best = Qt::TopRightCorner;
            int fewest = INT_MAX;
            for (const Qt::Corner corner : {Qt::TopRightCorner, Qt::TopLeftCorner,
                                            Qt::BottomRightCorner, Qt::BottomLeftCorner}) {
                int covered = 0;
                for (const auto &[path, weight] : curves)
                    covered += weight * int(std::count_if(path->begin(), path->end(),
                                                          [&](const QPointF &point) {
                                                              return boxes[corner].contains(point);
                                                          }));
                if (covered < fewest) {
                    fewest = covered;
                    best = corner;
                }
            }
            legendBox_ = boxes[best];
            return best;
        };
        PaintCornerText(painter, LegendLines(), swatches, plot, font, below, leastCovering);
    }
}
