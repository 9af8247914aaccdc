// FallView's drawings and texts: the layers below and above the series (every step, the
// envelope, earlier curves, the animation's ladder and path, the corner texts) and what they say.
#include "views/FallView.h"

#include "platform/chart/ChartPens.h"
#include "platform/chart/TChart.h"
#include "views/FallColors.h"
#include "views/FallTexts.h"
#include "views/LadderDrawing.h"
#include "views/RealFallFrames.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <optional>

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
        LadderFigure figure = LadderFigureAt(run_.ladder, run_.stepCount,
                                             realFall_->TiltRadians(frame), realFall_->TopX(frame));
        if (realFall_->Person())
            figure.people << realFall_->Step(frame);
        return figure;
    }
    return LadderFigureAt(run_.ladder, run_.stepCount, model::DegToRad(FrameTilt()));
}

QList<ForceArrow> FallView::FrameForceArrows() const
{
    if (!On(Command::Forces) || !realFall_ || realFall_->Count() == 0)
        return {};
    const int frame = animation_.Frame();
    const QLineF ladder = FrameFigure().segments.front();
    return ForceArrowsOf(realFall_->Forces(frame), ladder.p1(), ladder.p2(), realFall_->Step(frame),
                         double(run_.ladder.Length()));
}

QStringList FallView::FrameForceLines() const
{
    if (!On(Command::Forces) || !realFall_ || realFall_->Count() == 0)
        return {};
    return ForceLines(realFall_->Forces(animation_.Frame()));
}

std::vector<std::vector<model::Point>> FallView::StepPaths(const PlotScale &scale) const
{
    std::vector<std::vector<model::Point>> paths;
    if (!hasRun_ || run_.stepCount <= 0)
        return paths;
    const Extended length = run_.ladder.Length();
    const Extended spacing = length / run_.stepCount;
    const model::TiltRange tilts = run_.Tilts();
    // What of each path shows, and the samples it needs there.
    struct Visible
    {
        Extended distance;
        std::optional<model::TiltRange> tilts;
        int samples = 0;
    };
    std::vector<Visible> shown;
    for (const int32_t step : model::ShownSteps(run_.stepCount, MostShownSteps)) {
        const Extended distance = spacing * step;
        const Extended free = length - distance;
        Visible path{distance, model::TiltsWithin(free, distance, 1, tilts, Shown(scale))};
        if (path.tilts)
            path.samples = PathSamples(free, distance, *path.tilts, scale);
        shown.push_back(path);
    }
    // The paths that show over the same tilts, mostly all of them, are sampled together at the
    // most samples any of them needs: a sine and a cosine a sample serve them all.
    paths.resize(shown.size());
    std::vector<bool> done(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (done[i] || !shown[i].tilts)
            continue;
        std::vector<std::size_t> group;
        std::vector<Extended> distances;
        int samples = 0;
        for (std::size_t j = i; j < shown.size(); ++j) {
            if (done[j] || !shown[j].tilts || shown[j].tilts->first != shown[i].tilts->first ||
                shown[j].tilts->last != shown[i].tilts->last)
                continue;
            done[j] = true;
            group.push_back(j);
            distances.push_back(shown[j].distance);
            samples = std::max(samples, shown[j].samples);
        }
        std::vector<std::vector<model::Point>> sampled =
            model::StepPaths(length, distances, *shown[i].tilts, samples);
        for (std::size_t k = 0; k < group.size(); ++k)
            paths[group[k]] = std::move(sampled[k]);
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
        const auto toPixel = [&](QPointF value) { return scale.ToPixel(value); };
        PaintLadderFigure(painter, FrameFigure(), toPixel, plot);
        PaintForceArrows(painter, FrameForceArrows(), toPixel, plot);
        below = PaintCornerText(painter, QStringList{TiltText()} + FrameForceLines(), {}, plot,
                                font, below);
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
