// The chart's view of the fall: the equation's text, the every-step paths and the envelope
// against their formulas, the animation's ladder in pixels, equal scale through zoom and pan, the
// animation driven by a clock the test moves, and the earlier curves kept for comparing.
#include "ChartFixture.h"
#include "ChartUser.h"
#include "FormFixture.h"
#include "ManualClock.h"
#include "core/NumberText.h"
#include "views/AnimationClock.h"
#include "views/FallTexts.h"

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180;

// A window with the test's clock in its animation.
struct FallFixture : FormFixture
{
    FallFixture()
    {
        auto owned = std::make_unique<ManualClock>();
        clock = owned.get();
        (*this)->Fall->SetClock(std::move(owned));
    }
    FallView &Fall() { return *(*this)->Fall; }
    QAction *Action(FallView::Command command) { return Fall().Action(command); }
    QWidget *Viewport() { return ChartInspector(*(*this)->Chart1).View()->viewport(); }
    void Key(Qt::Key key) { QTest::keyClick(ChartInspector(*(*this)->Chart1).View(), key); }
    // A click on the plot gives the chart the focus, as a user's would.
    void FocusChart()
    {
        const QRectF plot = ChartInspector(*(*this)->Chart1).PlotInView();
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, plot.center().toPoint());
        // The readout the mouse brought up would cover the frame.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Viewport(), &leave);
    }
    PlotMapping Mapping() { return ChartInspector(*(*this)->Chart1).Mapping(); }

    ManualClock *clock;
};

QPointF Pixel(const PlotMapping &mapping, double x, double y)
{
    return PlotScale(mapping).ToPixel({x, y});
}

double UnitsPerPixelRatio(const PlotMapping &mapping)
{
    return (mapping.SpanX() / mapping.plot.width()) / (mapping.SpanY() / mapping.plot.height());
}

// How far in pixels the drawn path of the step at distance s strays from ((L - s) sin θ, s cos θ),
// worked out here in double: the farthest of its points and its chords' middles.
double StrayFromStepPath(const PlotMapping &mapping, const std::vector<model::Point> &path,
                         double length, double s)
{
    const double a = length - s;
    const auto stray = [&](double x, double y) {
        // The tilt whose point lies in the same direction, then the distance in pixels.
        const double tilt = s == 0   ? std::asin(std::clamp(x / a, -1.0, 1.0))
                            : a == 0 ? std::acos(std::clamp(y / s, -1.0, 1.0))
                                     : std::atan2(x / a, y / s);
        return QLineF(Pixel(mapping, a * std::sin(tilt), s * std::cos(tilt)), Pixel(mapping, x, y))
            .length();
    };
    double farthest = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const double x = double(path[i].x), y = double(path[i].y);
        farthest = std::max(farthest, stray(x, y));
        if (i > 0)
            farthest = std::max(
                farthest, stray((x + double(path[i - 1].x)) / 2, (y + double(path[i - 1].y)) / 2));
    }
    return farthest;
}

void Drag(QWidget *viewport, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, button, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, button, {}, to);
}

// Whether a pixel within `reach` of `at` has the colour.
bool ColourNear(const QImage &image, QPointF at, const QColor &colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint pixel(qRound(at.x()) + dx, qRound(at.y()) + dy);
            if (image.rect().contains(pixel) && image.pixelColor(pixel).rgb() == colour.rgb())
                return true;
        }
    return false;
}
} // namespace

