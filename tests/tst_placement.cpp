// The windows on a small screen: within its available area, the main chart taking the room.
#include "ChartFixture.h"
#include "FormFixture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

// Calls `seen` for every event of a type the object receives.
class EventWatch : public QObject
{
public:
    EventWatch(QObject &watched, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_)
            seen_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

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

    // Whether every pixel of the control lies within each widget that holds it, up to its
    // window: none of it scrolled out of a viewport or beyond the window's edge.
    static bool WhollyShown(const QWidget &control)
    {
        const QWidget *window = control.window();
        for (const QWidget *holder = control.parentWidget(); holder;
             holder = holder->parentWidget()) {
            if (!holder->rect().contains(QRect(control.mapTo(holder, QPoint()), control.size())))
                return false;
            if (holder == window)
                return true;
        }
        return false;
    }

    static QScrollArea &ClientScroller(TForm &window)
    {
        return *qobject_cast<QScrollArea *>(window.Client()->parentWidget()->parentWidget());
    }

private slots:
    // Where the screen is smaller than the window's own size, every field and button can still
    // be brought into view whole, and the window's button then takes a real click.
    void everyControlCanBeReached_data()
    {
        QTest::addColumn<bool>("fallWindow");
        QTest::newRow("main window") << false;
        QTest::newRow("fall window") << true;
    }
    void everyControlCanBeReached()
    {
        QFETCH(bool, fallWindow);
        FormFixture form;
        TForm *window = form.operator->();
        if (fallWindow) {
            QTest::keyClick(window, Qt::Key_8, Qt::ControlModifier);
            window = &form->FallWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        Settle();
        QList<QWidget *> controls;
        for (TEdit *field : window->findChildren<TEdit *>())
            controls << field;
        for (TButton *button : window->findChildren<TButton *>())
            controls << button;
        QCOMPARE(controls.size(), fallWindow ? 8 : 7);
        for (QWidget *control : controls) {
            window->ShowControl(control);
            Settle();
            QVERIFY2(WhollyShown(*control), qPrintable(control->objectName()));
        }

        if (fallWindow) {
            TFallWindow &fall = form->FallWindow();
            form.Retype(fall.GravityEdit, QStringLiteral("5"));
            fall.ShowControl(fall.CalculateButton);
            Settle();
            QVERIFY(WhollyShown(*fall.CalculateButton));
            QTest::mouseClick(fall.CalculateButton, Qt::LeftButton);
            QCOMPARE(form.TakeErrors(), QStringList());
            QCOMPARE(double(fall.Conditions().gravity), 5.0);
            return;
        }
        // A user tabs from the last field to «Моделировать»: it comes into view.
        form->ShowControl(form->Edit6);
        form->Edit6->setFocus();
        QTest::keyClick(form->Edit6, Qt::Key_Tab);
        Settle();
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QVERIFY(WhollyShown(*form->Button1));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        Settle();
        QCOMPARE(form.TakeErrors(), QStringList());
        // 30° to 90° by 1°.
        QCOMPARE(form->Series1->Count(), 61);
    }

    // On a screen too small for it the main window opens with «Моделировать» out of view and a
    // scroll bar to reach it; on one large enough no scroll bar shows and every control is
    // where the window's own layout puts it.
    void scrollBarsOnlyWhereTheWindowIsTooSmall()
    {
        FormFixture form;
        Settle();
        QScrollArea &scroller = ClientScroller(*form);
        const bool small = form->frameGeometry().height() < 476;
        QCOMPARE(scroller.verticalScrollBar()->isVisible(), small);
        QCOMPARE(WhollyShown(*form->Button1), !small);
        if (small)
            return;
        QVERIFY(!scroller.horizontalScrollBar()->isVisible());
        QCOMPARE(form->Client()->size(), form->size());
        QCOMPARE(QRect(form->Button1->mapTo(form.operator->(), QPoint()), form->Button1->size()),
                 QRect(48, 368, 113, 41));
        QCOMPARE(QRect(form->Chart1->mapTo(form.operator->(), QPoint()), form->Chart1->size()),
                 QRect(207, 8, 458, 425));
    }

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
        // On a screen smaller than the window the client area starts larger than the window
        // and scrolls; the chart grows by what the area gains.
        const QSize client = form->Client()->size();
        const QSize frame = form->frameGeometry().size() - form->size();
        const QSize larger = QApplication::primaryScreen()->devicePixelRatio() == 1
                                 ? QSize(1200, 780)
                                 : form->frameGeometry().size() + QSize(200, 150);
        form->resize(larger - frame);
        Settle();
        QCOMPARE(form->frameGeometry().size(), larger);
        const QSizeF grown = ChartInspector(*form->Chart1).PlotInView().size();
        const QSize gained = larger - frame - client;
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

    // The window is fitted to its frame and the screen before its controls are first shown: the
    // chart is resized, and so laid out, once, at the size it opens with.
    void chartIsLaidOutOnceAtTheOpeningSize()
    {
        TForm1 form;
        QList<QSize> sizes;
        EventWatch resizes(*form.Chart1, QEvent::Resize, [&] { sizes << form.Chart1->size(); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(sizes, QList<QSize>{form.Chart1->size()});
        const QSize frame = form.frameGeometry().size() - form.size();
        const QSize opening =
            QSize(680, 476).boundedTo(form.screen()->availableGeometry().size()) - frame;
        QCOMPARE(form.size(), opening);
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
