// The windows on a small screen: within its available area, the main chart taking the room.
#include "ChartFixture.h"
#include "FormFixture.h"

#include <QScreen>

// Run on a 1280 x 800 screen (see CMakeLists.txt) at scale factors of 1 and 2: at 2 the screen
// is 640 x 400 device-independent pixels, smaller than either window's own size.
class PlacementTest : public QObject
{
    Q_OBJECT

    static void CheckWithinTheScreen(QWidget &window, QSize ownSize)
    {
        const QRect available = window.screen()->availableGeometry();
        const QRect outer = window.frameGeometry();
        QVERIFY(window.geometry().top() > outer.top()); // there is a title bar to keep
        QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())));
        // Its own size where the screen has room for it, else the screen's.
        QCOMPARE(outer.size(), ownSize.boundedTo(available.size()));
        // It can be made as small as the screen, whatever its controls need.
        QVERIFY(window.minimumSize().width() <= available.width());
        QVERIFY(window.minimumSize().height() <= available.height());
    }

private slots:
    void mainWindowOpensWithinTheScreen()
    {
        FormFixture form;
        CheckWithinTheScreen(*form, {680, 476});
    }

    // Made larger, the main window's chart takes the room: 1200 x 800 at 1× gives it more than
    // twice the plot it had.
    void mainWindowGivesTheChartTheRoom()
    {
        FormFixture form;
        form.ClickSimulate();
        Settle();
        const QSizeF plot = ChartInspector(*form->Chart1).PlotInView().size();
        const QSize frame = form->frameGeometry().size() - form->size();
        const QSize larger = QApplication::primaryScreen()->devicePixelRatio() == 1
                                 ? QSize(1200, 780)
                                 : form->frameGeometry().size() + QSize(200, 150);
        form->resize(larger - frame);
        Settle();
        QCOMPARE(form->frameGeometry().size(), larger);
        const QSizeF grown = ChartInspector(*form->Chart1).PlotInView().size();
        const QSize gained = larger - frame - form->minimumSize();
        QVERIFY(grown.width() >= plot.width() + gained.width() - 1);
        QVERIFY(grown.height() >= plot.height() + gained.height() - 1);
        if (larger == QSize(1200, 780))
            QVERIFY(grown.width() * grown.height() >= 2 * plot.width() * plot.height());
    }

    void fallWindowOpensWithinTheScreen()
    {
        FormFixture form;
        QTest::keyClick(form.operator->(), Qt::Key_8, Qt::ControlModifier);
        TFallWindow &window = form->FallWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CheckWithinTheScreen(window, {990, 700});
        // Made smaller, the graphs share what is left and the table keeps its columns.
        const QSize smaller = window.size() * 3 / 4;
        window.resize(smaller);
        Settle();
        QCOMPARE(window.size(), smaller.expandedTo(window.minimumSize()));
        const QRect inside = window.rect();
        for (TChart *chart : {window.TiltChart, window.HeightChart, window.SpeedChart,
                              window.ForceChart, window.EnergyChart}) {
            const QRect place(chart->mapTo(&window, QPoint()), chart->size());
            QVERIFY(inside.contains(place));
            QVERIFY(chart->width() >= 150 && chart->height() >= 110);
        }
    }

    void smallWindowOpensCentredWithinTheScreen()
    {
        TForm form;
        form.SetOuterSize({300, 200});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        const QRect outer = form.frameGeometry();
        QCOMPARE(outer.size(), QSize(300, 200));
        QVERIFY(available.contains(outer));
        QVERIFY(std::abs(outer.center().x() - available.center().x()) <= 1);
        QVERIFY(std::abs(outer.center().y() - available.center().y()) <= 1);
    }
};

LADDER_TEST_MAIN(PlacementTest)
#include "tst_placement.moc"
