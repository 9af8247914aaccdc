// The chart under the mouse: zooming, panning, the readout of the nearest point and the menu.
#include "ChartFixture.h"
#include "ChartUser.h"
#include "FormFixture.h"
#include "TickCheck.h"
#include "core/NumberText.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/PointReduction.h"

#include <QCategoryAxis>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QWheelEvent>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <random>
#include <tuple>

namespace {

struct Ranges
{
    double minX, maxX, minY, maxY;
    bool operator==(const Ranges &) const = default;
};

Ranges RangesOf(const TChart &chart)
{
    const PlotBounds bounds = ChartInspector(chart).Bounds();
    return {bounds.minX, bounds.maxX, bounds.minY, bounds.maxY};
}

char *toString(const Ranges &r)
{
    return qstrdup(
        QByteArray::number(r.minX, 'g', 17) + ".." + QByteArray::number(r.maxX, 'g', 17) + " x " +
        QByteArray::number(r.minY, 'g', 17) + ".." + QByteArray::number(r.maxY, 'g', 17));
}

// The value at a point of the view, and the point of the view a value lands on, as the chart
// stands now.
QPointF ValueAt(const TChart &chart, QPointF at)
{
    const QRectF plot = ChartInspector(chart).PlotInView();
    const Ranges r = RangesOf(chart);
    return {r.minX + (at.x() - plot.left()) / plot.width() * (r.maxX - r.minX),
            r.maxY - (at.y() - plot.top()) / plot.height() * (r.maxY - r.minY)};
}

QPointF PositionOf(const TChart &chart, QPointF value)
{
    const QRectF plot = ChartInspector(chart).PlotInView();
    const Ranges r = RangesOf(chart);
    // In extended precision, where the span of any two doubles fits.
    using Long = long double;
    return {
        double(plot.left() + (Long(value.x()) - r.minX) / (Long(r.maxX) - r.minX) * plot.width()),
        double(plot.top() + (Long(r.maxY) - value.y()) / (Long(r.maxY) - r.minY) * plot.height())};
}

// The whole pixel nearest to where a value lands that still lies within the plot.
QPoint PixelOf(const TChart &chart, QPointF value)
{
    const QRectF plot = ChartInspector(chart).PlotInView();
    const QPointF at = PositionOf(chart, value);
    return {std::clamp(qRound(at.x()), int(std::ceil(plot.left())), int(std::floor(plot.right()))),
            std::clamp(qRound(at.y()), int(std::ceil(plot.top())), int(std::floor(plot.bottom())))};
}

// A point of the plot given as fractions of it.
QPoint InPlot(const TChart &chart, QPointF fraction)
{
    const QRectF plot = ChartInspector(chart).PlotInView();
    return QPointF(plot.left() + fraction.x() * plot.width(),
                   plot.top() + fraction.y() * plot.height())
        .toPoint();
}

void Drag(QWidget *viewport, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, button, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, button, {}, to);
}

// QTest moves a mouse without buttons through the platform's cursor, which sends nothing where it
// is already: it goes by a corner of the view first.
void Hover(QWidget *viewport, QPoint at)
{
    QTest::mouseMove(viewport, QPoint(0, 0));
    QTest::mouseMove(viewport, at);
}

// What the window system sends when the mouse leaves the chart. Offscreen, QTest's moves do not
// always get there: a window shown under the cursor is entered without a move.
void LeaveChart(TChart &chart)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
}

void Wheel(QWidget *viewport, QPoint at, int delta)
{
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void Leave(QWidget *viewport)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(viewport, &event);
}

// What the chart draws on an axis: its labels.
QStringList ShownLabels(const ChartInspector &inspect, Qt::Orientation orientation)
{
    return inspect.DrawnLabelTexts(orientation);
}

// Qt Charts cuts a label short where it is wider than the space between two ticks, or than its
// share of the axis: it then draws "..." in its place or at its end.
bool LabelsHaveRoom(const TChart &chart)
{
    const ChartInspector inspect(chart);
    for (const QString &text : inspect.DrawnTexts()) {
        if (text.endsWith(QStringLiteral("...")) || text.endsWith(u'…')) {
            qWarning("cut short: %s", qPrintable(text));
            return false;
        }
    }
    const PlotBounds bounds = inspect.Bounds();
    const std::vector<AxisTick> &ticks = inspect.TicksX();
    if (ticks.size() < 2)
        return true;
    const QFontMetricsF metrics(inspect.AxisX()->labelsFont());
    const double room = double(inspect.PlotInView().width() *
                               ((long double)ticks[1].value - ticks[0].value) / bounds.SpanX());
    return std::all_of(ticks.begin(), ticks.end(), [&](const AxisTick &tick) {
        return metrics.horizontalAdvance(tick.label) < room;
    });
}

