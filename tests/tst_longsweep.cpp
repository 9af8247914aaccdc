// A long sweep as the user meets it: the wait cursor while it runs, and the clicks made meanwhile.
// The window's clock is the test's: each reading moves it on by a set time, so that a sweep of a
// few chunks lasts as long as the test says.
#include "FormFixture.h"

#include <QCursor>
#include <QGuiApplication>

#include <chrono>
#include <optional>

using std::chrono::milliseconds;

namespace {
// A clock that moves on by `tick` at each reading and notes the cursor it was read under.
struct TickingClock
{
    explicit TickingClock(milliseconds tick) : tick(tick) {}

    milliseconds now{1'000'000};
    milliseconds tick;
    QList<std::optional<Qt::CursorShape>> cursors;

    milliseconds Read()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursors << (cursor ? std::optional(cursor->shape()) : std::nullopt);
        return now += tick;
    }
};

// A step from 30 degrees that sweeps 100,000 tilts: seven chunks.
const QString LongStep = QStringLiteral("0.0006");
// Something the model can never leave in PointX: a click that sweeps overwrites it.
constexpr Extended Untouched = -12345;
} // namespace

class TestLongSweep : public QObject
{
    Q_OBJECT

private slots:
    void waitCursorDuringALongSweep_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("tick");
        QTest::addColumn<bool>("busy");
        for (const int cores : {1, 4}) {
            QTest::addRow("%d cores, short", cores) << cores << 1 << false;
            QTest::addRow("%d cores, long", cores) << cores << 40 << true;
        }
    }
    void waitCursorDuringALongSweep()
    {
        QFETCH(int, cores);
        QFETCH(int, tick);
        QFETCH(bool, busy);
        FormFixture form;
        TickingClock clock(milliseconds{tick});
        form->Clock = [&clock] { return clock.Read(); };
        form->SweepCores = cores;
        form.Retype(form->Edit4, LongStep);
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 100'000);
        QVERIFY(clock.cursors.size() > 3);
        QCOMPARE(clock.cursors.front(), std::nullopt);
        QCOMPARE(clock.cursors.contains(Qt::WaitCursor), busy);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(form.errors.isEmpty());
    }

    void clicksDuringASweepOfTheSameInputsAreDropped()
    {
        FormFixture form;
        // Every reading a second later: the sweep lasts several seconds by the window's clock.
        TickingClock clock(milliseconds(1000));
        form->Clock = [&clock] { return clock.Read(); };
        form.Retype(form->Edit4, LongStep);
        form->PointX = Untouched;
        form.ClickSimulate();
        QVERIFY(form->PointX != Untouched);

        // The next click comes a double-click interval after the first: while it swept.
        form->PointX = Untouched;
        form.ClickSimulate();
        QCOMPARE(form->PointX, Untouched);
        QCOMPARE(form->Series1->Count(), 100'000);

        // Typed meanwhile: the field keeps it, and the click after it sweeps the new inputs.
        form.Retype(form->Edit4, QStringLiteral("0.006"));
        QCOMPARE(form->Edit4->Text(), QStringLiteral("0.006"));
        form.ClickSimulate();
        QVERIFY(form->PointX != Untouched);
        QCOMPARE(form->Series1->Count(), 10'001);

        // A minute later the same inputs sweep again.
        form->PointX = Untouched;
        QTest::mouseClick(form->Button1, Qt::LeftButton, {}, QPoint(), 60'000);
        QApplication::processEvents();
        QVERIFY(form->PointX != Untouched);
        QVERIFY(form.errors.isEmpty());
    }

    // A click the program makes has no time of its own: it always sweeps.
    void programmaticClicksAlwaysSweep()
    {
        FormFixture form;
        TickingClock clock(milliseconds(1000));
        form->Clock = [&clock] { return clock.Read(); };
        form.Retype(form->Edit4, LongStep);
        form.ClickSimulate();
        form->PointX = Untouched;
        form->Button1->click();
        QVERIFY(form->PointX != Untouched);
    }
};

LADDER_TEST_MAIN(TestLongSweep)
#include "tst_longsweep.moc"
