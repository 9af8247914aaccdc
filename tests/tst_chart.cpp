// The chart: the point store and the reduction of a line to the plot's pixels.
#include "ChartFixture.h"
#include "FormFixture.h"
#include "TickCheck.h"
#include "core/SharedWork.h"
#include "platform/chart/ChartExport.h"
#include "platform/chart/PointReduction.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(PlotMapping)
Q_DECLARE_METATYPE(PlotBounds)

namespace {
// A 10 by 10 pixel plot at the device's origin over 0..10 on both axes: x lands on pixel column
// floor(x), y on row floor(10 - y).
const PlotMapping UnitPlot{{0, 10, 0, 10}, QRectF(0, 0, 10, 10)};

QList<QPointF> ListOf(std::span<const QPointF> points)
{
    return QList<QPointF>(points.begin(), points.end());
}

// The ladder trajectory as the window computes it.
QList<QPointF> Trajectory(int stepNumber, Extended angleStep)
{
    TForm1 form;
    form.LadderLength = 2;
    form.StepSpacing = 0.2L;
    form.StepNumber = stepNumber;
    form.StartAngle = 0;
    form.AngleStep = angleStep;
    form.Series1->Clear();
    form.Simulate();
    return ListOf(form.Series1->Points());
}

QList<QPointF> Curve(const QString &name)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> noise(-1, 1);
    QList<QPointF> points;
    constexpr int Count = 100'000;
    if (name == QLatin1String("trajectory"))
        return Trajectory(7, 0.0009L);
    if (name == QLatin1String("descending trajectory"))
        return Trajectory(15, 0.0009L);
    for (int i = 0; i < Count; ++i) {
        const double t = i / double(Count - 1);
        if (name == QLatin1String("noise"))
            points.append({t, noise(random)});
        else if (name == QLatin1String("dense sine"))
            points.append({t, std::sin(700 * t) + 0.1 * noise(random)});
        else if (name == QLatin1String("repeated steps"))
            points.append({std::floor(40 * t) / 40, std::floor(17 * t)});
        // Each point three times: segments drawn as single pixels in every column.
        else if (name == QLatin1String("held points"))
            points.append({(i - i % 3) / double(Count - 1), std::round(50 * std::sin(9 * t)) / 50});
    }
    return points;
}

// QPointF's own comparison is fuzzy.
bool SameBits(QPointF a, QPointF b)
{
    return a.x() == b.x() && a.y() == b.y();
}

int DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

class TestChart : public QObject
{
    Q_OBJECT

private slots:
    void storeKeepsPointsInOrderOfXThenArrival_data()
    {
        QTest::addColumn<QList<QPointF>>("arrivals");
        QTest::addColumn<int>("reserve");
        QTest::addColumn<bool>("descending");
        QList<QPointF> ascending, descending, shuffled;
        std::mt19937 random(3);
        for (int i = 0; i < 300; ++i) {
            ascending.append({i / 7.0, double(i)});
            descending.append({-i / 7.0, double(i)});
            // Few distinct x, so that many points share one.
            shuffled.append({double(random() % 20), double(i)});
        }
        // Ties in x arrive one after another here, as in a sweep that repeats a value.
        QList<QPointF> descendingTies;
        for (int i = 0; i < 300; ++i)
            descendingTies.append({-double(i / 3), double(i)});
        QTest::newRow("ascending") << ascending << 0 << false;
        QTest::newRow("ascending, reserved") << ascending << 300 << false;
        QTest::newRow("descending") << descending << 0 << false;
        QTest::newRow("descending, reserved") << descending << 300 << true;
        QTest::newRow("descending with ties, reserved") << descendingTies << 300 << true;
        QTest::newRow("shuffled with ties") << shuffled << 0 << false;
        QTest::newRow("shuffled, reserved at the wrong end") << shuffled << 300 << true;
    }
    void storeKeepsPointsInOrderOfXThenArrival()
    {
        QFETCH(QList<QPointF>, arrivals);
        QFETCH(int, reserve);
        QFETCH(bool, descending);
        TLineSeries series;
        // Filled again right after the clear, the cleared points' block is taken again (it is
        // given back only once the event loop runs): none of them may show through.
        for (const bool again : {false, true}) {
            series.Reserve(reserve, descending);
            for (const QPointF &point : arrivals) {
                const int index = series.AddXY(point.x(), point.y() + again);
                QCOMPARE(series.Point(index), point + QPointF(0, again));
            }
            QList<QPointF> expected = arrivals;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
            for (QPointF &point : expected)
                point.ry() += again;
            QCOMPARE(ListOf(series.Points()), expected);
            QCOMPARE(series.Count(), int(expected.size()));
            QCOMPARE(series.MinY(), 0.0 + again);
            QCOMPARE(series.MaxY(), 299.0 + again);
            series.Clear();
            QCOMPARE(series.Count(), 0);
            QVERIFY(series.Points().empty());
        }
    }