// The window's part on the screen as the last paints left it, without a fresh repaint.
QImage OnScreen(QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QMenu *OpenMenu(TChart &chart)
{
    QTest::mouseClick(ChartInspector(chart).View()->viewport(), Qt::RightButton, {},
                      InPlot(chart, {0.5, 0.5}));
    return ChartInspector(chart).ContextMenu();
}

void Choose(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

QList<QPointF> Noise(int count)
{
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> noise(-1, 1);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append({i / double(count - 1), noise(random)});
    return points;
}

bool RoundTicks(const TChart &chart, Qt::Orientation orientation)
{
    const ChartInspector inspect(chart);
    const PlotBounds bounds = inspect.Bounds();
    const QString problem = orientation == Qt::Horizontal
                                ? TickProblem(inspect.TicksX(), bounds.minX, bounds.maxX)
                                : TickProblem(inspect.TicksY(), bounds.minY, bounds.maxY);
    if (!problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    return problem.isEmpty();
}

// What Qt Charts draws is the reduction of all the points for the plot as it stands.
bool ReducedForTheView(TChart &chart)
{
    const PlotMapping mapping = ChartInspector(chart).Mapping();
    return ChartInspector(chart).DrawnSeries(0)->points() ==
           InPlotUnits(ReduceToPixels(chart.Series(0)->Points(), mapping), mapping);
}

QStringList Lines(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

double ParsedDouble(QString text, QChar separator)
{
    text.replace(separator, u'.');
    const QByteArray latin = text.toLatin1();
    double value = std::nan("");
    const auto [end, error] = std::from_chars(latin.begin(), latin.end(), value);
    if (error != std::errc() || end != latin.end())
        return std::nan("");
    return value;
}

} // namespace

class TestChartInteraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { originalLocale_ = QLocale(); }
    void cleanup() { QLocale::setDefault(originalLocale_); }

    // A drag to the bottom right zooms into its rectangle, with the line at full detail there.
    void dragZoomsIntoTheRectangle_data()
    {
        QTest::addColumn<QRectF>("rectangle"); // as fractions of the plot
        QTest::newRow("quarter") << QRectF(0.25, 0.1, 0.25, 0.3);
        QTest::newRow("narrow and tall") << QRectF(0.6, 0.05, 0.04, 0.9);
        QTest::newRow("small") << QRectF(0.1, 0.7, 0.03, 0.03);
    }
    void dragZoomsIntoTheRectangle()
    {
        QFETCH(QRectF, rectangle);
        ChartFixture chart(Noise(100'000));
        const QPoint from = InPlot(*chart, rectangle.topLeft());
        const QPoint to = InPlot(*chart, rectangle.bottomRight());
        const QPointF topLeft = ValueAt(*chart, from);
        const QPointF bottomRight = ValueAt(*chart, to);
        const QRectF plot = ChartInspector(*chart).PlotInView();
        const Ranges before = RangesOf(*chart);
        const double pixelX = (before.maxX - before.minX) / plot.width();
        const double pixelY = (before.maxY - before.minY) / plot.height();

        QTest::mousePress(chart.Viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chart.Viewport(), to);
        const auto *band = chart.Viewport()->findChild<QRubberBand *>();
        QVERIFY(band && band->isVisible());
        QCOMPARE(band->geometry(), QRect(from, to).normalized().adjusted(0, 0, -1, -1));
        QTest::mouseRelease(chart.Viewport(), Qt::LeftButton, {}, to);
        QVERIFY(!band->isVisible());

        const Ranges after = RangesOf(*chart);
        QVERIFY(std::fabs(after.minX - topLeft.x()) <= pixelX);
        QVERIFY(std::fabs(after.maxX - bottomRight.x()) <= pixelX);
        QVERIFY(std::fabs(after.minY - bottomRight.y()) <= pixelY);
        QVERIFY(std::fabs(after.maxY - topLeft.y()) <= pixelY);
        QVERIFY(RoundTicks(*chart, Qt::Horizontal));
        QVERIFY(RoundTicks(*chart, Qt::Vertical));

        Settle();
        QVERIFY(ReducedForTheView(*chart));
        // Every column of the zoomed plot gets points of its own, all from the stored line and,
        // but for the one beyond either side, within the plot's columns.
        const PlotMapping mapping = ChartInspector(*chart).Mapping();
        // What the chart hands Qt Charts, as ReducedForTheView found, in the data's values.
        const QList<QPointF> drawn = ReduceToPixels(chart.Series().Points(), mapping);
        const auto column = [&](double x) {
            return int(std::floor((x - mapping.minX) * mapping.plot.width() /
                                      (mapping.maxX - mapping.minX) +
                                  mapping.plot.left()));
        };
        const int firstColumn = int(std::floor(mapping.plot.left()));
        const int lastColumn = int(std::floor(mapping.plot.right()));
        QVector<int> perColumn(lastColumn - firstColumn + 1);
        const QList<QPointF> stored = Noise(100'000);
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const auto found =
                std::lower_bound(stored.begin(), stored.end(), drawn[i],
                                 [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
            QVERIFY(found != stored.end() && *found == drawn[i]);
            const int at = column(drawn[i].x());
            if (i > 0 && i + 1 < drawn.size())
                QVERIFY(at >= firstColumn - 1 && at <= lastColumn + 1);
            if (at >= firstColumn && at <= lastColumn)
                ++perColumn[at - firstColumn];
        }
        QVERIFY(drawn.front().x() < after.minX && drawn.back().x() > after.maxX);
        QVERIFY(!perColumn.contains(0));
    }

    // Each way back to the ranges of the data.
    void rangesReturnToTheData_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("drag to the top left") << "drag to the top left";
        QTest::newRow("drag upwards") << "drag upwards";
        QTest::newRow("drag to the left") << "drag to the left";
        QTest::newRow("menu") << "menu";
        QTest::newRow("Simulate") << "Simulate";
    }
    void rangesReturnToTheData()
    {
        QFETCH(QString, gesture);
        FormFixture form;
        TChart &chart = *form->Chart1;
        form.ClickSimulate();
        const Ranges automatic = RangesOf(chart);
        QWidget *viewport = ChartInspector(chart).View()->viewport();
        Drag(viewport, Qt::LeftButton, InPlot(chart, {0.3, 0.3}), InPlot(chart, {0.6, 0.5}));
        QVERIFY(RangesOf(chart) != automatic);

        const QPoint start = InPlot(chart, {0.5, 0.5});
        if (gesture == QLatin1String("drag to the top left"))
            Drag(viewport, Qt::LeftButton, start, InPlot(chart, {0.2, 0.2}));
        else if (gesture == QLatin1String("drag upwards"))
            Drag(viewport, Qt::LeftButton, start, InPlot(chart, {0.7, 0.3}));
        else if (gesture == QLatin1String("drag to the left"))
            Drag(viewport, Qt::LeftButton, start, InPlot(chart, {0.3, 0.7}));
        else if (gesture == QLatin1String("menu"))
            Choose(OpenMenu(chart), QStringLiteral("Сбросить масштаб"));
        else
            form.ClickSimulate();
        QCOMPARE(RangesOf(chart), automatic);
        QVERIFY(RoundTicks(chart, Qt::Horizontal));
        Settle();
        QVERIFY(ReducedForTheView(chart));
        QCOMPARE(form->Series1->Count(), 61);
        QVERIFY(form.errors.isEmpty());
    }

    void emptyChartReturnsToItsFirstRanges()
    {
        ChartFixture chart({});
        Wheel(chart.Viewport(), InPlot(*chart, {0.3, 0.3}), 360);
        QVERIFY(RangesOf(*chart) != (Ranges{0, 1, 0, 1}));
        Drag(chart.Viewport(), Qt::LeftButton, InPlot(*chart, {0.5, 0.5}),
             InPlot(*chart, {0.1, 0.1}));
        QCOMPARE(RangesOf(*chart), (Ranges{0, 1, 0, 1}));
    }

    // Too short a drag, or too thin a rectangle, is a click: nothing changes, no menu opens.
    void shortDragsChangeNothing_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("click") << QPoint(0, 0);
        QTest::newRow("3 pixels across") << QPoint(3, 3);
        QTest::newRow("3 pixels back") << QPoint(-3, -2);
        QTest::newRow("thin rectangle") << QPoint(60, 2);
    }
    void shortDragsChangeNothing()
    {
        QFETCH(QPoint, offset);
        ChartFixture chart(Noise(1000));
        Wheel(chart.Viewport(), InPlot(*chart, {0.5, 0.5}), 120);
        const Ranges before = RangesOf(*chart);
        const QPoint from = InPlot(*chart, {0.5, 0.5});
        Drag(chart.Viewport(), Qt::LeftButton, from, from + offset);
        QCOMPARE(RangesOf(*chart), before);
        QVERIFY(!ChartInspector(*chart).ContextMenu());
    }

    // The data under the cursor at the press stays under it.
    void rightDragPans_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("right and up") << QPoint(60, -40);
        QTest::newRow("left and down") << QPoint(-100, 25);
        QTest::newRow("down") << QPoint(0, 80);
        QTest::newRow("past the plot") << QPoint(400, 0);
    }
    void rightDragPans()
    {
        QFETCH(QPoint, offset);
        ChartFixture chart(Noise(100'000));
        const QPoint from = InPlot(*chart, {0.4, 0.4});
        const QPointF grabbed = ValueAt(*chart, from);
        const Ranges before = RangesOf(*chart);
        Drag(chart.Viewport(), Qt::RightButton, from, from + offset);

        const QPointF under = ValueAt(*chart, from + offset);
        const Ranges after = RangesOf(*chart);
        const double spanX = before.maxX - before.minX;
        const double spanY = before.maxY - before.minY;
        QVERIFY(std::fabs(under.x() - grabbed.x()) < 1e-9 * spanX);
        QVERIFY(std::fabs(under.y() - grabbed.y()) < 1e-9 * spanY);
        QVERIFY(std::fabs((after.maxX - after.minX) - spanX) < 1e-9 * spanX);
        QVERIFY(std::fabs((after.maxY - after.minY) - spanY) < 1e-9 * spanY);
        QVERIFY(RoundTicks(*chart, Qt::Horizontal));
        QVERIFY(RoundTicks(*chart, Qt::Vertical));
        QVERIFY(!ChartInspector(*chart).ContextMenu());
        Settle();
        QVERIFY(ReducedForTheView(*chart));
    }

    // The value under the cursor stays put; each notch scales the spans by 1.25.
    void wheelZoomsAroundTheCursor_data()
    {
        QTest::addColumn<QPointF>("at"); // in the plot, as fractions of it
        QTest::addColumn<int>("delta");
        QTest::newRow("in") << QPointF(0.3, 0.6) << 120;
        QTest::newRow("out") << QPointF(0.8, 0.2) << -120;
        QTest::newRow("three notches in") << QPointF(0.5, 0.5) << 360;
        QTest::newRow("two notches out") << QPointF(0.1, 0.9) << -240;
        QTest::newRow("half a notch in") << QPointF(0.7, 0.7) << 60;
    }
    void wheelZoomsAroundTheCursor()
    {
        QFETCH(QPointF, at);
        QFETCH(int, delta);
        ChartFixture chart(Noise(100'000));
        const QPoint cursor = InPlot(*chart, at);
        const QPointF value = ValueAt(*chart, cursor);
        const Ranges before = RangesOf(*chart);
        Wheel(chart.Viewport(), cursor, delta);

        const Ranges after = RangesOf(*chart);
        const double factor = std::pow(1.25, delta / 120.0);
        const double spanX = before.maxX - before.minX;
        const double spanY = before.maxY - before.minY;
        QVERIFY(std::fabs(ValueAt(*chart, cursor).x() - value.x()) < 1e-9 * spanX);
        QVERIFY(std::fabs(ValueAt(*chart, cursor).y() - value.y()) < 1e-9 * spanY);
        QVERIFY(std::fabs((after.maxX - after.minX) * factor - spanX) < 1e-9 * spanX);
        QVERIFY(std::fabs((after.maxY - after.minY) * factor - spanY) < 1e-9 * spanY);
        QVERIFY(RoundTicks(*chart, Qt::Horizontal));
        QVERIFY(RoundTicks(*chart, Qt::Vertical));
        Settle();
        QVERIFY(ReducedForTheView(*chart));
    }

    // Zooming in stops before the ticks would fall on one value, zooming out before overflow.
    void wheelStopsAtTheLimits_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("in") << 120 << Noise(1000) << QPointF(0.3, 0.3);
        QTest::newRow("out") << -120 << Noise(1000) << QPointF(0.3, 0.3);
        QTest::newRow("in, between the largest values")
            << 120 << QList<QPointF>{{-DBL_MAX, -1.7e308}, {0, 0}, {DBL_MAX, 1.7e308}}
            << QPointF(0.5, 0.5);
    }
    void wheelStopsAtTheLimits()
    {
        QFETCH(int, delta);
        QFETCH(QList<QPointF>, points);
        QFETCH(QPointF, at);
        ChartFixture chart(points);
        const QPoint cursor = InPlot(*chart, at);
        // Far in big turns, then closer in smaller ones.
        for (const int notches : {100, 10, 1}) {
            for (Ranges last{}; RangesOf(*chart) != last;) {
                last = RangesOf(*chart);
                Wheel(chart.Viewport(), cursor, notches * delta);
            }
        }
        const Ranges limit = RangesOf(*chart);
        Wheel(chart.Viewport(), cursor, delta);
        QCOMPARE(RangesOf(*chart), limit);
        const PlotBounds bounds = ChartInspector(*chart).Bounds();
        QVERIFY(std::isfinite(bounds.maxX - bounds.minX) && bounds.maxX > bounds.minX);
        QVERIFY(std::isfinite(bounds.maxY - bounds.minY) && bounds.maxY > bounds.minY);
        QVERIFY(RoundTicks(*chart, Qt::Horizontal));
        QVERIFY(RoundTicks(*chart, Qt::Vertical));
        Settle();
        QVERIFY(ReducedForTheView(*chart));
        for (const QPointF &drawn : ChartInspector(*chart).DrawnSeries(0)->points())
            QVERIFY(std::isfinite(drawn.x()) && std::isfinite(drawn.y()));
        Wheel(chart.Viewport(), cursor, -delta);
        QVERIFY(RangesOf(*chart) != limit);
        // Qt Charts still lays out and paints the axes.
        QVERIFY(!chart->grab().isNull());
    }

    void wheelOutsideThePlotChangesNothing()
    {
        ChartFixture chart(Noise(1000));
        const Ranges before = RangesOf(*chart);
        const QRectF plot = ChartInspector(*chart).PlotInView();
        Wheel(chart.Viewport(), QPoint(2, int(plot.center().y())), 120);
        QCOMPARE(RangesOf(*chart), before);
    }

    // The readout marks the stored point nearest to the cursor in pixels among those on the plot.
    void readoutFindsTheNearestPoint_data()
    {
        QTest::addColumn<QString>("curve");
        QTest::addColumn<QPointF>("at");  // in the plot, as fractions of it
        QTest::addColumn<bool>("zoomed"); // ten notches on a point of the curve
        for (const char *curve : {"noise", "arc", "columns"}) {
            for (const QPointF at : {QPointF(0.5, 0.5), QPointF(0.01, 0.02), QPointF(0.99, 0.97),
                                     QPointF(0.33, 0.9), QPointF(0.71, 0.05)}) {
                QTest::addRow("%s at %g, %g", curve, at.x(), at.y()) << curve << at << false;
                QTest::addRow("%s zoomed, at %g, %g", curve, at.x(), at.y()) << curve << at << true;
            }
        }
        QTest::newRow("arc, zoomed off it") << "arc off" << QPointF(0.5, 0.5) << true;
    }
    void readoutFindsTheNearestPoint()
    {
        QFETCH(QString, curve);
        QFETCH(QPointF, at);
        QFETCH(bool, zoomed);
        // Many points to a pixel column, and many columns of points of one x.
        QList<QPointF> points;
        if (curve == QLatin1String("noise")) {
            points = Noise(20'000);
        } else if (curve.startsWith(QLatin1String("arc"))) {
            for (int i = 0; i < 200'000; ++i)
                points.append({std::sin(i * 1.5707 / 200'000), std::cos(i * 1.5707 / 200'000)});
        } else {
            const QList<QPointF> noise = Noise(20'000);
            for (int i = 0; i < noise.size(); ++i)
                points.append({double(i / 400), noise[i].y()});
        }
        ChartFixture chart(points);
        if (zoomed) {
            const QPoint on = curve == QLatin1String("arc off")
                                  ? InPlot(*chart, {0.2, 0.8})
                                  : PositionOf(*chart, points[points.size() / 3]).toPoint();
            Wheel(chart.Viewport(), on, 1200);
        }
        Settle();
        const QPoint cursor = InPlot(*chart, at);
        Hover(chart.Viewport(), cursor);

        const QRectF plot = ChartInspector(*chart).PlotInView();
        double best = INFINITY;
        for (const QPointF &point : chart.Series().Points()) {
            const QPointF position = PositionOf(*chart, point);
            if (plot.adjusted(0, -0.5, 0, 0.5).contains(position))
                best = std::min(best, QLineF(position, cursor).length());
        }
        // Where no point shows, none is marked.
        if (std::isinf(best)) {
            QCOMPARE(ChartInspector(*chart).ReadoutIndex(), -1);
            return;
        }
        QVERIFY(ChartInspector(*chart).ReadoutIndex() >= 0);
        const QPointF found =
            PositionOf(*chart, chart.Series().Point(ChartInspector(*chart).ReadoutIndex()));
        QVERIFY(plot.adjusted(0, -0.5, 0, 0.5).contains(found));
        QVERIFY(std::fabs(QLineF(found, cursor).length() - best) < 1e-6);
    }

    void readoutOfTheFirstPoint()
    {
        SimulatedForm form;
        TChart &chart = form.Chart();
        QWidget *viewport = form.Viewport();
        const QImage plain = viewport->grab().toImage();
        const QPointF first = form->Series1->Point(0);
        Hover(viewport, PixelOf(chart, first));

        QCOMPARE(ChartInspector(chart).ReadoutIndex(), 0);
        QCOMPARE(chart.Readout().lines, (QStringList{QStringLiteral("x = 0.300000030000003"),
                                                     QStringLiteral("y = 1.21243552488369"),
                                                     QStringLiteral("наклон = 30°")}));
        QCOMPARE(chart.Readout().lines.mid(0, 2),
                 (QStringList{QStringLiteral("x = ") + FloatToStr(first.x()),
                              QStringLiteral("y = ") + FloatToStr(first.y())}));
        // The ladder at 30 degrees runs from its foot at (2 sin 30°, 0) to its top at
        // (0, 2 cos 30°); where it crosses y = 0.9 it is drawn in the readout's colour.
        const QImage shown = viewport->grab().toImage();
        QVERIFY(shown != plain);
        const QPoint onLadder = PositionOf(chart, {1 - 0.9 / std::sqrt(3.0), 0.9}).toPoint();
        bool drawn = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                drawn = drawn || shown.pixelColor(onLadder + QPoint(dx, dy)) == QColor(0, 0, 128);
        QVERIFY(drawn);
        QVERIFY(form.errors.isEmpty());
    }

    // What takes the readout away, and the plot looks as before it.
    void readoutDisappears_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the mouse leaves") << "leave";
        QTest::newRow("the mouse leaves the plot") << "outside";
        QTest::newRow("a drag starts") << "press";
        QTest::newRow("the data change") << "Simulate";
    }
    void readoutDisappears()
    {
        QFETCH(QString, how);
        SimulatedForm form;
        TChart &chart = form.Chart();
        QWidget *viewport = form.Viewport();
        const QImage plain = viewport->grab().toImage();
        const QPoint at = PixelOf(chart, form->Series1->Point(10));
        Hover(viewport, at);
        QCOMPARE(ChartInspector(chart).ReadoutIndex(), 10);

        if (how == QLatin1String("leave")) {
            Leave(viewport);
        } else if (how == QLatin1String("outside")) {
            QTest::mouseMove(viewport, QPoint(2, at.y()));
        } else if (how == QLatin1String("press")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QCOMPARE(ChartInspector(chart).ReadoutIndex(), -1);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            return;
        } else {
            form.ClickSimulate();
            Settle();
        }
        QCOMPARE(ChartInspector(chart).ReadoutIndex(), -1);
        QVERIFY(chart.Readout().lines.isEmpty());
        QCOMPARE(viewport->grab().toImage(), plain);
    }

    // The tilt read back from the point, for each shape of ladder, with the locale's separator.
    void readoutTellsTheTilt_data()
    {
        QTest::addColumn<QStringList>("fields"); // length, count, start angle, step number
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("tilt");
        const QLocale c = QLocale::c();
        const QLocale german(QLocale::German);
        QTest::newRow("stored") << QStringList{"2", "10", "30", "7"} << c << "наклон = 30°";
        QTest::newRow("stored, comma")
            << QStringList{"2", "10", "30", "7"} << german << "наклон = 30°";
        QTest::newRow("fractional start")
            << QStringList{"2", "10", "30.5", "7"} << c << "наклон = 30.5°";
        QTest::newRow("fractional start, comma")
            << QStringList{"2", "10", "30,5", "7"} << german << "наклон = 30,5°";
        QTest::newRow("step at the foot")
            << QStringList{"2", "10", "30", "0"} << c << "наклон = 30°";
        QTest::newRow("step at the top")
            << QStringList{"2", "10", "45", "10"} << c << "наклон = 45°";
        QTest::newRow("long ladder")
            << QStringList{"1000", "3", "12.25", "1"} << c << "наклон = 12.25°";
        QTest::newRow("no ladder") << QStringList{"0", "10", "30", "7"} << c << QString();
    }
    void readoutTellsTheTilt()
    {
        QFETCH(QStringList, fields);
        QFETCH(QLocale, locale);
        QFETCH(QString, tilt);
        QLocale::setDefault(locale);
        FormFixture form;
        form.Retype(form->Edit1, fields[0]);
        form.Retype(form->Edit2, fields[1]);
        form.Retype(form->Edit3, fields[2]);
        form.Retype(form->Edit6, fields[3]);
        form.ClickSimulate();
        Settle();
        QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join(u'\n')));
        TChart &chart = *form->Chart1;
        const QPointF first = form->Series1->Point(0);
        Hover(ChartInspector(chart).View()->viewport(), PixelOf(chart, first));

        QCOMPARE(ChartInspector(chart).ReadoutIndex(), 0);
        QStringList expected{QStringLiteral("x = ") + FloatToStr(first.x()),
                             QStringLiteral("y = ") + FloatToStr(first.y())};
        if (!tilt.isEmpty())
            expected << tilt;
        QCOMPARE(chart.Readout().lines, expected);
        QCOMPARE(chart.Readout().lines[0].contains(u','), locale.decimalPoint() == u',');
    }

    // A read-in that fails leaves the curve, and the readout keeps that curve's ladder.
    void readoutKeepsTheLadderOfTheCurveShown()
    {
        SimulatedForm form;
        form.Retype(form->Edit1, QStringLiteral("3"));
        form.Retype(form->Edit6, QStringLiteral("a"));
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), (QStringList{"'a' is not a valid integer value.",
                                                 "'a' is not a valid integer value."}));
        QCOMPARE(form->LadderLength, 3.0L);
        QCOMPARE(form->Series1->Count(), 61);

        TChart &chart = *form->Chart1;
        Hover(ChartInspector(chart).View()->viewport(), PixelOf(chart, form->Series1->Point(0)));
        QCOMPARE(chart.Readout().lines.back(), QStringLiteral("наклон = 30°"));
    }

    // Data of every scale through the window: the lengths typed one after another, each followed
    // by a click. The labels were worked out apart from the program, in exact rational arithmetic
    // and written by the fields' rule: Heckbert's ticks over the data's range for ten wanted on
    // the left axis, and for five to seven on the bottom one, where the finer steps of ten wanted
    // would leave the labels no room.
    void axesMatchTheDataOfAnyScale_data()
    {
        QTest::addColumn<QStringList>("lengths");
        QTest::addColumn<QStringList>("labelsX");
        QTest::addColumn<QStringList>("labelsY");
        QTest::newRow("2, then 1e-12")
            << QStringList{"2", "1e-12"} << QStringList{"2E-13", "2.5E-13"}
            << QStringList{"0", "1E-13", "2E-13", "3E-13", "4E-13", "5E-13", "6E-13"};
        QTest::newRow("1e-10, then 1e-50")
            << QStringList{"1e-10", "1e-50"} << QStringList{"2E-51", "2.5E-51"}
            << QStringList{"0", "1E-51", "2E-51", "3E-51", "4E-51", "5E-51", "6E-51"};
        QTest::newRow("1e-300") << QStringList{"1e-300"} << QStringList{"2E-301", "2.5E-301"}
                                << QStringList{"0",      "1E-301", "2E-301", "3E-301",
                                               "4E-301", "5E-301", "6E-301"};
        QTest::newRow("1e-305") << QStringList{"1e-305"} << QStringList{"2E-306", "2.5E-306"}
                                << QStringList{"0",      "1E-306", "2E-306", "3E-306",
                                               "4E-306", "5E-306", "6E-306"};
        QTest::newRow("1e300") << QStringList{"1e300"} << QStringList{"2E299", "2.5E299"}
                               << QStringList{"0",     "1E299", "2E299", "3E299",
                                              "4E299", "5E299", "6E299"};
    }
    void axesMatchTheDataOfAnyScale()
    {
        QFETCH(QStringList, lengths);
        QFETCH(QStringList, labelsX);
        QFETCH(QStringList, labelsY);
        FormFixture form;
        for (const QString &length : lengths) {
            form.Retype(form->Edit1, length);
            // Typed a key at a time, "1e" and "1e-" are no numbers yet.
            form.TakeErrors();
            form.ClickSimulate();
            Settle();
            QCOMPARE(form.TakeErrors(), QStringList());
        }
        TLineSeries &series = *form->Series1;
        QCOMPARE(series.Count(), 61);
        TChart &chart = *form->Chart1;
        const ChartInspector inspect(chart);
        const PlotBounds bounds = inspect.Bounds();
        QCOMPARE(bounds,
                 (PlotBounds{series.XValue(0), series.XValue(60), series.MinY(), series.MaxY()}));
        QCOMPARE(TickLabels(inspect.TicksX()), labelsX);
        QCOMPARE(TickLabels(inspect.TicksY()), labelsY);
        QCOMPARE(ShownLabels(inspect, Qt::Horizontal), labelsX);
        QCOMPARE(ShownLabels(inspect, Qt::Vertical), labelsY);
        QVERIFY(LabelsHaveRoom(chart));
        // The curve runs from corner to corner of the plot, where the axes put its ends.
        QVERIFY(ReducedForTheView(chart));
        QCOMPARE(PositionOf(chart, series.Point(0)), inspect.PlotInView().topLeft());
        QCOMPARE(PositionOf(chart, series.Point(60)), inspect.PlotInView().bottomRight());
    }

    // Data the window cannot make: denormals, and spans that overflow a double.
    void axesMatchDataBeyondTheWindow_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QStringList>("labelsX");
        QTest::addColumn<QStringList>("labelsY");
        const double tiny = std::numeric_limits<double>::denorm_min();
        QTest::newRow("denormal") << QList<QPointF>{{1e-310, 3 * tiny}, {3e-310, 40 * tiny}}
                                  << QStringList{"1E-310", "1.5E-310", "2E-310", "2.5E-310",
                                                 "3E-310"}
                                  << QStringList{"2E-323",   "4E-323",   "6E-323",   "8E-323",
                                                 "1E-322",   "1.2E-322", "1.4E-322", "1.6E-322",
                                                 "1.8E-322", "2E-322"};
        QTest::newRow("huge") << QList<QPointF>{{1e307, 1e300}, {1.7e308, 1.5e308}}
                              << QStringList{"5E307", "1E308", "1.5E308"}
                              << QStringList{"2E307", "4E307",   "6E307",  "8E307",
                                             "1E308", "1.2E308", "1.4E308"};
        QTest::newRow("mixed sign near the largest")
            << QList<QPointF>{{-DBL_MAX, 1.7e308}, {0, -1.7e308}, {DBL_MAX, 1e308}}
            << QStringList{"-1E308", "0", "1E308"}
            << QStringList{"-1.5E308", "-1E308", "-5E307", "0", "5E307", "1E308", "1.5E308"};
    }
    void axesMatchDataBeyondTheWindow()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QStringList, labelsX);
        QFETCH(QStringList, labelsY);
        ChartFixture chart(points);
        const ChartInspector inspect(*chart);
        const PlotBounds bounds = inspect.Bounds();
        const auto [low, high] =
            std::minmax_element(points.begin(), points.end(),
                                [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        QCOMPARE(bounds, (PlotBounds{points.front().x(), points.back().x(), low->y(), high->y()}));
        QCOMPARE(TickLabels(inspect.TicksX()), labelsX);
        QCOMPARE(TickLabels(inspect.TicksY()), labelsY);
        QVERIFY(LabelsHaveRoom(*chart));
        QVERIFY(ReducedForTheView(*chart));
        QCOMPARE(PositionOf(*chart, points.front()).x(), inspect.PlotInView().left());
        QCOMPARE(PositionOf(*chart, points.back()).x(), inspect.PlotInView().right());
        QCOMPARE(PositionOf(*chart, *low).y(), inspect.PlotInView().bottom());
        QCOMPARE(PositionOf(*chart, *high).y(), inspect.PlotInView().top());
    }

    // The axes write their numbers as the fields do, with the locale's separator, and as many
    // digits as neighbouring ticks need to differ, however deep the zoom.
    void labelsFollowTheLocaleAndTheZoom_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("notches");
        // Whether the labels are written with an exponent, as the fields write such values.
        QTest::addColumn<bool>("exponent");
        // Whether they read their ticks less an offset at the axis' end.
        QTest::addColumn<bool>("offset");
        QTest::newRow("comma") << QStringLiteral("ru_RU") << QStringLiteral("2") << 0 << false
                               << false;
        QTest::newRow("40 notches in")
            << QStringLiteral("C") << QStringLiteral("2") << 40 << false << false;
        QTest::newRow("80 notches in")
            << QStringLiteral("C") << QStringLiteral("2") << 80 << true << true;
        QTest::newRow("80 notches in, comma")
            << QStringLiteral("ru_RU") << QStringLiteral("2") << 80 << true << true;
        QTest::newRow("120 notches in")
            << QStringLiteral("C") << QStringLiteral("2") << 120 << true << true;
        QTest::newRow("160 notches in, comma")
            << QStringLiteral("ru_RU") << QStringLiteral("2") << 160 << true << true;
        QTest::newRow("exponent, comma")
            << QStringLiteral("ru_RU") << QStringLiteral("1E-12") << 0 << true << false;
        QTest::newRow("exponent, 40 notches in")
            << QStringLiteral("C") << QStringLiteral("1E-12") << 40 << true << false;
        QTest::newRow("1E12") << QStringLiteral("C") << QStringLiteral("1E12") << 0 << false
                              << false;
        QTest::newRow("1E12, 120 notches in")
            << QStringLiteral("ru_RU") << QStringLiteral("1E12") << 120 << false << true;
    }
    void labelsFollowTheLocaleAndTheZoom()
    {
        QFETCH(QString, locale);
        QFETCH(QString, length);
        QFETCH(int, notches);
        QFETCH(bool, exponent);
        QFETCH(bool, offset);
        QLocale::setDefault(QLocale(locale));
        const QChar separator = QLocale(locale).decimalPoint().front();
        FormFixture form;
        form.Retype(form->Edit1, length);
        form.ClickSimulate();
        Settle();
        TChart &chart = *form->Chart1;
        const QPoint cursor = InPlot(chart, {0.5, 0.5});
        for (int notch = 0; notch < notches; ++notch)
            Wheel(ChartInspector(chart).View()->viewport(), cursor, 120);
        Settle();
        const ChartInspector inspect(chart);
        const PlotBounds bounds = inspect.Bounds();
        for (const auto &[labels, axis] : {std::pair(&inspect.Ranges().LabelsX(), Qt::Horizontal),
                                           std::pair(&inspect.Ranges().LabelsY(), Qt::Vertical)}) {
            const std::vector<AxisTick> *ticks = &labels->ticks;
            const QString &offsetText = labels->offset;
            const Extended unit = std::pow(10.0L, labels->power);
            QCOMPARE(ShownLabels(inspect, axis), TickLabels(*ticks));
            const auto read = [&](const QString &text) {
                try {
                    return StrToFloat(text, separator);
                } catch (const EError &) {
                    qWarning("not a number by the fields' rule: %s", qPrintable(text));
                    return Extended(NAN);
                }
            };
            const Extended offsetValue = offsetText.isEmpty() ? 0 : read(offsetText);
            QVERIFY(!std::isnan(offsetValue));
            for (std::size_t i = 0; i < ticks->size(); ++i) {
                const AxisTick &tick = (*ticks)[i];
                const Extended value = read(tick.label);
                QVERIFY(!std::isnan(value));
                if (offsetText.isEmpty() && labels->power == 0) {
                    // Read back by the fields' rule, each label is its tick's value.
                    QCOMPARE(double(value), tick.value);
                } else {
                    // With the offset and the power, within half a tick of its tick.
                    const Extended step = Extended((*ticks)[1].value) - (*ticks)[0].value;
                    QVERIFY2(std::fabs(value * unit + offsetValue - tick.value) <= step / 2,
                             qPrintable(tick.label + offsetText));
                }
                QVERIFY(!tick.label.contains(separator == u',' ? u'.' : u','));
                QVERIFY(!tick.label.contains(u'e'));
                // Short: a few digits, however deep the zoom.
                QVERIFY2(std::count_if(tick.label.begin(),
                                       tick.label.indexOf(u'E') < 0
                                           ? tick.label.end()
                                           : tick.label.begin() + tick.label.indexOf(u'E'),
                                       [](QChar c) { return c.isDigit(); }) <= 6,
                         qPrintable(tick.label));
                // Zero is written plainly on any axis.
                if (tick.value != 0 && tick.label != QStringLiteral("0"))
                    QCOMPARE(tick.label.contains(u'E'), exponent);
            }
        }
        QCOMPARE(!inspect.Ranges().LabelsX().offset.isEmpty(), offset);
        QVERIFY(RoundTicks(chart, Qt::Horizontal));
        QVERIFY(RoundTicks(chart, Qt::Vertical));
        QVERIFY(LabelsHaveRoom(chart));
        if (notches >= 80)
            QVERIFY(bounds.SpanX() < 1e-6 * std::max(1.0, double(StrToFloat(length, separator))));
    }

    // The readout is painted afresh with the plot: hovering, then wheeling with the mouse still,
    // then zooming leaves on the screen just what a clean repaint of that state shows.
    void readoutLeavesNothingBehind()
    {
        SimulatedForm form;
        TChart &chart = form.Chart();
        QWidget *viewport = form.Viewport();
        // Near the bottom right, where the readout's box hangs over the bottom axis's labels:
        // no part of the chart that a new range repaints lies under all of it.
        const QPoint onCurve = PositionOf(chart, form->Series1->Point(56)).toPoint();
        Hover(viewport, onCurve);
        Settle();
        QVERIFY(ChartInspector(chart).ReadoutIndex() >= 0);
        // The icon strip lies over the viewport on the screen, not in the viewport's own grab.
        LeaveChart(chart);
        for (int notch = 0; notch < 4; ++notch) {
            Wheel(viewport, onCurve, 120);
            Settle();
            QCOMPARE(OnScreen(viewport),
                     viewport->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
        Drag(viewport, Qt::LeftButton, InPlot(chart, {0.2, 0.2}), InPlot(chart, {0.7, 0.8}));
        Settle();
        QCOMPARE(OnScreen(viewport),
                 viewport->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void menuOffersTheCommands_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("right click") << false;
        QTest::newRow("menu key") << true;
    }
    void menuOffersTheCommands()
    {
        QFETCH(bool, keyboard);
        FormFixture form;
        TChart &chart = *form->Chart1;
        // Nothing of it is made for the first frame.
        QVERIFY(!ChartInspector(chart).ContextMenu());
        if (keyboard) {
            QTest::mouseClick(ChartInspector(chart).View()->viewport(), Qt::LeftButton, {},
                              InPlot(chart, {0.5, 0.5}));
            QCOMPARE(QApplication::focusWidget(), ChartInspector(chart).View());
            // What a desktop platform sends the focus widget for the menu key; offscreen sends
            // nothing.
            const QPoint centre = ChartInspector(chart).View()->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, centre,
                                    ChartInspector(chart).View()->mapToGlobal(centre));
            QApplication::sendEvent(ChartInspector(chart).View(), &event);
        } else {
            OpenMenu(chart);
        }
        QMenu *menu = ChartInspector(chart).ContextMenu();
        QVERIFY(menu && menu->isVisible());
        const auto textsOf = [](const QMenu &shown) {
            QStringList texts;
            for (const QAction *action : shown.actions())
                texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
            return texts;
        };
        QCOMPARE(
            textsOf(*menu),
            (QStringList{"Копировать изображение", "Копировать данные", "Сохранить изображение…",
                         "Сохранить данные…", "Печать…", "Предварительный просмотр…",
                         "Фон как на экране", "—", "Вид", "—", "Сбросить масштаб", "—", "Язык"}));
        const QMenu *view = menu->actions()[8]->menu();
        QVERIFY(view);
        QCOMPARE(textsOf(*view),
                 (QStringList{"Равный масштаб", "Анимация падения", "Все ступеньки", "Огибающая",
                              "Уравнение", "Сравнивать с прежними", "Силы", "Реальное падение",
                              "Падение во времени", "—", "Пуск / пауза", "Шаг назад", "Шаг вперёд",
                              "В начало", "В конец", "Быстрее", "Медленнее"}));
        const QMenu *language = menu->actions().back()->menu();
        QVERIFY(language);
        QCOMPARE(textsOf(*language), (QStringList{"Русский", "English"}));
        QVERIFY(language->actions().front()->isChecked());
    }

    // Every point as "x<Tab>y", in the series' order, reading back to the same doubles.
    void copiedDataReadsBackBitForBit_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("point") << QLocale::c() << QChar(u'.');
        QTest::newRow("comma") << QLocale(QLocale::German) << QChar(u',');
    }
    void copiedDataReadsBackBitForBit()
    {
        QFETCH(QLocale, locale);
        QFETCH(QChar, separator);
        QLocale::setDefault(locale);
        SimulatedForm form;
        Choose(OpenMenu(*form->Chart1), QStringLiteral("Копировать данные"));

        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasText());
        const QStringList lines = Lines(data->data(QStringLiteral("text/plain")));
        const TLineSeries &series = *form->Series1;
        QCOMPARE(lines.size(), series.Count());
        for (int i = 0; i < series.Count(); ++i) {
            const QStringList values = lines[i].split(u'\t');
            QCOMPARE(values.size(), 2);
            QCOMPARE(std::bit_cast<uint64_t>(ParsedDouble(values[0], separator)),
                     std::bit_cast<uint64_t>(series.XValue(i)));
            QCOMPARE(std::bit_cast<uint64_t>(ParsedDouble(values[1], separator)),
                     std::bit_cast<uint64_t>(series.YValue(i)));
        }
        // The last point, just past 90 degrees, lies a little below the floor.
        QVERIFY(lines.back().contains(QStringLiteral("e-0")));
        QVERIFY(lines.front().startsWith(QStringLiteral("0") + separator + QStringLiteral("3")));
    }

    // The picture is the chart as it shows, but without the readout.
    void copiedImageIsTheChart()
    {
        SimulatedForm form;
        TChart &chart = form.Chart();
        QWidget *viewport = form.Viewport();
        // The mouse off the chart, whose icon strip the pictures leave out.
        LeaveChart(chart);
        QVERIFY(!ChartInspector(chart).IconStrip() ||
                !ChartInspector(chart).IconStrip()->isVisible());
        const QImage plain = chart.grab().toImage();
        Hover(viewport, PixelOf(chart, form->Series1->Point(20)));
        QVERIFY(ChartInspector(chart).ReadoutIndex() >= 0);
        Choose(OpenMenu(chart), QStringLiteral("Копировать изображение"));

        const QImage image = QApplication::clipboard()->image();
        QCOMPARE(image.size(), chart.size() * chart.devicePixelRatioF());
        QCOMPARE(image.convertToFormat(plain.format()), plain);
        // With the curve on it.
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x)
                red = image.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
        QCOMPARE(ChartInspector(chart).ReadoutIndex(), -1);
        QVERIFY(form.errors.isEmpty());
    }

    // What saving and printing build on: the chart painted onto a device of its own is the
    // copied picture at the chart's size and the same chart scaled at another, never with the
    // readout.
    void paintedChartIsThePictureAtAnySize()
    {
        SimulatedForm form;
        TChart &chart = form.Chart();
        // The mouse off the chart, whose icon strip the pictures leave out.
        LeaveChart(chart);
        QVERIFY(!ChartInspector(chart).IconStrip() ||
                !ChartInspector(chart).IconStrip()->isVisible());
        const QImage plain = chart.grab().toImage();
        Hover(ChartInspector(chart).View()->viewport(), PixelOf(chart, form->Series1->Point(20)));
        QVERIFY(ChartInspector(chart).ReadoutIndex() >= 0);

        QImage same(plain.size(), plain.format());
        same.setDevicePixelRatio(plain.devicePixelRatio());
        {
            QPainter painter(&same);
            PaintChart(chart, painter, QRectF(QPointF(), chart.size()));
        }
        if (same != plain) {
            same.save("/tmp/same.png");
            plain.save("/tmp/plain.png");
        }
        QCOMPARE(same, plain);
        QCOMPARE(ChartInspector(chart).ReadoutIndex(), -1);

        QImage twice(plain.size() * 2, QImage::Format_RGB32);
        twice.fill(Qt::black);
        {
            QPainter painter(&twice);
            PaintChart(chart, painter, QRectF(QPointF(), twice.size()));
        }
        // The panel's colour inside the frame, in the far corner too, and the curve on it.
        for (const QPoint at : {QPoint(10, 10), QPoint(plain.width() - 10, plain.height() - 10)})
            QCOMPARE(twice.pixelColor(at * 2), plain.pixelColor(at));
        bool red = false;
        for (int y = 0; y < twice.height() && !red; ++y)
            for (int x = 0; x < twice.width() && !red; ++x)
                red = twice.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
        QVERIFY(form.errors.isEmpty());
    }

    // The icon strip over the chart hides none of its texts: where the strip shows, the chart
    // without it has no dark pixel of the title's or an axis label's glyphs.
    void iconStripLeavesTheTextsFree_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the window's") << QSize(458, 425);
        QTest::newRow("narrow") << QSize(280, 300);
        QTest::newRow("low and wide") << QSize(900, 180);
    }
    void iconStripLeavesTheTextsFree()
    {
        QFETCH(QSize, size);
        FormFixture form;
        form.ClickSimulate();
        TChart &chart = *form->Chart1;
        chart.resize(size);
        Settle();
        LeaveChart(chart);
        const QImage plain = chart.grab().toImage();
        const QWidget *strip = EnterChart(chart);
        QVERIFY(strip && strip->isVisible());
        const qreal ratio = plain.devicePixelRatio();
        const QRect covered(strip->geometry().topLeft() * ratio, strip->size() * ratio);
        QVERIFY(QRect(QPoint(), plain.size()).contains(covered));
        int dark = 0;
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            for (int x = covered.left(); x <= covered.right(); ++x) {
                const QColor pixel = plain.pixelColor(x, y);
                dark += std::max({pixel.red(), pixel.green(), pixel.blue()}) < 100;
            }
        QCOMPARE(dark, 0);
        QVERIFY(form.errors.isEmpty());
    }

private:
    QLocale originalLocale_;
};

LADDER_TEST_MAIN(TestChartInteraction)
#include "tst_chartinteraction.moc"
