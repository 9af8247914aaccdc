// The ladder's pieces painted onto a plot: the wall and floor, the ladder, its rungs, paths and
// envelope, the person.
#include "views/LadderDrawing.h"

#include "platform/chart/ChartPens.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// The length a path's chords aim for, then the bounds PathSamples keeps its answer within; two
// samples are the least that make a chord.
constexpr double ChordPixels = 2;
constexpr int FewestSamples = 2;
constexpr int MostSamples = 4096;

const QColor WallColor(64, 64, 64);
constexpr double WallWidth = 3;
constexpr double HatchSpacing = 8;
constexpr double HatchLength = 7;

// An alpha of 230 out of 255 lets what lies beneath the box show faintly through.
const QColor BoxColor(255, 255, 225, 230);
const QColor TextColor(0, 0, 128);
constexpr double BoxMargin = 6;
constexpr double BoxPadding = 3;
constexpr double SwatchWidth = 16;
constexpr double SwatchPenWidth = 2;

// The ladder's figure: its colour, and its marks' sizes in pixels.
const QColor FigureColor(0, 0, 128);
constexpr double MarkerHalf = 3;
constexpr double RungHalf = 4;

// The part of the line inside the rectangle, by Liang and Barsky; false when none is.
bool ClipLine(QLineF &line, const QRectF &rect)
{
    const double dx = line.dx();
    const double dy = line.dy();
    // The kept part as fractions of the line, at first the whole of it; the edges narrow it from
    // both ends.
    double enter = 0;
    double leave = 1;
    // Here p is the line's run towards the outside of an edge and q the room left before it. For x
    // from -50 to 150 in a rectangle from 0 to 100, the left edge gives -50 / -200, so enter
    // becomes 0.25, and the right gives 150 / 200, so leave becomes 0.75. Once enter passes leave,
    // nothing is inside.
    const auto edge = [&](double p, double q) {
        // A line parallel to the edge never crosses it: it is wholly on one side, and q / p would
        // divide by zero.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-dx, line.x1() - rect.left()) || !edge(dx, rect.right() - line.x1()) ||
        !edge(-dy, line.y1() - rect.top()) || !edge(dy, rect.bottom() - line.y1()))
        return false;
    const QPointF start = line.p1();
    line = QLineF(start + enter * QPointF(dx, dy), start + leave * QPointF(dx, dy));
    return true;
}

// Must be asked before ClipLine: comparisons with NaN are false, so its bounds would stay at 0 and
// 1 and the line would pass as inside.
bool IsFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

QPointF ToQPoint(model::Point point)
{
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// A person standing upright with the feet at `feet`, in the chart's pixels whatever the scale:
// legs, body, arms and head, PersonHeight tall.
void PaintPerson(QPainter &painter, QPointF feet)
{
    constexpr double PersonHeight = 26;
    const double unit = PersonHeight / 8;
    // Pixel rows grow downwards, so going up the body subtracts. One unit is 3.25 pixels: hips at
    // 3.5 units, shoulders at 6, and the head's circle centred at 7 with radius 1, its top
    // reaching 8 units, or 26 pixels.
    const QPointF hips = feet - QPointF(0, 3.5 * unit);
    const QPointF shoulders = feet - QPointF(0, 6 * unit);
    painter.drawLine(feet + QPointF(-unit, 0), hips);
    painter.drawLine(feet + QPointF(unit, 0), hips);
    painter.drawLine(hips, shoulders);
    painter.drawLine(shoulders + QPointF(-1.5 * unit, 1.5 * unit),
                     shoulders + QPointF(1.5 * unit, 1.5 * unit));
    painter.drawEllipse(shoulders - QPointF(0, unit), unit, unit);
}
} // namespace

LadderFigure LadderFigureAt(const model::Ladder &ladder, int32_t stepCount, Extended radians,
                            double offWall)
{
    const model::Pose pose = ladder.PoseAt(radians);
    // The same shift goes to the foot, top, rungs and marked step, so the ladder keeps its shape
    // and moves as one.
    const auto placed = [offWall](model::Point point) {
        return ToQPoint(point) + QPointF(offWall, 0);
    };
    LadderFigure figure;
    figure.segments << QLineF(placed(pose.foot), placed(pose.top));
    if (stepCount > 0) {
        // With a length of 5 and 10 steps the spacing is 0.5 and step 4 lies 2 along. The test
        // above also keeps a count of zero from dividing.
        const Extended spacing = ladder.Length() / stepCount;
        for (const int32_t step : model::ShownSteps(stepCount, MostShownSteps))
            figure.rungs << placed(model::PointAlong(ladder.Length(), spacing * step, radians));
    }
    figure.markers << placed(pose.step);
    return figure;
}