    void reductionOfSmallFixtures_data()
    {
        QTest::addColumn<QList<QPointF>>("arrivals");
        QTest::addColumn<PlotMapping>("mapping");
        QTest::addColumn<QList<QPointF>>("expected");
        // Within column 4 the highest and the lowest point come between the first and the last.
        QTest::newRow("all equal x")
            << QList<QPointF>{{4.5, 2}, {4.5, 8}, {4.5, 5}, {4.5, 1}, {4.5, 6}} << UnitPlot
            << QList<QPointF>{{4.5, 2}, {4.5, 8}, {4.5, 1}, {4.5, 6}};
        // Arriving in descending x, the points of x = 4 keep their order of arrival.
        QTest::newRow("reverse-ordered equal x")
            << QList<QPointF>{{5, 1}, {4, 2}, {4, 7}, {4, 3}, {4, 9}, {4, 0.5}, {3, 1}} << UnitPlot
            << QList<QPointF>{{3, 1}, {4, 2}, {4, 9}, {4, 0.5}, {5, 1}};
        QTest::newRow("fewer points than columns")
            << QList<QPointF>{{0.5, 1}, {2.5, 9}, {4.5, 3}, {6.5, 7}, {8.5, 5}} << UnitPlot
            << QList<QPointF>{{0.5, 1}, {2.5, 9}, {4.5, 3}, {6.5, 7}, {8.5, 5}};
        // 3..5.5 over the ten columns: 2.5 and 6.5 lie beyond the plot and its margin column.
        QList<QPointF> everyUnit;
        for (int x = 0; x < 10; ++x)
            everyUnit.append({x + 0.5, double(x % 3)});
        QTest::newRow("zoomed range")
            << everyUnit << PlotMapping{{3, 5.5, 0, 10}, QRectF(0, 0, 10, 10)}
            << QList<QPointF>{{2.5, 2}, {3.5, 0}, {4.5, 1}, {5.5, 2}, {6.5, 0}};
        QTest::newRow("no plot yet")
            << everyUnit << PlotMapping{{0, 10, 0, 10}, QRectF()} << QList<QPointF>{};
        // Two equal points are drawn as a single pixel; these lie beyond int's range of pixels.
        for (const double far : {-1e12, 1e12}) {
            const QList<QPointF> spike{{4.5, 5}, {4.5, far}, {4.5, far}, {4.5, 5}};
            QTest::addRow("a repeated point at %g", far) << spike << UnitPlot << spike;
        }
    }
    void reductionOfSmallFixtures()
    {
        QFETCH(QList<QPointF>, arrivals);
        QFETCH(PlotMapping, mapping);
        QFETCH(QList<QPointF>, expected);
        TLineSeries series;
        for (const QPointF &point : arrivals)
            series.AddXY(point.x(), point.y());
        QCOMPARE(ReduceToPixels(series.Points(), mapping), expected);
    }