class TestFall : public QObject
{
    Q_OBJECT

private slots:
    // Worked out by hand from a = L - s, b = s with s = k × L / N.
    void equationText_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("ellipse") << "2" << 10 << 7 << "x²/0,6² + y²/1,4² = 1";
        QTest::newRow("circle") << "3" << 4 << 2 << "x²/1,5² + y²/1,5² = 1";
        QTest::newRow("at the foot") << "2" << 10 << 0 << "y = 0";
        QTest::newRow("at the top") << "2" << 10 << 10 << "x = 0";
        // k × (L / N) lands a unit of the last place above L and below it.
        QTest::newRow("at the top, rounded over") << "0,1" << 3 << 3 << "x = 0";
        QTest::newRow("at the top, rounded under") << "0,1" << 5 << 5 << "x = 0";
        QTest::newRow("no ladder") << "0" << 10 << 3 << "x = 0, y = 0";
        QTest::newRow("beyond the top") << "2" << 10 << 12 << "x²/0,4² + y²/2,4² = 1, x ≤ 0";
        QTest::newRow("tiny") << "0,00002" << 2 << 1 << "x²/(1E-5)² + y²/(1E-5)² = 1";
        QTest::newRow("large") << "3E20" << 3 << 1 << "x²/(2E20)² + y²/(1E20)² = 1";
    }
    void equationText()
    {
        QFETCH(QString, length);
        QFETCH(int, steps);
        QFETCH(int, step);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::German));
        const Extended l = StrToFloat(length);
        const model::Ladder ladder(l, model::StepSpacing(l, steps), step);
        QCOMPARE(PathEquationText(model::PathEquationOf(ladder)), text);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(PathEquationText(model::PathEquationOf(ladder)),
                 QString(text).replace(QRegularExpression(",(?=\\d)"), "."));
    }

    // The window's label follows the fields of the last «Моделировать», k > N included.
    void equationLabelFollowsTheRun()
    {
        QLocale::setDefault(QLocale::c());
        FallFixture form;
        form.Action(FallView::Command::Equation)->trigger();
        form.ClickSimulate();
        QCOMPARE(form.Fall().EquationText(), QStringLiteral("x²/0.6² + y²/1.4² = 1"));
        form.Retype(form->Edit6, QStringLiteral("9"));
        form.ClickSimulate();
        QCOMPARE(form.Fall().EquationText(), QStringLiteral("x²/0.2² + y²/1.8² = 1"));
        // The step count lowered below the step number.
        form.Retype(form->Edit2, QStringLiteral("5"));
        form.ClickSimulate();
        QCOMPARE(form.Fall().EquationText(), QStringLiteral("x²/1.6² + y²/3.6² = 1, x ≤ 0"));
        QVERIFY(form.errors.isEmpty());
    }

    // Each drawn point and each chord's middle within half a pixel of the step's own path; with
    // equal scale the view takes in every path whole, so each spans the sweep's tilts, and the
    // two ends lie on the axes.
    void everyStepPathLiesOnItsFormula()
    {
        FallFixture form;
        form.ClickSimulate();
        const qsizetype drawnSeries = ChartInspector(*form->Chart1).Chart()->series().size();
        form.Action(FallView::Command::EveryStep)->trigger();
        form.Action(FallView::Command::EqualScale)->trigger();
        Settle();
        const PlotMapping mapping = form.Mapping();
        const auto paths = form.Fall().StepPaths(PlotScale(mapping));
        QCOMPARE(paths.size(), std::size_t(11));
        const double length = 2;
        for (std::size_t step = 0; step < paths.size(); ++step) {
            const double s = length * step / 10;
            const double a = length - s;
            const auto &path = paths[step];
            QVERIFY(path.size() >= 2);
            QVERIFY2(StrayFromStepPath(mapping, path, length, s) < 0.5,
                     qPrintable(QString::number(step)));
            const double first = 30 * DegreesToRadians, last = 90 * DegreesToRadians;
            QVERIFY(QLineF(Pixel(mapping, double(path.front().x), double(path.front().y)),
                           Pixel(mapping, a * std::sin(first), s * std::cos(first)))
                        .length() < 0.5);
            QVERIFY(QLineF(Pixel(mapping, double(path.back().x), double(path.back().y)),
                           Pixel(mapping, a * std::sin(last), s * std::cos(last)))
                        .length() < 0.5);
        }
        for (const model::Point &point : paths.front())
            QCOMPARE(double(point.y), 0.0);
        for (const model::Point &point : paths.back())
            QVERIFY(std::abs(double(point.x)) < 1e-15);
        // No series more: the paths are drawn, and the readout still reads the curve's.
        QCOMPARE(ChartInspector(*form->Chart1).Chart()->series().size(), drawnSeries);
        QCOMPARE(form->Chart1->Series(0), form->Series1);
        QCOMPARE(form->Series1->Count(), 61);
    }

    // The steps' paths sampled together take each sample's sine and cosine the fast way: each
    // point within 2^-60 of the one the 80-bit path (sincosl) gives at the same tilt, and as
    // many points; tilts outside the fast kernel's domain (0, beyond 90) included.
    void stepPathsKeepToEachStepsPath_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("samples");
        QTest::newRow("the stored inputs") << 30.0 << 90.0 << 300;
        QTest::newRow("from upright") << 0.0 << 90.0 << 1000;
        QTest::newRow("past 90") << 89.5 << 91.0 << 50;
        QTest::newRow("a deep zoom") << 60.0 << 60.000001 << 400;
        QTest::newRow("two samples") << 45.0 << 46.0 << 1;
    }
    void stepPathsKeepToEachStepsPath()
    {
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, samples);
        const Extended length = 2;
        const std::vector<Extended> distances{0, 0.2L, 1.4L, 2};
        const model::TiltRange tilts{first, last};
        const auto paths = model::StepPaths(length, distances, tilts, samples);
        QCOMPARE(paths.size(), distances.size());
        for (std::size_t i = 0; i < distances.size(); ++i) {
            const auto exact = model::StepPath(length, distances[i], tilts, samples);
            QCOMPARE(paths[i].size(), exact.size());
            for (std::size_t k = 0; k < exact.size(); ++k) {
                const auto near = [](Extended fast, Extended slow) {
                    return std::fabs(fast - slow) <= 0x1p-60L * std::max(1.0L, std::fabs(slow));
                };
                QVERIFY2(near(paths[i][k].x, exact[k].x) && near(paths[i][k].y, exact[k].y),
                         qPrintable(QStringLiteral("step %1, sample %2").arg(i).arg(k)));
            }
        }
    }

    // A hundred and one paths at most, 0 and N among them, however many steps there are.
    void everyStepShowsAtMostAHundredPaths()
    {
        const std::vector<int32_t> steps = model::ShownSteps(1'000'000, 100);
        QCOMPARE(steps.size(), std::size_t(101));
        QCOMPARE(steps.front(), 0);
        QCOMPARE(steps.back(), 1'000'000);
        QCOMPARE(steps[50], 500'000);
        QCOMPARE(model::ShownSteps(3, 100), (std::vector<int32_t>{0, 1, 2, 3}));
        QCOMPARE(model::ShownSteps(0, 100), (std::vector<int32_t>{0}));
    }

    // Every point of the dashed curve on x^(2/3) + y^(2/3) = L^(2/3); it bounds what the ladder
    // sweeps, so every ladder position keeps on the corner's side of it and comes within a pixel.
    void envelopeTouchesEveryLadderPosition()
    {
        FallFixture form;
        form.ClickSimulate();
        form.Action(FallView::Command::Envelope)->trigger();
        // Where the view takes in the whole envelope.
        form.Action(FallView::Command::EqualScale)->trigger();
        Settle();
        const PlotMapping mapping = form.Mapping();
        const std::vector<model::Point> envelope = form.Fall().EnvelopePoints(PlotScale(mapping));
        QVERIFY(envelope.size() > 10);
        const double length = 2;
        for (const model::Point &point : envelope)
            QVERIFY(std::abs(std::cbrt(std::pow(double(point.x), 2)) +
                             std::cbrt(std::pow(double(point.y), 2)) - std::cbrt(length * length)) <
                    1e-12);
        for (int degrees = 30; degrees < 90; ++degrees) {
            const double tilt = degrees * DegreesToRadians;
            const QLineF ladder(Pixel(mapping, length * std::sin(tilt), 0),
                                Pixel(mapping, 0, length * std::cos(tilt)));
            double nearest = 1e9;
            for (const model::Point &point : envelope) {
                const QPointF at = Pixel(mapping, double(point.x), double(point.y));
                // Signed distance, positive beyond the ladder, away from the corner.
                const QPointF normal(ladder.dy(), -ladder.dx());
                const double beyond =
                    QPointF::dotProduct(at - ladder.p1(), normal) / ladder.length();
                const double corner =
                    QPointF::dotProduct(Pixel(mapping, 0, 0) - ladder.p1(), normal) /
                    ladder.length();
                const double signedDistance = corner < 0 ? beyond : -beyond;
                QVERIFY2(signedDistance > -0.5, qPrintable(QString::number(degrees)));
                nearest = std::min(nearest, std::abs(signedDistance));
            }
            QVERIFY2(nearest < 1, qPrintable(QString::number(degrees)));
        }
    }

    // The frame's ladder in the grabbed picture: its foot on the floor at L sin θ, its top on
    // the wall at L cos θ, and the tracked step's marker on the curve's point of that tilt.
    void animationFrameGeometryInPixels_data()
    {
        QTest::addColumn<int>("frame");
        QTest::newRow("start") << 0;
        QTest::newRow("45 degrees") << 15;
        QTest::newRow("70 degrees") << 40;
    }
    void animationFrameGeometryInPixels()
    {
        QFETCH(int, frame);
        FallFixture form;
        form.ClickSimulate();
        form.Action(FallView::Command::Animation)->trigger();
        Settle();
        form.FocusChart();
        for (int i = 0; i < frame; ++i)
            form.Key(Qt::Key_Right);
        QCOMPARE(form.Fall().Animation().Frame(), frame);
        Settle();
        const PlotMapping mapping = form.Mapping();
        const double tilt = (30 + frame) * DegreesToRadians;
        const double length = 2;
        const QImage image = form.Viewport()->grab().toImage();
        const QColor ladder(0, 0, 128);
        QVERIFY(ColourNear(image, Pixel(mapping, length * std::sin(tilt), 0), ladder));
        QVERIFY(ColourNear(image, Pixel(mapping, 0, length * std::cos(tilt)), ladder));
        // The figure drawn: its ends on the axes, the marker on the series' point of the tilt.
        const LadderFigure figure = form.Fall().FrameFigure();
        const QPointF foot = Pixel(mapping, figure.segments[0].x1(), figure.segments[0].y1());
        QVERIFY(QLineF(foot, Pixel(mapping, length * std::sin(tilt), 0)).length() < 0.5);
        const QPointF marker = Pixel(mapping, figure.markers[0].x(), figure.markers[0].y());
        const QPointF curve = form->Series1->Point(frame);
        QVERIFY(QLineF(marker, Pixel(mapping, curve.x(), curve.y())).length() < 0.5);
        QVERIFY(
            QLineF(marker, Pixel(mapping, 0.6 * std::sin(tilt), 1.4 * std::cos(tilt))).length() <
            0.5);
        QVERIFY(ColourNear(image, marker + QPointF(3, 0), ladder));
        // Eleven rungs, the ends included, along the ladder.
        QCOMPARE(figure.rungs.size(), 11);
        QCOMPARE(form.Fall().TiltText(), QStringLiteral("θ = %1°").arg(30 + frame));
    }

    // Equal scale: the same length per pixel on both axes, the wall and the floor in view,
    // through a drag zoom, the wheel and a pan; off brings back the data's ranges.
    void equalScaleSurvivesZoomAndPan()
    {
        FallFixture form;
        form.ClickSimulate();
        Settle();
        const PlotBounds designed = form.Mapping();
        QTest::keyClick(form.operator->(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(form.Action(FallView::Command::EqualScale)->isChecked());
        Settle();
        PlotMapping mapping = form.Mapping();
        QVERIFY(std::abs(UnitsPerPixelRatio(mapping) - 1) < 1e-9);
        QVERIFY(mapping.minX < 0 && mapping.minY < 0);
        QVERIFY(mapping.maxX >= 2 * std::sin(90 * DegreesToRadians));
        QVERIFY(mapping.maxY >= 2 * std::cos(30 * DegreesToRadians));

        const QRectF plot = ChartInspector(*form->Chart1).PlotInView();
        const auto at = [&](double fx, double fy) {
            return QPointF(plot.left() + fx * plot.width(), plot.top() + fy * plot.height())
                .toPoint();
        };
        // A wide, flat rectangle: the view takes it in at equal scale.
        const double unzoomedSpan = mapping.SpanX();
        Drag(form.Viewport(), Qt::LeftButton, at(0.2, 0.3), at(0.7, 0.4));
        Settle();
        mapping = form.Mapping();
        QVERIFY(std::abs(mapping.SpanX() - unzoomedSpan / 2) < unzoomedSpan * 0.01);
        QVERIFY(std::abs(UnitsPerPixelRatio(mapping) - 1) < 1e-9);

        QWheelEvent wheel(at(0.3, 0.6), form.Viewport()->mapToGlobal(at(0.3, 0.6)), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.Viewport(), &wheel);
        Settle();
        QVERIFY(std::abs(UnitsPerPixelRatio(form.Mapping()) - 1) < 1e-9);

        Drag(form.Viewport(), Qt::RightButton, at(0.5, 0.5), at(0.3, 0.8));
        Settle();
        QVERIFY(form.Mapping().minX != mapping.minX);
        QVERIFY(std::abs(UnitsPerPixelRatio(form.Mapping()) - 1) < 1e-9);

        form.Action(FallView::Command::EqualScale)->trigger();
        Settle();
        QCOMPARE(PlotBounds(form.Mapping()), designed);
    }

    // One pass in four seconds at ×1 whatever the number of tilts; the speed halves and doubles
    // between ×0.25 and ×4.
    void animationPlaysOnePassInFourSeconds_data()
    {
        QTest::addColumn<QString>("angleStep");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastTilt");
        QTest::newRow("61 tilts") << "1" << 61 << "90";
        // The 600,001st addition lands just above 90.
        QTest::newRow("600,000 tilts") << "0,0001" << 600'000 << "89,9999";
    }
    void animationPlaysOnePassInFourSeconds()
    {
        QFETCH(QString, angleStep);
        QFETCH(int, count);
        QFETCH(QString, lastTilt);
        QLocale::setDefault(QLocale(QLocale::German));
        FallFixture form;
        form.Retype(form->Edit4, angleStep);
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), count);
        form.Action(FallView::Command::Animation)->trigger();
        form.FocusChart();
        FallAnimation &animation = form.Fall().Animation();
        form.Key(Qt::Key_Space);
        QVERIFY(animation.Playing());
        form.clock->Advance(1);
        // A quarter of the way, within a tick of the screen.
        const int quarter = (count - 1) / 4;
        QVERIFY2(std::abs(animation.Frame() - quarter) <= (count - 1) / 240 + 1,
                 qPrintable(QString::number(animation.Frame())));
        form.clock->Advance(3.1);
        QCOMPARE(animation.Frame(), count - 1);
        QVERIFY(!animation.Playing());

        // From the start again at ×2: done in two seconds.
        form.Key(Qt::Key_Plus);
        QCOMPARE(animation.Speed(), 2.0);
        form.Key(Qt::Key_Space);
        QCOMPARE(animation.Frame(), 0);
        form.clock->Advance(2.05);
        QCOMPARE(animation.Frame(), count - 1);
        for (int i = 0; i < 5; ++i)
            form.Key(Qt::Key_Plus);
        QCOMPARE(animation.Speed(), 4.0);
        for (int i = 0; i < 8; ++i)
            form.Key(Qt::Key_Minus);
        QCOMPARE(animation.Speed(), 0.25);
        QCOMPARE(form.Fall().TiltText(), QStringLiteral("θ = %1°  ×0,25").arg(lastTilt));
    }

    // The keys while the chart has the focus: Space plays and pauses, arrows step one tilt, Home
    // and End go to the ends; without the animation they do nothing.
    void animationKeys()
    {
        FallFixture form;
        form.ClickSimulate();
        form.FocusChart();
        FallAnimation &animation = form.Fall().Animation();
        form.Key(Qt::Key_Right);
        form.Key(Qt::Key_Space);
        QCOMPARE(animation.Frame(), 0);
        QVERIFY(!animation.Playing());

        form.Action(FallView::Command::Animation)->trigger();
        form.Key(Qt::Key_End);
        QCOMPARE(animation.Frame(), 60);
        form.Key(Qt::Key_Left);
        form.Key(Qt::Key_Left);
        QCOMPARE(animation.Frame(), 58);
        QCOMPARE(form.Fall().TiltText(), QStringLiteral("θ = 88°"));
        form.Key(Qt::Key_Home);
        QCOMPARE(animation.Frame(), 0);
        form.Key(Qt::Key_Left);
        QCOMPARE(animation.Frame(), 0);
        form.Key(Qt::Key_Space);
        form.clock->Advance(0.5);
        const int played = animation.Frame();
        QVERIFY(played > 0);
        form.Key(Qt::Key_Space);
        QVERIFY(!animation.Playing());
        form.clock->Advance(1);
        QCOMPARE(animation.Frame(), played);
        // A step while playing pauses there.
        form.Key(Qt::Key_Space);
        form.Key(Qt::Key_Right);
        QVERIFY(!animation.Playing());
        QCOMPARE(animation.Frame(), played + 1);
        // A field keeps its own keys.
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_End);
        QCOMPARE(animation.Frame(), played + 1);
        QVERIFY(form.errors.isEmpty());
    }

    // F6 takes the keyboard to the chart, where the player's keys work without the mouse; the
    // tab order does not pass through the chart.
    void keyboardReachesThePlayer()
    {
        FallFixture form;
        form->Edit3->setFocus();
        QTest::keyClick(form->Edit3, Qt::Key_Return);
        QTest::keyClick(form->Edit3, Qt::Key_2, Qt::ControlModifier);
        QVERIFY(form.Action(FallView::Command::Animation)->isChecked());
        QTest::keyClick(form->Edit3, Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), ChartInspector(*form->Chart1).View());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        FallAnimation &animation = form.Fall().Animation();
        QCOMPARE(animation.Frame(), 60);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(animation.Frame(), 59);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QVERIFY(form.errors.isEmpty());
    }

    // It stops on «Моделировать», on an error and when the window closes.
    void animationStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Моделировать") << "simulate";
        QTest::newRow("error") << "error";
        QTest::newRow("close") << "close";
    }
    void animationStops()
    {
        QFETCH(QString, how);
        FallFixture form;
        form.ClickSimulate();
        form.Action(FallView::Command::Animation)->trigger();
        form.FocusChart();
        form.Key(Qt::Key_Space);
        form.clock->Advance(1);
        QVERIFY(form.Fall().Animation().Playing());
        if (how == "simulate") {
            form.ClickSimulate();
        } else if (how == "error") {
            form.Retype(form->Edit1, QStringLiteral("x"));
            QCOMPARE(form.TakeErrors().size(), 1);
        } else {
            form->close();
        }
        QVERIFY(!form.Fall().Animation().Playing());
        const int frame = form.Fall().Animation().Frame();
        form.clock->Advance(1);
        QCOMPARE(form.Fall().Animation().Frame(), frame);
    }

    // Zoomed in a millionfold, the paths are drawn over the part that shows, still within half a
    // pixel, and reach across the plot; the picture comes with every toggle on.
    void deepZoomDrawsTheVisiblePartExactly()
    {
        FallFixture form;
        form.ClickSimulate();
        for (const FallView::Command command :
             {FallView::Command::EqualScale, FallView::Command::Animation,
              FallView::Command::EveryStep, FallView::Command::Envelope,
              FallView::Command::Equation, FallView::Command::Compare})
            form.Action(command)->trigger();
        form.ClickSimulate();
        Settle();
        // About the tracked step's point at 60 degrees.
        const double tilt = 60 * DegreesToRadians;
        const QPointF aim(0.6 * std::sin(tilt), 1.4 * std::cos(tilt));
        for (int i = 0; i < 60; ++i) {
            // Following the point, as the equal scale moves it a little at each step.
            const QPoint at =
                (Pixel(form.Mapping(), aim.x(), aim.y()) / form.Viewport()->devicePixelRatioF())
                    .toPoint();
            QWheelEvent wheel(at, form.Viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form.Viewport(), &wheel);
            Settle();
        }
        const PlotMapping mapping = form.Mapping();
        QVERIFY(mapping.SpanX() < 2e-6);
        const auto paths = form.Fall().StepPaths(PlotScale(mapping));
        const auto &tracked = paths[7];
        QVERIFY(tracked.size() >= 2);
        QVERIFY(StrayFromStepPath(mapping, tracked, 2, 1.4) < 0.5);
        const QLineF across(Pixel(mapping, double(tracked.front().x), double(tracked.front().y)),
                            Pixel(mapping, double(tracked.back().x), double(tracked.back().y)));
        QVERIFY(across.length() > mapping.plot.width() / 2);
        QVERIFY(!form.Viewport()->grab().toImage().isNull());
        QVERIFY(form.errors.isEmpty());
    }

    // A curve with no width (one tilt of an upright ladder) or of a single point (a ladder of no
    // length) still gets the same length per pixel on both axes, with the point in sight.
    void equalScaleOverACurveWithoutWidth_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("upright, one tilt") << "2"
                                           << "0" << QPointF(0, 1.4);
        QTest::newRow("no length") << "0"
                                   << "30" << QPointF(0, 0);
    }
    void equalScaleOverACurveWithoutWidth()
    {
        QFETCH(QString, length);
        QFETCH(QString, tilt);
        QFETCH(QPointF, point);
        QLocale::setDefault(QLocale::c());
        FallFixture form;
        form.Action(FallView::Command::EqualScale)->trigger();
        form.Retype(form->Edit1, length);
        form.Retype(form->Edit3, tilt);
        form.Retype(form->Edit4, QStringLiteral("100"));
        form.ClickSimulate();
        Settle();
        QCOMPARE(form->Series1->Count(), 1);
        const PlotMapping mapping = form.Mapping();
        QVERIFY(std::abs(UnitsPerPixelRatio(mapping) - 1) < 1e-9);
        QVERIFY(mapping.minX < point.x() && point.x() < mapping.maxX);
        QVERIFY(mapping.minY < point.y() && point.y() < mapping.maxY);
        QVERIFY(form.errors.isEmpty());
    }

    // The main commands are on the icon strip: a toggle's button shows its state however it
    // changed, a click on it is the command; the player's button waits for the animation.
    void iconStripCarriesTheViewCommands()
    {
        FallFixture form;
        form.ClickSimulate();
        TChart &chart = *form->Chart1;
        QWidget *strip = EnterChart(chart);
        QVERIFY(strip && strip->isVisible());
        const auto button = [&](FallView::Command command) -> QToolButton * {
            for (QToolButton *each : strip->findChildren<QToolButton *>()) {
                if (each->defaultAction() == form.Action(command))
                    return each;
            }
            return nullptr;
        };
        for (const FallView::Command command :
             {FallView::Command::EqualScale, FallView::Command::Animation,
              FallView::Command::EveryStep, FallView::Command::Envelope}) {
            QToolButton *toggle = button(command);
            QVERIFY(toggle && toggle->isCheckable() && !toggle->isChecked());
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(form.Action(command)->isChecked());
            QVERIFY(toggle->isChecked());
        }
        Settle();
        QVERIFY(std::abs(UnitsPerPixelRatio(form.Mapping()) - 1) < 1e-9);
        // The shortcut from a field turns it off, and the button follows.
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_1, Qt::ControlModifier);
        QVERIFY(!button(FallView::Command::EqualScale)->isChecked());

        QToolButton *play = button(FallView::Command::PlayPause);
        QVERIFY(play && play->isEnabled());
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(form.Fall().Animation().Playing());
        QTest::mouseClick(button(FallView::Command::Animation), Qt::LeftButton);
        QVERIFY(!play->isEnabled());
        QVERIFY(form.errors.isEmpty());
    }

    // At start-up every toggle is off; once chosen, each stays through «Моделировать».
    void togglesStartOffAndKeepTheirState()
    {
        FallFixture form;
        const FallView::Command toggles[] = {
            FallView::Command::EqualScale, FallView::Command::Animation,
            FallView::Command::EveryStep,  FallView::Command::Envelope,
            FallView::Command::Equation,   FallView::Command::Compare};
        for (const FallView::Command command : toggles) {
            QVERIFY(form.Action(command)->isCheckable());
            QVERIFY(!form.Action(command)->isChecked());
        }
        QVERIFY(!form.Action(FallView::Command::PlayPause)->isEnabled());
        for (const FallView::Command command : toggles)
            form.Action(command)->trigger();
        form.ClickSimulate();
        form.ClickSimulate();
        for (const FallView::Command command : toggles)
            QVERIFY(form.Action(command)->isChecked());
        QVERIFY(form.Action(FallView::Command::PlayPause)->isEnabled());
    }

    // Up to five earlier curves, the newest first, each with its parameters in the legend after
    // the current one's; off removes them, and they do not come back on.
    // Comparing five runs of other steps: the axes take in every curve, the earlier ones too,
    // each point worked out from the step's path ((L - s) sin θ, s cos θ).
    void compareFitsEveryCurve()
    {
        QLocale::setDefault(QLocale::c());
        FallFixture form;
        form.Action(FallView::Command::Compare)->trigger();
        const QList<int> steps{1, 3, 5, 8, 10, 6};
        for (const int step : steps) {
            form.Retype(form->Edit6, QString::number(step));
            form.ClickSimulate();
        }
        Settle();
        QCOMPARE(form.Fall().EarlierRuns().size(), std::size_t(5));
        const PlotBounds bounds = ChartInspector(*form->Chart1).Bounds();
        for (const int step : steps) {
            const double s = 0.2 * step;
            for (int degrees = 30; degrees <= 90; ++degrees) {
                const double x = (2 - s) * std::sin(degrees * DegreesToRadians);
                const double y = s * std::cos(degrees * DegreesToRadians);
                // The program's π has six decimals.
                const double slack = 1e-6;
                QVERIFY2(x >= bounds.minX - slack && x <= bounds.maxX + slack &&
                             y >= bounds.minY - slack && y <= bounds.maxY + slack,
                         qPrintable(QStringLiteral("k = %1 at %2°").arg(step).arg(degrees)));
            }
        }
        // No wider than they need: the first step's foot and the last step's top at the ends.
        QVERIFY(std::fabs(bounds.maxX - 1.8) < 1e-6);
        QVERIFY(std::fabs(bounds.maxY - 2 * std::cos(30 * DegreesToRadians)) < 1e-6);
        // The legend takes a corner where it hides none of the curves.
        const PlotMapping shown = form.Mapping();
        const QRectF legend = form.Fall().LegendBox();
        QVERIFY(!legend.isEmpty());
        QVERIFY(shown.plot.contains(legend));
        for (const int step : steps) {
            const double s = 0.2 * step;
            for (double degrees = 30; degrees <= 90; degrees += 0.25) {
                const QPointF pixel = Pixel(shown, (2 - s) * std::sin(degrees * DegreesToRadians),
                                            s * std::cos(degrees * DegreesToRadians));
                QVERIFY2(!legend.contains(pixel),
                         qPrintable(QStringLiteral("k = %1 at %2°").arg(step).arg(degrees)));
            }
        }
        // The same run once more: the earlier curve lies beneath it, which stays red.
        form.ClickSimulate();
        Settle();
        const QImage image = form.Viewport()->grab().toImage();
        const PlotMapping mapping = form.Mapping();
        int red = 0, points = 0;
        for (const QPointF &point : form->Series1->Points()) {
            const QPoint pixel = Pixel(mapping, point.x(), point.y()).toPoint();
            if (!image.rect().contains(pixel))
                continue;
            ++points;
            // The line lights the pixel the point falls in or one beside it.
            bool shown = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    shown = shown || image.pixelColor(pixel + QPoint(dx, dy)) == QColor(Qt::red);
            red += shown;
        }
        QVERIFY2(red == points, qPrintable(QStringLiteral("%1 of %2").arg(red).arg(points)));
        // Compared no more, the axes fit the curve alone again.
        form.Action(FallView::Command::Compare)->trigger();
        Settle();
        QCOMPARE(ChartInspector(*form->Chart1).Bounds().maxY, form->Series1->MaxY());
    }

    // From the upright ladder the curve is a quarter ellipse that passes under the plot's top
    // right corner, where a legend of six lines would hide it: the legend goes where it hides
    // none of it.
    void legendLeavesTheCurveFree()
    {
        QLocale::setDefault(QLocale::c());
        FallFixture form;
        form.Action(FallView::Command::Compare)->trigger();
        form.Retype(form->Edit3, QStringLiteral("0"));
        for (int run = 0; run < 6; ++run)
            form.ClickSimulate();
        Settle();
        form.Viewport()->grab();
        const PlotMapping shown = form.Mapping();
        const QRectF legend = form.Fall().LegendBox();
        QVERIFY(shown.plot.contains(legend));
        QVERIFY(legend.right() < shown.plot.center().x() || legend.top() > shown.plot.center().y());
        for (double degrees = 0; degrees <= 90; degrees += 0.25) {
            const double tilt = degrees * DegreesToRadians;
            QVERIFY2(!legend.contains(Pixel(shown, 0.6 * std::sin(tilt), 1.4 * std::cos(tilt))),
                     qPrintable(QString::number(degrees)));
        }
    }

    void compareKeepsFiveEarlierRuns()
    {
        QLocale::setDefault(QLocale::c());
        FallFixture form;
        form.Action(FallView::Command::Compare)->trigger();
        for (int step = 1; step <= 8; ++step) {
            form.Retype(form->Edit6, QString::number(step));
            form.ClickSimulate();
        }
        form.Retype(form->Edit3, QStringLiteral("45"));
        form.Retype(form->Edit4, QStringLiteral("0.5"));
        form.ClickSimulate();
        QCOMPARE(form.Fall().EarlierRuns().size(), std::size_t(5));
        QCOMPARE(form.Fall().LegendLines(),
                 (QStringList{"L = 2; N = 10; k = 8; θ₀ = 45°; Δθ = 0.5°",
                              "L = 2; N = 10; k = 8; θ₀ = 30°; Δθ = 1°",
                              "L = 2; N = 10; k = 7; θ₀ = 30°; Δθ = 1°",
                              "L = 2; N = 10; k = 6; θ₀ = 30°; Δθ = 1°",
                              "L = 2; N = 10; k = 5; θ₀ = 30°; Δθ = 1°",
                              "L = 2; N = 10; k = 4; θ₀ = 30°; Δθ = 1°"}));
        // An earlier curve is drawn from its formula: the newest, in faded green, at a tilt
        // before the current run's first, where the sky blue behind has more blue than green.
        form.Action(FallView::Command::EqualScale)->trigger();
        Settle();
        const PlotMapping mapping = form.Mapping();
        const QImage image = form.Viewport()->grab().toImage();
        const double tilt = 35 * DegreesToRadians;
        const QColor fadedGreen = image.pixelColor(
            Pixel(mapping, (2 - 1.6) * std::sin(tilt), 1.6 * std::cos(tilt)).toPoint());
        QVERIFY(fadedGreen.green() > fadedGreen.blue());

        form.Action(FallView::Command::Compare)->trigger();
        QVERIFY(form.Fall().EarlierRuns().empty());
        form.ClickSimulate();
        form.Action(FallView::Command::Compare)->trigger();
        QCOMPARE(form.Fall().LegendLines().size(), 1);
    }
};

LADDER_TEST_MAIN(TestFall)
#include "tst_fall.moc"