void PaintLadderFigure(QPainter &painter, const LadderFigure &figure,
                       const std::function<QPointF(QPointF)> &toScene, const QRectF &plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ChartPen(FigureColor));
    // Without a brush the markers and the person's head stay outlines.
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(plot);
    for (const QLineF &segment : figure.segments) {
        QLineF line(toScene(segment.p1()), toScene(segment.p2()));
        // Ends can land far outside when the axes are zoomed in, so the line is cut to the plot
        // here and the painter gets near coordinates, besides its own clip.
        if (IsFinite(line.p1()) && IsFinite(line.p2()) && ClipLine(line, plot))
            painter.drawLine(line);
    }
    if (!figure.segments.isEmpty() && !figure.rungs.isEmpty()) {
        // Across the ladder as it lands on the plot, whatever the axes' scales.
        const QLineF ladder(toScene(figure.segments.front().p1()),
                            toScene(figure.segments.front().p2()));
        if (IsFinite(ladder.p1()) && IsFinite(ladder.p2()) && ladder.length() > 0) {
            // The ladder's direction turned a right angle and scaled to RungHalf pixels. A ladder
            // spanning (30, 40) is 50 long, so across is (-40, 30) * 0.08 = (-3.2, 2.4), which is
            // 4 long. The unclipped ladder is used, so zooming in does not change the rungs'
            // direction by rounding at the plot's edge.
            const QPointF across =
                QPointF(-ladder.dy(), ladder.dx()) * (RungHalf / ladder.length());
            for (const QPointF &rung : figure.rungs) {
                const QPointF at = toScene(rung);
                if (IsFinite(at))
                    painter.drawLine(at - across, at + across);
            }
        }
    }
    for (const QPointF &marker : figure.markers) {
        const QPointF at = toScene(marker);
        if (IsFinite(at) && plot.contains(at))
            painter.drawRect(
                QRectF(at.x() - MarkerHalf, at.y() - MarkerHalf, 2 * MarkerHalf, 2 * MarkerHalf));
    }
    // Unlike a marker, a person whose feet are off the plot is still painted, since the body may
    // reach into it; the clip cuts the rest.
    for (const QPointF &person : figure.people) {
        const QPointF feet = toScene(person);
        if (IsFinite(feet))
            PaintPerson(painter, feet);
    }
    painter.restore();
}

TChartReadout::Figure ReadoutFigure(LadderFigure figure)
{
    // The closure owns the figure, so it can be painted long after the caller's copy is gone.
    return [figure = std::move(figure)](
               QPainter &painter, const std::function<QPointF(QPointF)> &toScene,
               const QRectF &plot) { PaintLadderFigure(painter, figure, toScene, plot); };
}

int PathSamples(Extended a, Extended b, model::TiltRange tilts, const PlotScale &scale)
{
    const PlotMapping &mapping = scale.Mapping();
    const double perX = mapping.plot.width() / mapping.SpanX();
    const double perY = mapping.plot.height() / mapping.SpanY();
    // The path is no longer than |a| + |b| per radian in each axis' own pixels.
    const double radians = std::abs(static_cast<double>(model::DegToRad(tilts.last - tilts.first)));
    // For a = 3, b = 1, 100 pixels a unit on both axes and tilts from 0 to 90 degrees, this is 400
    // * 1.571, about 628 pixels: 315 chords and so 316 samples.
    const double pixels =
        (std::abs(static_cast<double>(a)) * perX + std::abs(static_cast<double>(b)) * perY) *
        radians;
    // An axis span of zero makes the scale infinite; the path then gets the most samples.
    if (!std::isfinite(pixels))
        return MostSamples;
    return std::clamp(static_cast<int>(std::ceil(pixels / ChordPixels)) + 1, FewestSamples,
                      MostSamples);
}

QPolygonF ToPolygon(const std::vector<model::Point> &points, const PlotScale &scale)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const model::Point &point : points)
        polygon << scale.ToPixel(ToQPoint(point));
    return polygon;
}