    // What makes the reduction a reduction, on curves too big to check by hand.
    void reductionKeepsEachColumnsExtremes_data()
    {
        QTest::addColumn<QString>("curve");
        QTest::addColumn<PlotMapping>("mapping");
        QTest::addColumn<int>("atMost");
        const PlotMapping wide{{0, 1, -1.2, 1.2}, QRectF(40.25, 20.5, 357.9, 330.0)};
        const PlotMapping zoomed{{0.4, 0.45, -0.3, 0.2}, QRectF(40.25, 20.5, 357.9, 330.0)};
        QTest::newRow("monotone") << QStringLiteral("trajectory")
                                  << PlotMapping{{0, 0.6, 0, 1.4}, wide.plot} << 8 * 360;
        QTest::newRow("noise") << QStringLiteral("noise") << wide << 8 * 360;
        QTest::newRow("dense sine") << QStringLiteral("dense sine") << wide << 8 * 360;
        QTest::newRow("zoomed noise") << QStringLiteral("noise") << zoomed << 8 * 360;
    }
    void reductionKeepsEachColumnsExtremes()
    {
        QFETCH(QString, curve);
        QFETCH(PlotMapping, mapping);
        QFETCH(int, atMost);
        const QList<QPointF> points = Curve(curve);
        const QList<QPointF> kept = ReduceToPixels(points, mapping);
        QVERIFY2(kept.size() <= atMost, qPrintable(QString::number(kept.size())));

        // A subsequence of the points, ...
        std::vector<qsizetype> at;
        qsizetype from = 0;
        for (const QPointF &point : kept) {
            const auto found = std::find(points.begin() + from, points.end(), point);
            QVERIFY(found != points.end());
            at.push_back(found - points.begin());
            from = at.back() + 1;
        }
        // ... running from the last point left of the plot to the first one right of it, ...
        const double scale = mapping.plot.width() / (mapping.maxX - mapping.minX);
        const auto column = [&](double x) {
            return std::floor((x - mapping.minX) * scale + mapping.plot.left());
        };
        const double left = std::floor(mapping.plot.left()) - 1;
        const double right = std::floor(mapping.plot.right()) + 1;
        const auto firstInside = std::find_if(
            points.begin(), points.end(), [&](const QPointF &p) { return column(p.x()) >= left; });
        const auto firstBeyond = std::find_if(
            points.begin(), points.end(), [&](const QPointF &p) { return column(p.x()) > right; });
        QCOMPARE(at.front(), firstInside - points.begin() - (firstInside != points.begin()));
        QCOMPARE(at.back(), firstBeyond - points.begin() - (firstBeyond == points.end()));

        // ... with the first, the last, a highest and a lowest point of every column.
        for (auto first = firstInside; first != firstBeyond;) {
            const auto end = std::find_if(first, firstBeyond, [&](const QPointF &p) {
                return column(p.x()) != column(first->x());
            });
            const auto [lowest, highest] = std::minmax_element(
                first, end, [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            for (const QPointF &needed : {*first, *(end - 1)})
                QVERIFY(kept.contains(needed));
            const auto keptY = [&](double y) {
                return std::any_of(kept.begin(), kept.end(), [&](const QPointF &p) {
                    return column(p.x()) == column(first->x()) && p.y() == y;
                });
            };
            QVERIFY(keptY(lowest->y()));
            QVERIFY(keptY(highest->y()));
            first = end;
        }
    }

    // Many points are reduced in slices of whole columns on several cores: the points kept are
    // those of the reduction on one core, to the bit.
    void reductionInSlicesKeepsWhatOneCoreKeeps_data()
    {
        QTest::addColumn<QString>("curve");
        QTest::addColumn<PlotMapping>("mapping");
        const QRectF plot(40.25, 20.5, 357.9, 330.0);
        const PlotMapping zoomed{{0.4, 0.45, -0.3, 0.2}, plot};
        QTest::newRow("trajectory")
            << QStringLiteral("trajectory") << PlotMapping{{0, 0.6, 0, 1.4}, plot};
        for (const QString curve : {"noise", "dense sine", "repeated steps", "held points"})
            QTest::addRow("%s", qPrintable(curve)) << curve << PlotMapping{{0, 1, -1.2, 17}, plot};
        QTest::newRow("zoomed noise") << QStringLiteral("noise") << zoomed;
        QTest::newRow("zoomed held points") << QStringLiteral("held points") << zoomed;
    }
    void reductionInSlicesKeepsWhatOneCoreKeeps()
    {
        QFETCH(QString, curve);
        QFETCH(PlotMapping, mapping);
        const QList<QPointF> points = Curve(curve);
        const QList<QPointF> oneCore = ReduceToPixels(points, mapping, 1);
        // Then with the system refusing every thread after the first: the slices left wait for
        // no thread, and the calling one reduces them.
        for (const bool refused : {false, true}) {
            int starts = 0;
            const auto restore = qScopeGuard([] { core::SharedWork::SetStarter({}); });
            if (refused)
                core::SharedWork::SetStarter([&starts](std::function<void()> body) {
                    if (starts++ > 0)
                        throw std::system_error(
                            std::make_error_code(std::errc::resource_unavailable_try_again));
                    return std::jthread(std::move(body));
                });
            for (const int cores : {2, 3, 7}) {
                const QList<QPointF> kept = ReduceToPixels(points, mapping, cores);
                QCOMPARE(kept.size(), oneCore.size());
                for (qsizetype i = 0; i < kept.size(); ++i)
                    QVERIFY2(SameBits(kept[i], oneCore[i]), qPrintable(QString::number(i)));
            }
        }
    }

    // A picture for another device gives the screen its line back as the screen's own reduction
    // makes it: on the line and on the copies a denser screen draws (tst_chart_2x).
    void pictureLeavesTheScreensLine()
    {
        const QList<QPointF> points = Curve(QStringLiteral("dense sine"));
        ChartFixture chart(points);
        const auto drawn = [&] {
            QList<QList<QPointF>> lines;
            for (QXYSeries *line : ChartInspector(*chart).DrawnLines(0))
                lines << line->points();
            return lines;
        };
        const PlotMapping mapping = ChartInspector(*chart).Mapping();
        const QList<QPointF> screen = InPlotUnits(ReduceToPixels(points, mapping), mapping);
        QVERIFY(screen.size() > 100);
        const QList<QList<QPointF>> before = drawn();
        QVERIFY(!before.isEmpty());
        for (const QList<QPointF> &line : before)
            QCOMPARE(line, screen);
        for (const int scale : {2, 1, 4}) {
            QImage image(chart->size() * scale, QImage::Format_RGB32);
            QPainter painter(&image);
            PaintChart(*chart, painter, QRectF(QPointF(), image.size()));
            painter.end();
            QCOMPARE(drawn(), before);
        }
    }

    // Qt Charts draws the reduced line and the whole line to the same pixels.
    // Values and pixels worked out by hand: a plot of 200 by 100 pixels at (10, 20) over x from 0
    // to 4 and y from -1 to 1 is 50 pixels a unit both ways.
    void mappingBothWays_data()
    {
        QTest::addColumn<PlotMapping>("mapping");
        QTest::addColumn<QPointF>("value");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<PlotBounds>("halfSpansThere");
        const QRectF plot(10, 20, 200, 100);
        QTest::newRow("inside") << PlotMapping{{0, 4, -1, 1}, plot} << QPointF(1, 0.5)
                                << QPointF(60, 45) << PlotBounds{0.5, 2.5, -0.25, 0.75};
        QTest::newRow("corner") << PlotMapping{{0, 4, -1, 1}, plot} << QPointF(0, -1)
                                << QPointF(10, 120) << PlotBounds{0, 2, -1, 0};
        QTest::newRow("twice the pixels")
            << PlotMapping{{0, 4, -1, 1}, QRectF(20, 40, 400, 200)} << QPointF(1, 0.5)
            << QPointF(120, 90) << PlotBounds{0.5, 2.5, -0.25, 0.75};
    }

    void mappingBothWays()
    {
        QFETCH(PlotMapping, mapping);
        QFETCH(QPointF, value);
        QFETCH(QPointF, pixel);
        QFETCH(PlotBounds, halfSpansThere);
        QVERIFY(SameBits(PlotScale(mapping).ToPixel(value), pixel));
        QVERIFY(SameBits(mapping.ToValue(pixel), value));
        QVERIFY(mapping.Placing(value, pixel, mapping.SpanX() / 2, mapping.SpanY() / 2) ==
                halfSpansThere);
    }

    void labelsStandAtTheirTicks_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QSize>("size");
        QTest::newRow("trajectory") << Curve(QStringLiteral("trajectory")) << QSize(458, 425);
        QTest::newRow("wide labels, small chart")
            << QList<QPointF>{{-123456.7, 0.001}, {987654.3, 0.0042}} << QSize(300, 200);
        QTest::newRow("offset labels")
            << QList<QPointF>{{1000000.001, -5}, {1000000.002, 5}} << QSize(458, 425);
    }
    // Each label stands centred on its tick's place in the plot (across the bottom axis, up the
    // left one), within the chart and outside the plot, and its text is drawn there.
    void labelsStandAtTheirTicks()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QSize, size);
        ChartFixture chart(points, size);
        const ChartInspector inspect(*chart);
        const QRectF plot = inspect.Chart()->plotArea();
        const QRectF whole = inspect.Chart()->rect();
        const PlotBounds bounds = inspect.Bounds();
        const QImage shown = inspect.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = shown.devicePixelRatio();
        for (const bool horizontal : {true, false}) {
            const std::vector<AxisTick> &ticks = horizontal ? inspect.TicksX() : inspect.TicksY();
            const auto labels = inspect.DrawnLabels(horizontal ? Qt::Horizontal : Qt::Vertical);
            QCOMPARE(labels.size(), ticks.size());
            QVERIFY(!labels.empty());
            for (std::size_t i = 0; i < ticks.size(); ++i) {
                const QRectF box = labels[i].box;
                QCOMPARE(labels[i].text, ticks[i].label);
                const long double share =
                    horizontal ? ((long double)ticks[i].value - bounds.minX) / bounds.SpanX()
                               : ((long double)ticks[i].value - bounds.minY) / bounds.SpanY();
                const double place = horizontal ? double(plot.left() + share * plot.width())
                                                : double(plot.bottom() - share * plot.height());
                const double centre = horizontal ? box.center().x() : box.center().y();
                QVERIFY2(std::fabs(centre - place) <= 1,
                         qPrintable(QStringLiteral("%1 at %2, its tick at %3")
                                        .arg(labels[i].text)
                                        .arg(centre)
                                        .arg(place)));
                QVERIFY2(whole.contains(box), qPrintable(labels[i].text));
                QVERIFY2(horizontal ? box.top() >= plot.bottom() : box.right() <= plot.left(),
                         qPrintable(labels[i].text));
                // The label's text in its box: pixels as dark as text, none outside of text.
                const QRect pixels =
                    QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect();
                int dark = 0;
                for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                    for (int x = pixels.left(); x <= pixels.right(); ++x)
                        dark += qGray(shown.pixel(x, y)) < 128;
                QVERIFY2(dark > 0, qPrintable(labels[i].text));
            }
        }
    }

    void resizedChartKeepsItsBackgroundAndTitle_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(620, 500);
        QTest::newRow("smaller") << QSize(320, 260);
    }
    // Resized, the chart's background still fills it and its title stays centred over the room
    // within its margins, on the row above the plot.
    void resizedChartKeepsItsBackgroundAndTitle()
    {
        QFETCH(QSize, size);
        const QColor background(166, 202, 240);
        ChartFixture chart(Curve(QStringLiteral("trajectory")));
        chart->SetColor(background);
        QFont bold;
        bold.setBold(true);
        chart->SetTitle(QStringLiteral("Траектория"), bold, Qt::black);
        Settle();
        chart->resize(size);
        Settle();
        const ChartInspector inspect(*chart);
        const QImage shown = inspect.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = shown.devicePixelRatio();
        const QRect view = inspect.View()->rect();
        const QMargins margins = inspect.Chart()->margins();
        for (const QPoint corner : {QPoint(view.right() - 2, view.bottom() - 2),
                                    QPoint(view.right() - 2, 2), QPoint(2, view.bottom() - 2)})
            QCOMPARE(QColor(shown.pixel(corner * ratio)), background);
        // The title's pixels: the dark ones within the margins above the plot and the half
        // label box of the left axis's top label.
        const int above = int((inspect.Chart()->plotArea().top() - 10) * ratio);
        int left = shown.width();
        int right = -1;
        for (int y = 0; y < above; ++y)
            for (int x = int(margins.left() * ratio); x < (view.width() - margins.right()) * ratio;
                 ++x)
                if (qGray(shown.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= left);
        const double centre = (left + right + 1) / 2.0 / ratio;
        const double room = (margins.left() + view.width() - margins.right()) / 2.0;
        QVERIFY2(std::fabs(centre - room) <= 2,
                 qPrintable(QStringLiteral("title at %1, room at %2").arg(centre).arg(room)));
    }

    // The mapping of a chart puts each point where Qt Charts does, to the bit.
    void mappingIsWhereQtChartsDraws()
    {
        ChartFixture chart(Curve(QStringLiteral("trajectory")));
        const ChartInspector inspect(*chart);
        const PlotScale scale(inspect.Mapping());
        const qreal ratio = inspect.View()->devicePixelRatioF();
        QChart *qchart = inspect.Chart();
        for (const QPointF &point : chart.Series().Points()) {
            const QPointF inView = inspect.View()->viewportTransform().map(qchart->mapToScene(
                qchart->mapToPosition(scale.Units(point), inspect.DrawnSeries(0))));
            QVERIFY2(SameBits(scale.ToPixel(point), inView * ratio),
                     qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
        }
    }

    void reducedLineDrawsTheSamePixels_data()
    {
        QTest::addColumn<QString>("curve");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("zoom"); // within the plot, as fractions of it
        const QList<QSize> sizes{{458, 425}, {300, 200}, {811, 533}};
        for (const QString curve :
             {"trajectory", "descending trajectory", "noise", "dense sine", "repeated steps"}) {
            for (const QSize size : sizes) {
                QTest::addRow("%s, %dx%d", qPrintable(curve), size.width(), size.height())
                    << curve << size << QRectF();
            }
        }
        QTest::newRow("trajectory, zoomed")
            << QStringLiteral("trajectory") << sizes[0] << QRectF(0.71, 0.13, 0.083, 0.21);
        QTest::newRow("noise, zoomed in x")
            << QStringLiteral("noise") << sizes[2] << QRectF(0.3, 0, 0.05, 1);
    }
    void reducedLineDrawsTheSamePixels()
    {
        QFETCH(QString, curve);
        QFETCH(QSize, size);
        QFETCH(QRectF, zoom);
        ChartFixture chart(Curve(curve), size);
        if (!zoom.isEmpty()) {
            const QRectF plot = ChartInspector(*chart).Chart()->plotArea();
            ChartInspector(*chart).Chart()->zoomIn(
                QRectF(plot.x() + zoom.x() * plot.width(), plot.y() + zoom.y() * plot.height(),
                       zoom.width() * plot.width(), zoom.height() * plot.height()));
            Settle();
        }
        // A few points a pixel column of the device.
        const int drawn = ChartInspector(*chart).DrawnSeries(0)->count();
        QVERIFY2(drawn <= 8 * size.width() * chart->devicePixelRatioF(),
                 qPrintable(QString::number(drawn)));
        const QImage reduced = chart->grab().toImage();

        // The whole line in plot units, as the chart hands Qt Charts its points, laid as wide as
        // the chart's pixel on a denser screen.
        const QList<QXYSeries *> lines = ChartInspector(*chart).DrawnLines(0);
        QCOMPARE(lines.size(), qRound(chart->devicePixelRatioF() * chart->devicePixelRatioF()));
        for (QXYSeries *line : lines)
            line->replace(
                InPlotUnits(ListOf(chart.Series().Points()), ChartInspector(*chart).Mapping()));
        const QImage full = chart->grab().toImage();
        QCOMPARE(DifferingPixels(reduced, full), 0);
    }

    // Qt Charts lays out ticks that do not differ for ever: values that differ only in their last
    // digits get the range of equal ones.
    void axesOverNearlyEqualValues_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        const double up1 = std::nextafter(1.0, 2.0);
        const double up2 = std::nextafter(up1, 2.0);
        QTest::newRow("equal") << QList<double>{1, 1, 1} << 0.99 << 1.01;
        QTest::newRow("two units in the last place")
            << QList<double>{1, up1, up2} << up2 - 0.01 * up2 << up2 + 0.01 * up2;
        QTest::newRow("zero") << QList<double>{0, 0} << -1.0 << 1.0;
        QTest::newRow("narrow but distinct") << QList<double>{1, 1 + 1e-9} << 1.0 << 1 + 1e-9;
    }
    void axesOverNearlyEqualValues()
    {
        QFETCH(QList<double>, xs);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QList<QPointF> points;
        for (const double x : xs)
            points.append({x, double(points.size())});
        ChartFixture chart(points);
        QVERIFY(!chart->grab().isNull());
        const PlotBounds bounds = ChartInspector(*chart).Bounds();
        QCOMPARE(bounds.minX, minimum);
        QCOMPARE(bounds.maxX, maximum);
        const QString problem =
            TickProblem(ChartInspector(*chart).TicksX(), bounds.minX, bounds.maxX);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Qt 6.4's chart view crashed on a press with no item under the mouse.
    void pressOnEmptyChartIsHarmless_data()
    {
        QTest::addColumn<QPointF>("at"); // within the viewport, as fractions of it
        QTest::newRow("plot") << QPointF(0.5, 0.5);
        QTest::newRow("no item") << QPointF(-0.01, 0.5);
    }
    void pressOnEmptyChartIsHarmless()
    {
        QFETCH(QPointF, at);
        ChartFixture chart({});
        const QSize size = chart.Viewport()->size();
        const QPoint point(qRound(at.x() * size.width()), qRound(at.y() * size.height()));
        const double span = ChartInspector(*chart).Bounds().SpanX();
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mousePress(chart.Viewport(), button, {}, point);
            QTest::mouseRelease(chart.Viewport(), button, {}, point);
        }
        Settle();
        QVERIFY(ChartInspector(*chart).DrawnSeries(0)->points().isEmpty());
        QVERIFY(ChartInspector(*chart).Bounds().SpanX() >= span);
    }
};

LADDER_TEST_MAIN(TestChart)
#include "tst_chart.moc"
