#pragma once

// The fall view of the chart: the «Вид» commands over a run and what they draw.

#include "model/LadderFigures.h"
#include "platform/chart/PlotMapping.h"
#include "views/FallAnimation.h"
#include "views/ForceArrows.h"
#include "views/LadderDrawing.h"

#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AnimationClock;
class RealFallFrames;
class QAction;
class QPainter;
class TChart;

// What a curve on the chart was drawn for.
struct SweepRun
{
    model::Ladder ladder;
    int32_t stepCount = 0;
    int32_t stepNumber = 0;
    model::Sweep sweep;
    int count = 0;

    model::TiltRange Tilts() const { return model::SweepTilts(sweep, count); }
};

// The chart's view of the fall around the tracked step's curve: equal scale with the wall and the
// floor, the fall played as an animation, the paths of every step, their envelope, the curve's
// equation, and earlier curves to compare with. Each is a command of the chart's menu group
// «Вид», off until chosen; all are drawn from the formulas at the plot's resolution, so the
// curve stays the chart's first series. Given the run's real fall, the animation plays that.
class FallView : public QObject
{
    Q_OBJECT

public:
    enum class Command
    {
        EqualScale,
        Animation,
        EveryStep,
        Envelope,
        Equation,
        Compare,
        Forces,
        PlayPause,
        StepBack,
        StepForward,
        ToStart,
        ToEnd,
        Faster,
        Slower,
    };
    static constexpr int CommandCount = static_cast<int>(Command::Slower) + 1;
    // The most earlier curves kept while comparing.
    static constexpr int MostEarlierRuns = 5;
    // One pass of the animation at ×1, whatever the number of tilts.
    static constexpr double PassSeconds = 4;

    explicit FallView(TChart *chart);
    ~FallView() override;

    QAction *Action(Command command) const { return actions_[static_cast<int>(command)]; }
    FallAnimation &Animation() { return animation_; }
    // Tests drive the animation by a clock of their own.
    void SetClock(std::unique_ptr<AnimationClock> clock);

    // The chart's curve is gone: with «Сравнивать с прежними» it becomes an earlier one.
    void ClearRun();
    // The chart now shows the curve of this run.
    void SetRun(const SweepRun &run);
    // The real fall of this run, which the animation then plays in its own time; none: the
    // sweep's tilts again.
    void SetRealFall(std::shared_ptr<const RealFallFrames> frames);
    // A line over the plot, broken at its width where it is longer, such as why something
    // expected beside the curve is not there; empty: none.
    void SetNote(const QString &note);
    const QString &Note() const { return note_; }
    // Pauses the animation.
    void Stop();

    // What is drawn, for tests: the earlier runs, newest first; the legend's lines, the current
    // run's first; the equation's label; the animation's label; the ladder of the frame shown.
    const std::vector<SweepRun> &EarlierRuns() const { return earlier_; }
    // Where the legend was last drawn, in the chart's coordinates.
    QRectF LegendBox() const { return legendBox_; }
    QStringList LegendLines() const;
    // The current run's parameters, as in the legend; empty without a run.
    QString RunText() const;
    QString EquationText() const;
    QString TiltText() const;
    LadderFigure FrameFigure() const;
    // With «Силы» on, the forces of the real fall's frame shown, as arrows in data coordinates
    // and as the lines beside them; none without a real fall.
    QList<ForceArrow> FrameForceArrows() const;
    QStringList FrameForceLines() const;
    // The paths of every step and the envelope as drawn on a plot of this mapping.
    std::vector<std::vector<model::Point>> StepPaths(const PlotScale &scale) const;
    std::vector<model::Point> EnvelopePoints(const PlotScale &scale) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeCommands();
    bool On(Command command) const;
    void Toggled(Command command);
    void ApplyScale();
    // The axes take in the earlier curves while they are compared.
    void ShowEarlierRuns();
    void FrameShown();
    Extended FrameTilt() const;
    // The frames of the run: its real fall where there is one, else its sweep.
    void PlayRun();

    void PaintBelow(QPainter &painter, const PlotScale &scale);
    void PaintAbove(QPainter &painter, const PlotScale &scale);
    // The polygons of the layer below for this mapping, computed once per mapping and run.
    void UpdateBelowCache(const PlotScale &scale);

    TChart *chart_;
    std::array<QAction *, CommandCount> actions_{};
    FallAnimation animation_;
    int errorListener_ = -1;

    bool hasRun_ = false;
    SweepRun run_;
    std::vector<SweepRun> earlier_;
    std::shared_ptr<const RealFallFrames> realFall_;
    QString note_;

    struct BelowCache
    {
        bool valid = false;
        PlotMapping mapping;
        std::vector<QPolygonF> earlier;
        std::vector<QPolygonF> steps;
        QPolygonF envelope;
    };
    BelowCache below_;
    QRectF legendBox_;
};