void PaintWallAndFloor(QPainter &painter, const PlotScale &scale)
{
    const QRectF plot = scale.Mapping().plot;
    // The pixel column and row of the data's zero, which may lie outside the plot.
    const double wall = scale.Column(0);
    const double floor = scale.Row(0);
    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Hatching on the far side of each: left of the wall, below the floor, down to the left.
    painter.setPen(ChartPen(WallColor));
    // Strokes reach HatchLength beyond the line, so they can still show when the line itself is
    // just off the plot.
    if (wall >= plot.left() - HatchLength && wall <= plot.right() + HatchLength) {
        const double top = plot.top() - HatchSpacing;
        // Starts one spacing below the floor or the plot's bottom, whichever is higher, and ends
        // one above the top, so strokes that cross an edge are there for the clip to trim.
        // Starting from the bottom edge also bounds the loop when the floor is far below.
        for (double y = std::min(floor, plot.bottom()) + HatchSpacing; y >= top; y -= HatchSpacing)
            painter.drawLine(QPointF(wall, y), QPointF(wall - HatchLength, y + HatchLength));
    }
    if (floor >= plot.top() - HatchLength && floor <= plot.bottom() + HatchLength) {
        const double right = plot.right() + HatchSpacing;
        for (double x = std::max(wall, plot.left()); x <= right; x += HatchSpacing)
            painter.drawLine(QPointF(x, floor), QPointF(x - HatchLength, floor + HatchLength));
    }
    painter.setPen(ChartPen(WallColor, WallWidth));
    const double wallTop = plot.top();
    const double floorRight = plot.right();
    // The wall rises from the floor's row and the floor runs right from the wall's column, so
    // neither line passes the corner where they meet.
    painter.drawLine(QPointF(wall, std::max(floor, plot.top())), QPointF(wall, wallTop));
    painter.drawLine(QPointF(std::min(wall, plot.right()), floor), QPointF(floorRight, floor));
    painter.restore();
}

double PaintCornerText(QPainter &painter, const QStringList &lines, const QList<QColor> &swatches,
                       const QRectF &plot, const QFont &font, double below,
                       const std::function<Qt::Corner(const std::vector<QRectF> &)> &choose)
{
    if (lines.isEmpty())
        return below;
    const QFontMetricsF metrics(font);
    // One valid colour indents all the lines, so their texts stay aligned; an invalid colour
    // leaves its own line without a swatch.
    const bool anySwatch =
        std::any_of(swatches.begin(), swatches.end(), [](const QColor &c) { return c.isValid(); });
    const double indent = anySwatch ? SwatchWidth + BoxPadding : 0;
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double lineHeight = metrics.height();
    const QSizeF size(width + indent + 2 * BoxPadding, lineHeight * lines.size() + 2 * BoxPadding);
    // The top right corner below the boxes there, then the other corners.
    std::vector<QRectF> boxes(4, QRectF(QPointF(), size));
    // Only this place moves down by `below`; the other three ignore the boxes already stacked
    // here.
    boxes[Qt::TopRightCorner].moveTopRight(
        {plot.right() - BoxMargin, plot.top() + BoxMargin + below});
    boxes[Qt::TopLeftCorner].moveTopLeft({plot.left() + BoxMargin, plot.top() + BoxMargin});
    boxes[Qt::BottomLeftCorner].moveBottomLeft(
        {plot.left() + BoxMargin, plot.bottom() - BoxMargin});
    boxes[Qt::BottomRightCorner].moveBottomRight(
        {plot.right() - BoxMargin, plot.bottom() - BoxMargin});
    // The choice comes before any painting, and `choose` sees the boxes at their final size.
    const Qt::Corner corner = choose ? choose(boxes) : Qt::TopRightCorner;
    const QRectF box = boxes[corner];

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ChartPen(TextColor));
    painter.setBrush(BoxColor);
    painter.drawRect(box);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const double y = box.top() + BoxPadding + i * lineHeight;
        if (i < swatches.size() && swatches[i].isValid()) {
            painter.setPen(ChartPen(swatches[i], SwatchPenWidth));
            const double middle = y + lineHeight / 2;
            painter.drawLine(QPointF(box.left() + BoxPadding, middle),
                             QPointF(box.left() + BoxPadding + SwatchWidth, middle));
            // Text is drawn with the pen, so it must go back from the swatch's colour first.
            painter.setPen(ChartPen(TextColor));
        }
        painter.drawText(QRectF(box.left() + BoxPadding + indent, y, width, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
    painter.restore();
    // Measured from the plot's top, margin included: a first box 51 high returns 57, and the next
    // starts at 57 + 6, leaving a gap of one margin. A box in another corner takes no room here.
    return corner == Qt::TopRightCorner ? box.bottom() - plot.top() : below;
}
