#include "FormFixture.h"

#include <QScreen>

// Run on a 1280 x 800 screen at a scale factor of 2 (see CMakeLists.txt), where the window is
// larger than the screen: 640 x 400 device-independent pixels.
class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QRect available = QApplication::primaryScreen()->availableGeometry();
        if (available.width() >= 680 || available.height() >= 476)
            QSKIP("needs a screen smaller than the window");
    }

    void largeWindowKeepsTitleBarAndTopLeftOnScreen()
    {
        FormFixture form;
        const QRect available = form->screen()->availableGeometry();
        const QRect outer = form->frameGeometry();
        QCOMPARE(outer.size(), QSize(680, 476));
        QVERIFY(form->geometry().top() > outer.top()); // there is a title bar to keep
        QCOMPARE(outer.topLeft(), available.topLeft());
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
