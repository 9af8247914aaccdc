// The real fall as a user meets it: «Реальное падение» beside the kinematic curve, the window
// «Падение во времени» with its fields, its graphs and its table of events, and their errors.
// Values come from the closed forms of the frictionless fall and the friction bounds of rest.
#include "FormFixture.h"
#include "LabelCheck.h"
#include "ManualClock.h"
#include "core/NumberText.h"
#include "platform/chart/ChartInspector.h"

#include <QImage>
#include <QMenu>
#include <QScatterSeries>
#include <QStyle>
#include <QTableWidget>

#include <cmath>
#include <numbers>

namespace {
constexpr long double Pi = std::numbers::pi_v<long double>;

long double Radians(long double degrees)
{
    return degrees * Pi / 180;
}

// The tilt at which a ladder released at θ₀ leaves a smooth wall above a smooth floor.
long double SeparationTilt(long double startDegrees)
{
    return std::acos(2.0L / 3 * std::cos(Radians(startDegrees)));
}

// Chooses an entry of the chart's menu with the mouse, as a user does.
void ChooseFromMenu(TChart &chart, const QString &text)
{
    const QPoint centre = ChartInspector(chart).PlotInView().center().toPoint();
    QTest::mouseClick(ChartInspector(chart).View()->viewport(), Qt::RightButton, {}, centre);
    QMenu *menu = ChartInspector(chart).ContextMenu();
    QVERIFY(menu && menu->isVisible());
    const auto entry = [](const QMenu &shown, const QString &entryText) -> QAction * {
        for (QAction *action : shown.actions())
            if (action->text() == entryText)
                return action;
        return nullptr;
    };
    QAction *item = entry(*menu, text);
    if (!item) {
        // Through «Вид», by the keyboard: the mouse would open it only after a delay.
        QAction *view = entry(*menu, QStringLiteral("Вид"));
        QVERIFY(view && view->menu());
        menu->setActiveAction(view);
        QTest::keyClick(menu, Qt::Key_Right);
        menu = view->menu();
        QVERIFY(menu->isVisible());
        item = entry(*menu, text);
    }
    if (!item)
        QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QApplication::processEvents();
}

void TurnRealFall(FormFixture &form)
{
    ChooseFromMenu(*form->Chart1, QStringLiteral("Реальное падение"));
}

TFallWindow &OpenFallWindow(FormFixture &form)
{
    ChooseFromMenu(*form->Chart1, QStringLiteral("Падение во времени"));
    return *form->RealFall().MadeWindow();
}

void Calculate(TFallWindow &window)
{
    QTest::mouseClick(window.CalculateButton, Qt::LeftButton);
    QApplication::processEvents();
}

QStringList Column(const QTableWidget &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, column)->text();
    return texts;
}

// The value of a cell of the events table, in the locale's separator.
double Cell(const TFallWindow &window, int row, int column)
{
    return double(StrToFloat(window.EventTable->item(row, column)->text()));
}

// How many of the first series' points from `first` to `last` have a pixel of this colour
// next to where they are drawn.
int PointsNextTo(TChart &chart, int first, int last, const QColor &colour)
{
    chart.Refresh();
    const QImage image = ChartInspector(chart).View()->viewport()->grab().toImage();
    const PlotScale scale(ChartInspector(chart).Mapping());
    int near = 0;
    for (int i = first; i <= last; ++i) {
        const QPointF at = scale.ToPixel(chart.Series(0)->Point(i));
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found = found || image.pixelColor(int(at.x()) + dx, int(at.y()) + dy) == colour;
        near += found;
    }
    return near;
}

// How far a point lies off the kinematic ellipse (x / (L − s))² + (y / s)² = 1.
double OffEllipse(QPointF point, double length, double step)
{
    const double u = point.x() / (length - step), v = point.y() / step;
    return std::fabs(u * u + v * v - 1);
}

// The start-up curve drawn with «Реальное падение» on and the window «Падение во времени» open,
// each chosen from the chart's menu.
class FallShownForm : public FormFixture
{
public:
    FallShownForm()
    {
        ClickSimulate();
        TurnRealFall(*this);
        OpenFallWindow(*this);
    }
    TFallWindow &Window() const { return *(**this).RealFall().MadeWindow(); }
};

// The start-up curve drawn, the animation's clock one the test moves by hand.
class ClockedForm : public FormFixture
{
public:
    ClockedForm()
    {
        auto owned = std::make_unique<ManualClock>();
        clock_ = owned.get();
        (**this).Fall->SetClock(std::move(owned));
        ClickSimulate();
    }
    ManualClock &Clock() const { return *clock_; }

    // Turns the animation on from the chart's menu and clicks the plot, which gives the chart
    // the focus for the player's keys; returns the view that takes them.
    QChartView *AnimateWithTheChartFocused()
    {
        TChart &chart = *(**this).Chart1;
        ChooseFromMenu(chart, QStringLiteral("Анимация падения"));
        // The offscreen platform keeps the closed menu the active window; a window manager
        // would give the activation back.
        QApplication::setActiveWindow(&**this);
        QChartView *view = ChartInspector(chart).View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          ChartInspector(chart).PlotInView().center().toPoint());
        return view;
    }

private:
    ManualClock *clock_;
};

// Everything the window and the real path on the main chart show.
struct Shown
{
    QStringList table;
    QString fall, end;
    QList<QList<QPointF>> points;

    bool operator==(const Shown &) const = default;
};

Shown WhatIsShown(FormFixture &form)
{
    const TFallWindow &window = *form->RealFall().MadeWindow();
    Shown shown{{}, window.FallLabel->text(), window.EndLabel->text(), {}};
    for (int column = 0; column < window.EventTable->columnCount(); ++column)
        shown.table << Column(*window.EventTable, column);
    for (const TChart *chart : {window.TiltChart, window.HeightChart, window.SpeedChart,
                                window.ForceChart, window.EnergyChart, form->Chart1}) {
        for (int index = 0; index < chart->SeriesCount(); ++index) {
            const auto points = chart->Series(index)->Points();
            shown.points << QList<QPointF>(points.begin(), points.end());
        }
    }
    return shown;
}
} // namespace

class TestFallWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // Without friction the step follows the ellipse until the ladder leaves the wall at
    // cos θ_s = ⅔ cos θ₀, and then leaves it; the red curve and its readout stay as they were.
    void realPathLeavesTheEllipseAtTheSeparation_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<double>("separation"); // degrees, the closed form to 7 decimals
        QTest::newRow("30°") << "30" << 54.7356103;
        QTest::newRow("60°") << "60" << 70.5287794;
        QTest::newRow("1°") << "1" << 48.1974898;
    }
    void realPathLeavesTheEllipseAtTheSeparation()
    {
        QFETCH(QString, start);
        QFETCH(double, separation);
        FormFixture form;
        form.Retype(form->Edit3, start);
        TurnRealFall(form);
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY(form->RealFallAction->isChecked());

        const long double tilt = SeparationTilt(StrToFloat(start));
        QVERIFY(std::fabs(double(tilt * 180 / Pi) - separation) < 5e-8);
        const double length = 2, step = 1.4;
        QCOMPARE(form->RealFall().SeparationSeries()->Count(), 1);
        const QPointF mark = form->RealFall().SeparationSeries()->Point(0);
        QVERIFY(std::fabs(mark.x() - double((length - step) * std::sin(tilt))) < 1e-8);
        QVERIFY(std::fabs(mark.y() - double(step * std::cos(tilt))) < 1e-8);

        // The step's height s·cos θ falls as the tilt grows: above the mark it is on the wall.
        const auto path = form->RealFall().PathSeries()->Points();
        QVERIFY(path.size() > 100);
        int before = 0;
        for (const QPointF &point : path) {
            if (point.y() > mark.y()) {
                ++before;
                QVERIFY2(OffEllipse(point, length, step) < 1e-9,
                         qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
            }
        }
        QVERIFY(before > 10);
        const QPointF lying = *std::min_element(path.begin(), path.end(),
                                                [](QPointF a, QPointF b) { return a.y() < b.y(); });
        QVERIFY(std::fabs(lying.y()) < 1e-9);
        QVERIFY(lying.x() > length - step + 0.01);

        QCOMPARE(form->Chart1->Series(0), form->Series1);
        QCOMPARE(form->Series1->Count(), 91 - StrToInt(start));
        // The readout reads the red curve even beside the end of the blue one.
        TChart &chart = *form->Chart1;
        QApplication::processEvents();
        const PlotMapping mapping = ChartInspector(chart).Mapping();
        const QPointF at =
            PlotScale(mapping).ToPixel(lying) / ChartInspector(chart).View()->devicePixelRatioF();
        QWidget *viewport = ChartInspector(chart).View()->viewport();
        QTest::mouseMove(viewport, QPoint(0, 0));
        QTest::mouseMove(viewport, at.toPoint() - QPoint(1, 1));
        QVERIFY(ChartInspector(chart).ReadoutIndex() >= 0);
        QVERIFY(chart.Readout().lines.back().startsWith(QStringLiteral("наклон = ")));
    }

    void realFallIsAToggleThatOutlastsSimulate()
    {
        FormFixture form;
        form.ClickSimulate();
        QVERIFY(!form->RealFallAction->isChecked());
        QVERIFY(!form->RealFall().PathSeries());

        TurnRealFall(form);
        // Beneath the red curve, which stays whole where the two coincide: up to the separation
        // (54.7°) the blue path shows next to none of the points from 31° to 50°.
        QCOMPARE(PointsNextTo(*form->Chart1, 1, 20, Qt::red), 20);
        QCOMPARE(PointsNextTo(*form->Chart1, 1, 20, Qt::blue), 0);
        const int points = form->RealFall().PathSeries()->Count();
        QVERIFY(points > 100);
        QCOMPARE(form->RealFall().SeparationSeries()->Count(), 1);
        for (int click = 0; click < 2; ++click) {
            form.ClickSimulate();
            QVERIFY(form->RealFallAction->isChecked());
            QCOMPARE(form->RealFall().PathSeries()->Count(), points);
            QCOMPARE(form->RealFall().SeparationSeries()->Count(), 1);
        }
        QCOMPARE(form->Series1->Count(), 61);

        TurnRealFall(form);
        QVERIFY(!form->RealFallAction->isChecked());
        QCOMPARE(form->RealFall().PathSeries()->Count(), 0);
        QCOMPARE(form->RealFall().SeparationSeries()->Count(), 0);
        form.ClickSimulate();
        QCOMPARE(form->RealFall().PathSeries()->Count(), 0);
        QCOMPARE(form->Series1->Count(), 61);
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // With the real fall on, the animation plays it in its own time: the ladder leaves the wall
    // at the separation's moment from the quadrature, four times later at ×0.25, and lies flat
    // off the wall at the end. Without it, the sweep's tilts again.
    void animationPlaysTheRealFallInItsOwnTime()
    {
        QLocale::setDefault(QLocale(QLocale::German));
        ClockedForm form;
        ManualClock &clock = form.Clock();
        TurnRealFall(form);
        QChartView *view = form.AnimateWithTheChartFocused();
        const FallAnimation &animation = form->Fall->Animation();
        const double length = 2, startHeight = length * std::cos(double(Radians(30)));
        // The separation from the quadrature of dt = dθ/θ̇ (mpmath): 0.459662826 s, between
        // the samples of 459 and 460 ms.
        const auto playToSeparation = [&](double slowMotion) {
            QTest::keyClick(view, Qt::Key_Home);
            QTest::keyClick(view, Qt::Key_Space);
            QVERIFY(animation.Playing());
            clock.Advance(0.4597 / slowMotion);
            QVERIFY(std::fabs(double(form->Fall->FrameFigure().segments[0].p2().y()) -
                              2.0 / 3 * startHeight) < 1e-7);
            QVERIFY(std::fabs(double(animation.Frames()->TiltDegrees(animation.Frame())) -
                              54.7356103) < 1e-6);
            QVERIFY(form->Fall->TiltText().contains(QStringLiteral("t = 0,4597 с")));
        };
        playToSeparation(1);
        QVERIFY(!form->Fall->TiltText().contains(u'×'));
        QTest::keyClick(view, Qt::Key_Minus);
        QTest::keyClick(view, Qt::Key_Minus);
        QCOMPARE(animation.Speed(), 0.25);
        playToSeparation(0.25);
        QVERIFY(form->Fall->TiltText().endsWith(QStringLiteral("×0,25")));

        // Lying flat, its length whole, its top off the wall: off the wall the centre of mass
        // keeps the horizontal speed ⅓·√(gL)·cos^(3/2) θ₀ it had at the separation.
        QTest::keyClick(view, Qt::Key_End);
        const QLineF ladder = form->Fall->FrameFigure().segments[0];
        QVERIFY(std::fabs(ladder.p2().y()) < 1e-9 && std::fabs(ladder.p1().y()) < 1e-9);
        QVERIFY(std::fabs(ladder.length() - length) < 1e-9);
        QVERIFY(ladder.p2().x() > 0.05);
        const double cosStart = std::cos(double(Radians(30)));
        const double speed = std::sqrt(9.81 * length) * std::pow(cosStart, 1.5) / 3;
        const double centreAtSeparation = length / 2 * std::sqrt(1 - 4.0 / 9 * cosStart * cosStart);
        const double impact = animation.Frames()->Time(animation.Frame());
        QVERIFY(std::fabs(ladder.center().x() -
                          (centreAtSeparation + speed * (impact - 0.459662826))) < 1e-6);

        TurnRealFall(form);
        QCOMPARE(animation.Frames()->Count(), 61);
        QVERIFY(!form->Fall->TiltText().contains(QStringLiteral("t =")));
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // With a person of some mass the animation draws them on the tracked step, frame by frame;
    // without, nobody.
    void animationDrawsThePersonOnTheStep()
    {
        ClockedForm form;
        TurnRealFall(form);
        TFallWindow &window = OpenFallWindow(form);
        ChooseFromMenu(*form->Chart1, QStringLiteral("Анимация падения"));
        QVERIFY(form->Fall->FrameFigure().people.isEmpty());
        form.Retype(window.PersonMassEdit, QStringLiteral("80"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QApplication::setActiveWindow(&*form);
        QChartView *view = ChartInspector(*form->Chart1).View();
        for (int i = 0; i < 30; ++i) {
            const LadderFigure figure = form->Fall->FrameFigure();
            QCOMPARE(figure.people.size(), 1);
            QCOMPARE(figure.people.front(), figure.markers.front());
            QTest::keyClick(view, Qt::Key_Right);
        }
        form.Retype(window.PersonMassEdit, QStringLiteral("0"));
        Calculate(window);
        QVERIFY(form->Fall->FrameFigure().people.isEmpty());
    }

    // An empty static field shows the kinetic coefficient it stands for, whole, as it is typed.
    void emptyStaticFieldShowsTheKineticOne()
    {
        FallShownForm form;
        TFallWindow &window = form.Window();
        form.Retype(window.FloorFrictionEdit, QStringLiteral("0.45"));
        form.Retype(window.FloorStaticFrictionEdit, QString());
        QCOMPARE(window.FloorStaticFrictionEdit->placeholderText(), QStringLiteral("0.45"));
        QCOMPARE(window.WallStaticFrictionEdit->placeholderText(), window.WallFrictionEdit->text());
        const QLineEdit &edit = *window.FloorStaticFrictionEdit;
        QVERIFY(edit.fontMetrics().horizontalAdvance(edit.placeholderText()) <
                edit.contentsRect().width() - edit.textMargins().left() -
                    edit.textMargins().right() - 4);
        Calculate(window);
        QVERIFY2(
            window.FallLabel->Caption().contains(QStringLiteral("μ покоя о стену 0, о пол 0.45")),
            qPrintable(window.FallLabel->Caption()));
    }

    // «Силы» at the start of a ladder that a rough floor holds on a smooth wall: the floor's
    // friction is the textbook tan θ·(m/2 + M s/L)/(m + M) weights towards the wall, the wall's
    // push the same, the floor carries the whole weight; each arrow is its force at 0.3 L a
    // weight, and the readout's line says the friction.
    void forcesAtRestAreTheTextbookOnes()
    {
        FallShownForm form;
        TFallWindow &window = form.Window();
        form.Retype(window.PersonMassEdit, QStringLiteral("80"));
        form.Retype(window.WallFrictionEdit, QStringLiteral("0"));
        form.Retype(window.WallStaticFrictionEdit, QString());
        form.Retype(window.FloorFrictionEdit, QStringLiteral("0.9"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        ChooseFromMenu(*form->Chart1, QStringLiteral("Анимация падения"));
        QVERIFY(form->Fall->FrameForceArrows().isEmpty());
        ChooseFromMenu(*form->Chart1, QStringLiteral("Силы"));
        QVERIFY(form->Fall->Action(FallView::Command::Forces)->isChecked());
        const double length = 2, s = window.ShownParameters()->stepDistance / length;
        const double friction = std::tan(M_PI / 6) * (10.0 / 2 + 80 * s) / 90;
        const double weight = 0.3 * length;
        const LadderFigure figure = form->Fall->FrameFigure();
        const QPointF foot = figure.segments.front().p1(), top = figure.segments.front().p2();
        const QPointF expected[][2] = {{(foot + top) / 2, {0, -10.0 / 90}},
                                       {figure.markers.front(), {0, -80.0 / 90}},
                                       {top, {friction, 0}},
                                       {foot, {0, 1}},
                                       {foot, {-friction, 0}}};
        const QList<ForceArrow> arrows = form->Fall->FrameForceArrows();
        QCOMPARE(arrows.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(arrows[i].line.p1(), expected[i][0]);
            const QPointF force = (arrows[i].line.p2() - arrows[i].line.p1()) / weight;
            QVERIFY2(std::hypot(force.x() - expected[i][1].x(), force.y() - expected[i][1].y()) <
                         1e-12,
                     qPrintable(QString::number(i)));
        }
        QVERIFY2(form->Fall->FrameForceLines().contains(
                     QStringLiteral("пол: давление = 1, трение = %1 веса")
                         .arg(FloatToStrDigits(-friction, 3))),
                 qPrintable(form->Fall->FrameForceLines().join(u'|')));
    }

    // On a rough floor the animation follows the ladder's slide after the impact to its rest:
    // the last frame lies flat where the slide ends. From 30° with a floor's μ of 0.1 it rests
    // at 3.3310838 √(L/g), its top 0.17077817 L off the wall (tests/real_fall_oracle.py).
    void animationFollowsTheSlideToRest()
    {
        ClockedForm form;
        TurnRealFall(form);
        TFallWindow &window = OpenFallWindow(form);
        form.Retype(window.FloorFrictionEdit, QStringLiteral("0.1"));
        Calculate(window);
        QCOMPARE(Column(*window.EventTable, 0).back(), QStringLiteral("покой"));
        QChartView *view = form.AnimateWithTheChartFocused();
        QTest::keyClick(view, Qt::Key_End);
        const FallAnimation &animation = form->Fall->Animation();
        const double length = 2;
        QVERIFY(std::fabs(animation.Frames()->Time(animation.Frame()) -
                          3.331083810414927 * std::sqrt(length / 9.81)) < 1e-7);
        const QLineF ladder = form->Fall->FrameFigure().segments[0];
        QVERIFY(std::fabs(ladder.p1().y()) < 1e-9 && std::fabs(ladder.p2().y()) < 1e-9);
        QVERIFY(std::fabs(ladder.p2().x() - 0.17077817444669087 * length) < 1e-7);
        QVERIFY(std::fabs(ladder.p1().x() - 1.17077817444669087 * length) < 1e-7);
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // Opening the fall's window, by its shortcut, again after closing it, or with the real fall
    // beside the curve, leaves the main window's animation at its frame.
    void openingTheWindowLeavesTheAnimation_data()
    {
        QTest::addColumn<bool>("realFall");
        QTest::newRow("the sweep's tilts") << false;
        QTest::newRow("the real fall") << true;
    }
    void openingTheWindowLeavesTheAnimation()
    {
        QFETCH(bool, realFall);
        ClockedForm form;
        if (realFall)
            TurnRealFall(form);
        QChartView *view = form.AnimateWithTheChartFocused();
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        const FallAnimation &animation = form->Fall->Animation();
        const int frame = animation.Frame();
        const QString tilt = form->Fall->TiltText();
        QVERIFY(frame > 0);
        for (int opening = 0; opening < 2; ++opening) {
            QTest::keyClick(&*form, Qt::Key_8, Qt::ControlModifier);
            TFallWindow *window = form->RealFall().MadeWindow();
            QVERIFY(window && window->isVisible());
            QCOMPARE(animation.Frame(), frame);
            QCOMPARE(form->Fall->TiltText(), tilt);
            window->close();
            QApplication::setActiveWindow(&*form);
        }
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // Every graph of falls of every scale, and of one that does not move: whole labels that
    // read back, the events' dots whole inside the plots, the table's cells whole with their
    // full value in a tooltip.
    void graphsAndTableShowWholeNumbers_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("floorFriction");
        QTest::addColumn<QString>("locale");
        QTest::newRow("start-up") << "2"
                                  << "30"
                                  << "0"
                                  << "C";
        QTest::newRow("at rest at once") << "2"
                                         << "10"
                                         << "0,2"
                                         << "ru_RU";
        QTest::newRow("1e-12 m") << "1e-12"
                                 << "30"
                                 << "0"
                                 << "ru_RU";
        QTest::newRow("1e12 m") << "1e12"
                                << "30"
                                << "0.1"
                                << "C";
    }
    void graphsAndTableShowWholeNumbers()
    {
        QFETCH(QString, length);
        QFETCH(QString, tilt);
        QFETCH(QString, floorFriction);
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        FormFixture form;
        form.Retype(form->Edit1, length);
        form.Retype(form->Edit3, tilt);
        form.TakeErrors();
        form.ClickSimulate();
        TFallWindow &window = OpenFallWindow(form);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.FloorFrictionEdit->setFocus();
        window.FloorFrictionEdit->selectAll();
        QTest::keyClicks(window.FloorFrictionEdit, floorFriction);
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY(window.Fall());
        QApplication::processEvents();
        const bool rests = window.Fall()->Events().size() <= 2;
        QCOMPARE(rests, tilt == QStringLiteral("10"));
        for (TChart *chart : {window.TiltChart, window.HeightChart, window.SpeedChart,
                              window.ForceChart, window.EnergyChart}) {
            const QString problem = LabelProblem(*chart);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(chart->objectName() + QStringLiteral(": ") + problem));
            const ChartInspector inspect(*chart);
            QVERIFY(!inspect.TicksX().empty());
            QVERIFY(inspect.Ranges().EndTextX().startsWith(QStringLiteral("t, с")));
            // A fall that does not move keeps its moment in the middle of the time axis.
            if (rests)
                QVERIFY(inspect.Bounds().minX < 0 && inspect.Bounds().maxX > 0);
            const QRectF plot = inspect.PlotInView();
            for (int series = 0; series < chart->SeriesCount(); ++series) {
                const auto *markers =
                    qobject_cast<const QScatterSeries *>(inspect.DrawnSeries(series));
                if (!markers)
                    continue;
                const double half = markers->markerSize() / 2;
                const PlotScale scale(inspect.Mapping());
                for (const QPointF &point : chart->Series(series)->Points()) {
                    const QPointF at = scale.ToPixel(point) / chart->devicePixelRatioF();
                    QVERIFY2(plot.adjusted(half, half, -half, -half).contains(at),
                             qPrintable(chart->objectName()));
                }
            }
        }
        const QTableWidget &table = *window.EventTable;
        QVERIFY(table.rowCount() >= 1);
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int column = 0; column < table.columnCount(); ++column) {
                const QTableWidgetItem &item = *table.item(row, column);
                const int needed =
                    table.fontMetrics().horizontalAdvance(item.text()) +
                    2 * table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table);
                QVERIFY2(table.columnWidth(column) >= needed, qPrintable(item.text()));
                if (column == 0)
                    continue;
                // The cell's five digits are its value's, which the tooltip gives whole.
                const Extended whole = StrToFloat(item.toolTip());
                QCOMPARE(item.text(), FloatToStrDigits(whole, 5));
            }
        }
    }

    // The frictionless fall from 30°: the events at their closed-form moments, each marked on
    // every curve of every graph, with the forces of the closed form at the separation.
    void timeWindowShowsTheEventsOnEveryGraph()
    {
        FormFixture form;
        TFallWindow &window = OpenFallWindow(form);
        QVERIFY(window.isVisible());
        QCOMPARE(form.TakeErrors(), QStringList());
        // On a frictionless floor it slides on at the centre's speed √(gL)·cos^{3/2}θ₀/3.
        QCOMPARE(window.EndLabel->text(),
                 QStringLiteral("Лестница легла на пол и скользит по нему со скоростью 1.1899 "
                                "м/с."));
        QVERIFY(window.FallLabel->text().startsWith(QStringLiteral("L = 2 м, θ₀ = 30°")));

        const QTableWidget &table = *window.EventTable;
        QCOMPARE(Column(table, 0), (QStringList{"начало", "отрыв от стены", "удар"}));
        // Worked out with mpmath: the quadrature of dt = dθ/θ̇ to the separation, the top's
        // speed² = gL(3 cos θ₀ − (2/9) cos³θ₀) at the impact, its height ⅔·L·cos θ₀ at separation.
        QVERIFY(std::fabs(Cell(window, 1, 1) - 0.459662826) < 5e-6);
        QVERIFY(std::fabs(Cell(window, 1, 2) - 54.7356103) < 5e-3);
        QVERIFY(std::fabs(Cell(window, 1, 4) - 1.15470054) < 5e-5);
        QVERIFY(std::fabs(Cell(window, 2, 2) - 90) < 1e-9);
        QVERIFY(std::fabs(Cell(window, 2, 5) - 6.93846901) < 5e-4);

        const std::vector<double> times = {Cell(window, 0, 1), Cell(window, 1, 1),
                                           Cell(window, 2, 1)};
        for (const TChart *chart : {window.TiltChart, window.HeightChart, window.SpeedChart,
                                    window.ForceChart, window.EnergyChart}) {
            const int curves = chart->SeriesCount() - 1;
            const TLineSeries &marks = *chart->Series(curves);
            QCOMPARE(marks.Count(), 3 * curves);
            for (const QPointF &mark : marks.Points()) {
                const auto near = [&](double t) { return std::fabs(mark.x() - t) < 5e-5; };
                QVERIFY(std::any_of(times.begin(), times.end(), near));
                bool onACurve = false;
                for (int curve = 0; curve < curves; ++curve) {
                    for (const QPointF &point : chart->Series(curve)->Points())
                        onACurve = onACurve || point == mark;
                }
                QVERIFY(onACurve);
            }
        }
        // Wall and floor at the separation: 0 and exactly ¼ of the weight.
        const QPointF wallAtSeparation = window.ForceChart->Series(2)->Point(2);
        const QPointF floorAtSeparation = window.ForceChart->Series(2)->Point(3);
        QVERIFY(std::fabs(wallAtSeparation.y()) < 1e-8);
        QVERIFY(std::fabs(floorAtSeparation.y() - 0.25) < 1e-8);
    }

    // What the fields set, in the locale's separator: the friction bounds of rest
    // (tan θ₀ ≤ 2μ with a smooth wall, θ₀ ≤ 2·arctan μ with μ on both), the upright balance and
    // the time scale √(L/g).
    void conditionsComeFromTheFields_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("wall");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("gravity");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<double>("separationTime"); // seconds, or 0 for none

        const QLocale c = QLocale::c(), german(QLocale::German);
        // Friction enough to stop the slide at the impact; the slide itself is the model's test.
        const QString flat = QStringLiteral("Лестница легла на пол и не скользит по нему.");
        const QString slidesOn = QStringLiteral("Лестница легла на пол и скользит по нему со");
        const QString held = QStringLiteral("Трение удерживает лестницу в покое.");
        const QStringList rest{"начало", "покой"};
        // tan 30° = 0.57735: 2μ on either side of it.
        QTest::newRow("floor 0.28 slides")
            << c << "30"
            << "0"
            << "0.28"
            << "9.81" << flat << QStringList{"начало", "отрыв от стены", "удар", "покой"} << 0.0;
        QTest::newRow("floor 0.29 holds") << c << "30"
                                          << "0"
                                          << "0.29"
                                          << "9.81" << held << rest << 0.0;
        // tan 15° = 0.26795 on both.
        QTest::newRow("both 0.26 slide") << german << "30"
                                         << "0,26"
                                         << "0,26"
                                         << "9,81" << flat << QStringList{} << 0.0;
        QTest::newRow("both 0,27 hold") << german << "30"
                                        << "0,27"
                                        << "0,27"
                                        << "9,81" << held << rest << 0.0;
        QTest::newRow("upright") << c << "0"
                                 << "0"
                                 << "0"
                                 << "9.81"
                                 << QStringLiteral("Лестница стоит вертикально, в равновесии, и "
                                                   "не падает.")
                                 << rest << 0.0;
        // The moon: the fall of the earth slowed by √(9.81 / 1.62).
        QTest::newRow("moon") << german << "30"
                              << "0"
                              << "0"
                              << "1,62" << slidesOn
                              << QStringList{"начало", "отрыв от стены", "удар"}
                              << 0.459662826 * std::sqrt(9.81 / 1.62);
    }
    void conditionsComeFromTheFields()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, start);
        QFETCH(QString, wall);
        QFETCH(QString, floor);
        QFETCH(QString, gravity);
        QFETCH(QString, end);
        QFETCH(QStringList, events);
        QFETCH(double, separationTime);
        QLocale::setDefault(locale);
        FormFixture form;
        TFallWindow &window = OpenFallWindow(form);
        QCOMPARE(window.GravityEdit->Text(), FloatToStr(9.81L));
        form.Retype(form->Edit3, start);
        form.ClickSimulate();
        form.Retype(window.WallFrictionEdit, wall);
        form.Retype(window.FloorFrictionEdit, floor);
        form.Retype(window.GravityEdit, gravity);
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY2(window.EndLabel->text().startsWith(end), qPrintable(window.EndLabel->text()));
        if (!events.isEmpty())
            QCOMPARE(Column(*window.EventTable, 0), events);
        if (separationTime > 0)
            QVERIFY(std::fabs(Cell(window, 1, 1) - separationTime) < 5e-5 * separationTime);
        QCOMPARE(window.Conditions().gravity, StrToFloat(gravity));
    }

    // The fields the user changes steer the real path on the main chart too.
    void mainChartFollowsTheTimeWindow()
    {
        FormFixture form;
        TurnRealFall(form);
        TFallWindow &window = OpenFallWindow(form);
        const QPointF smooth = form->RealFall().SeparationSeries()->Point(0);
        form.Retype(window.FloorFrictionEdit, QStringLiteral("0.2"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QCOMPARE(Column(*window.EventTable, 0).value(1), QStringLiteral("отрыв от стены"));
        QCOMPARE(form->RealFall().SeparationSeries()->Count(), 1);
        const QPointF rough = form->RealFall().SeparationSeries()->Point(0);
        QVERIFY(rough != smooth);
        const long double tilt = Radians(Cell(window, 1, 2));
        QVERIFY(std::fabs(rough.y() - double(1.4L * std::cos(tilt))) < 1e-4);
        // And «Моделировать» keeps them.
        form.ClickSimulate();
        QCOMPARE(form->RealFall().SeparationSeries()->Point(0), rough);
    }

    // A refused condition leaves the last good fall everywhere it is shown, and its conditions.
    // The person's climb, typed into the window's fields: how high, in words, and the graph of
    // the floor friction needed on each step against the floor's static μ. The start-up ladder
    // (2 m, 10 steps, 30°) against a smooth wall needs tan 30°·(5 + 80·k/10)/90 with 80 kg on
    // step k; a static μ below the kinetic is the error box, the last good climb kept.
    void climbSaysHowHighOneCanClimb_data()
    {
        QTest::addColumn<QString>("kinetic");
        QTest::addColumn<QString>("holding");
        QTest::addColumn<int>("highest"); // -1: none; -2: refused
        QTest::addColumn<QString>("said");
        QTest::newRow("a step") << "0.2"
                                << "0.3" << 5 << "Можно подняться до ступеньки 5 из 10 (1 м)";
        QTest::newRow("the top") << "0.2"
                                 << "0.6" << 10
                                 << "Можно подняться до верха, ступеньки 10 из 10 (2 м)";
        QTest::newRow("none") << "0.01"
                              << "0.02" << -1 << "Подняться нельзя";
        QTest::newRow("as the kinetic") << "0.3"
                                        << "" << 5 << "Можно подняться до ступеньки 5 из 10";
        QTest::newRow("below the kinetic") << "0.3"
                                           << "0.2" << -2
                                           << "Коэффициент трения покоя о пол 0.2 не может быть "
                                              "меньше коэффициента скольжения 0.3";
    }
    void climbSaysHowHighOneCanClimb()
    {
        QFETCH(QString, kinetic);
        QFETCH(QString, holding);
        QFETCH(int, highest);
        QFETCH(QString, said);
        FallShownForm form;
        TFallWindow &window = form.Window();
        form.Retype(window.PersonMassEdit, QStringLiteral("80"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        const QString before = window.ClimbLabel->text();
        form.Retype(window.FloorFrictionEdit, kinetic);
        form.Retype(window.FloorStaticFrictionEdit, holding);
        Calculate(window);
        if (highest == -2) {
            const QStringList errors = form.TakeErrors();
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.front().startsWith(said), qPrintable(errors.front()));
            QCOMPARE(window.ClimbLabel->text(), before);
            return;
        }
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY2(window.ClimbLabel->text().startsWith(said), qPrintable(window.ClimbLabel->text()));
        const double limit = (holding.isEmpty() ? kinetic : holding).toDouble();
        const double tan30 = std::tan(M_PI / 6);
        TLineSeries &steps = *window.ClimbChart->Series(2);
        QCOMPARE(steps.Count(), 11);
        for (int k = 0; k <= 10; ++k) {
            const double needed = tan30 * (5 + 8.0 * k) / 90;
            QCOMPARE(steps.XValue(k), 0.2 * k);
            QVERIFY(std::fabs(steps.YValue(k) - needed) < 1e-15);
            QCOMPARE(k <= highest, needed <= limit);
        }
        TLineSeries &line = *window.ClimbChart->Series(1);
        QCOMPARE(line.Count(), 2);
        QCOMPARE(line.YValue(0), limit);
        QCOMPARE(line.YValue(1), limit);
    }

    void badConditionsKeepTheLastGoodFall_data()
    {
        QTest::addColumn<int>("field"); // 0 wall, 1 floor, 2 gravity
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("wall negative") << 0 << "-0.1"
                                       << "Коэффициент трения о стену не может быть отрицательным.";
        QTest::newRow("floor negative") << 1 << "-1"
                                        << "Коэффициент трения о пол не может быть отрицательным.";
        QTest::newRow("gravity 0") << 2 << "0"
                                   << "Ускорение свободного падения должно быть больше 0.";
        QTest::newRow("gravity negative") << 2 << "-9.81"
                                          << "Ускорение свободного падения должно быть больше 0.";
        QTest::newRow("not a number") << 0 << "abc"
                                      << "'abc' is not a valid floating point value.";
        QTest::newRow("empty") << 2 << ""
                               << "'' is not a valid floating point value.";
        QTest::newRow("other separator") << 1 << "0,1"
                                         << "'0,1' is not a valid floating point value.";
    }
    void badConditionsKeepTheLastGoodFall()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        FallShownForm form;
        TFallWindow &window = form.Window();
        form.Retype(window.FloorFrictionEdit, QStringLiteral("0.1"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        const Shown good = WhatIsShown(form);

        TEdit *const edits[] = {window.WallFrictionEdit, window.FloorFrictionEdit,
                                window.GravityEdit};
        form.Retype(edits[field], text);
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList{message});
        QVERIFY(WhatIsShown(form) == good);
        QCOMPARE(window.Conditions().floorFriction, 0.1L);
        // «Моделировать» runs the fall with the last good conditions, not the field's text.
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY(WhatIsShown(form) == good);
    }

    // What the chart and the fall's window show after a «Моделировать» belongs to one read-in:
    // the fall of its ladder beside the new curve, whole, partial or empty, when the read-in
    // succeeds; the last curve's when it fails, whatever fields it had taken in by then. A fall
    // the model refuses is said in a line on the chart and in the window, never in a box. Each
    // row starts from the start-up curve with the real fall on and the fall's window open.
    void everythingShownBelongsToOneReadIn_data()
    {
        QTest::addColumn<QStringList>("typed"); // field, text, field, text, …
        QTest::addColumn<QStringList>("boxes"); // on «Моделировать», as the design has them
        QTest::addColumn<int>("curvePoints"); // -1: some, fewer than the whole 61
        QTest::addColumn<QString>("length");  // of the ladder the fall is shown for
        QTest::addColumn<double>("step");     // its tracked step's distance from the foot
        QTest::addColumn<QString>("refusal"); // the start of what says why there is none

        const QString overflow = QStringLiteral("Floating point overflow.");
        const QString notFinite = QStringLiteral("Длина лестницы должна быть конечным числом");
        // x = L sin θ leaves the doubles at 64° and at the first tilt.
        QTest::newRow("overflow partway")
            << QStringList{"Edit1", "2e308", "Edit2", "1", "Edit6", "0"} << QStringList{overflow}
            << -1 << "2E308" << 0.0 << notFinite;
        QTest::newRow("overflow at the first point")
            << QStringList{"Edit1", "1e309", "Edit2", "1", "Edit6", "0"} << QStringList{overflow}
            << 0 << "1E309" << 0.0 << notFinite;
        QTest::newRow("angle step too small")
            << QStringList{"Edit1", "3", "Edit4", "1e-6"}
            << QStringList{"Слишком малый шаг изм. угла: больше 10000000 точек."} << 0 << "3" << 2.1
            << "";
        // Read-ins that fail after taking in the length: the last curve's fall stays.
        QTest::newRow("step number not whole")
            << QStringList{"Edit1", "3", "Edit6", "7.5"}
            << QStringList{"'7.5' is not a valid integer value."} << 61 << "2" << 1.4 << "";
        QTest::newRow("step count not whole")
            << QStringList{"Edit1", "3", "Edit2", "x"}
            << QStringList{"'x' is not a valid integer value."} << 61 << "2" << 1.4 << "";
        QTest::newRow("no steps") << QStringList{"Edit1", "3", "Edit2", "0"}
                                  << QStringList{"Floating point division by zero."} << 61 << "2"
                                  << 1.4 << "";
        // The curve is drawn; only the fall is refused.
        QTest::newRow("fall too slow")
            << QStringList{"Edit1", "1e300"} << QStringList{} << 61 << "1E300" << 0.7e300
            << "Длина и ускорение свободного падения дают";
        QTest::newRow("lying flat")
            << QStringList{"Edit3", "90"} << QStringList{} << 1 << "2" << 1.4
            << "Начальный наклон должен быть не меньше 0 и меньше 90 градусов";
        QTest::newRow("no length") << QStringList{"Edit1", "0"} << QStringList{} << 61 << "0" << 0.0
                                   << "Длина лестницы должна быть больше 0";
    }
    void everythingShownBelongsToOneReadIn()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, boxes);
        QFETCH(int, curvePoints);
        QFETCH(QString, length);
        QFETCH(double, step);
        QFETCH(QString, refusal);
        FallShownForm form;
        TFallWindow &window = form.Window();
        QVERIFY(form->RealFall().PathSeries()->Count() > 0);
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
            form.Retype(form->findChild<TEdit *>(typed[i]), typed[i + 1]);
        form.TakeErrors();
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), boxes);
        if (curvePoints < 0)
            QVERIFY(form->Series1->Count() > 0 && form->Series1->Count() < 61);
        else
            QCOMPARE(form->Series1->Count(), curvePoints);
        QVERIFY(form->RealFallAction->isChecked());

        // Shown as the click left it, and again after «Рассчитать» under the same conditions.
        for (int run = 0; run < 2; ++run) {
            QVERIFY2(window.FallLabel->text().startsWith(QStringLiteral("L = %1 м").arg(length)),
                     qPrintable(window.FallLabel->text()));
            const RealFallController &realFall = form->RealFall();
            if (refusal.isEmpty()) {
                QCOMPARE(window.Refusal(), QString());
                QVERIFY(window.Fall() && window.EventTable->rowCount() > 0);
                QCOMPARE(realFall.Note(), QString());
                QCOMPARE(form->Fall->Note(), QString());
                // Where the frictionless ladder leaves the wall, from the closed form.
                QCOMPARE(realFall.SeparationSeries()->Count(), 1);
                const double tilt = double(SeparationTilt(30));
                QVERIFY(std::fabs(realFall.SeparationSeries()->Point(0).y() -
                                  step * std::cos(tilt)) < 1e-8 * step);
                QCOMPARE(realFall.PathSeries()->Count(), int(window.Rows().size()));
            } else {
                QVERIFY2(window.Refusal().startsWith(refusal), qPrintable(window.Refusal()));
                QVERIFY(!window.Fall());
                QCOMPARE(window.EventTable->rowCount(), 0);
                QCOMPARE(window.TiltChart->Series(0)->Count(), 0);
                QVERIFY(window.EndLabel->text().contains(window.Refusal()));
                QCOMPARE(realFall.PathSeries()->Count(), 0);
                QCOMPARE(realFall.SeparationSeries()->Count(), 0);
                QVERIFY(realFall.Note().contains(window.Refusal()));
                QCOMPARE(form->Fall->Note(), realFall.Note());
            }
            if (run == 0) {
                Calculate(window);
                QCOMPARE(form.TakeErrors(), QStringList());
            }
        }
    }

    // Conditions the window's fields accept but under which the model cannot follow the fall:
    // they are the last good ones, and the window and the chart say why there is no fall.
    void refusedFallUnderGoodConditionsIsSaid()
    {
        FallShownForm form;
        TFallWindow &window = form.Window();
        form.Retype(window.GravityEdit, QStringLiteral("1e-250"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QCOMPARE(window.Conditions().gravity, 1e-250L);
        QVERIFY2(window.Refusal().startsWith(
                     QStringLiteral("Длина и ускорение свободного падения дают слишком")),
                 qPrintable(window.Refusal()));
        QVERIFY(!window.Fall());
        QVERIFY(form->Fall->Note().contains(window.Refusal()));
        QCOMPARE(form->RealFall().PathSeries()->Count(), 0);
        // «Моделировать» runs under them again, and says so again, without a box.
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), QStringList());
        QVERIFY(form->Fall->Note().contains(window.Refusal()));

        form.Retype(window.GravityEdit, QStringLiteral("9.81"));
        Calculate(window);
        QCOMPARE(form.TakeErrors(), QStringList());
        QCOMPARE(window.Refusal(), QString());
        QVERIFY(window.Fall());
        QCOMPARE(form->Fall->Note(), QString());
        QCOMPARE(form->RealFall().SeparationSeries()->Count(), 1);
    }

    // Turned on for a ladder it refuses, the real fall says so on the chart, and off again
    // takes the line away; neither brings up a box.
    void refusalIsALineOnTheChart()
    {
        FormFixture form;
        // "1e" on the way is no number.
        form.Retype(form->Edit1, QStringLiteral("1e300"));
        form.TakeErrors();
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 61);
        QCOMPARE(form.TakeErrors(), QStringList());
        TurnRealFall(form);
        QCOMPARE(form.TakeErrors(), QStringList());
        const QString note = form->Fall->Note();
        QVERIFY(note.contains(QStringLiteral("Длина и ускорение свободного падения дают")));
        // The line's words are on the chart's picture.
        form->Chart1->Refresh();
        const QImage with = ChartInspector(*form->Chart1).View()->viewport()->grab().toImage();
        TurnRealFall(form);
        QCOMPARE(form->Fall->Note(), QString());
        form->Chart1->Refresh();
        const QImage without = ChartInspector(*form->Chart1).View()->viewport()->grab().toImage();
        QVERIFY(with != without);
        form.ClickSimulate();
        QCOMPARE(form->Fall->Note(), QString());
        QCOMPARE(form.TakeErrors(), QStringList());
    }

    // The samples' spacing follows √(L/g): a ladder of 2000 km falls for half an hour, one of a
    // micrometre for a millisecond, and both leave the wall at the tilt of the closed form.
    void laddersOfAnySizeFall_data()
    {
        QTest::addColumn<QString>("length");
        QTest::newRow("2000 km") << "2000000";
        QTest::newRow("1 µm") << "0.000001";
    }
    void laddersOfAnySizeFall()
    {
        QFETCH(QString, length);
        FormFixture form;
        form.Retype(form->Edit1, length);
        form.ClickSimulate();
        TFallWindow &window = OpenFallWindow(form);
        QCOMPARE(form.TakeErrors(), QStringList());
        const int samples = window.TiltChart->Series(0)->Count();
        QVERIFY2(samples >= 100 && samples <= 100'000, qPrintable(QString::number(samples)));
        QVERIFY(std::fabs(Cell(window, 1, 2) - 54.7356103) < 5e-3);
    }
};

LADDER_TEST_MAIN(TestFallWindow)
#include "tst_fallwindow.moc"
