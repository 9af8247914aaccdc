// A long sweep as the user meets it: the wait cursor while it runs, the clicks made meanwhile, and
// an allocation that fails.
// The window's clock is the test's: each reading moves it on by a set time, so that a sweep of a
// few chunks lasts as long as the test says.
#include "FormFixture.h"
#include "model/ParallelSweep.h"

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
// A window on that clock with the long step typed in.
class LongSweepForm : public FormFixture
{
public:
    explicit LongSweepForm(milliseconds tick) : clock(tick)
    {
        (**this).Clock = [this] { return clock.Read(); };
        Retype((**this).Edit4, LongStep);
    }

    TickingClock clock;
};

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
        LongSweepForm form(milliseconds{tick});
        const TickingClock &clock = form.clock;
        form->SweepCores = cores;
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
        // Every reading a second later: the sweep lasts several seconds by the window's clock.
        LongSweepForm form(milliseconds(1000));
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

    // An allocation that fails, for the sweep's room or at a point a thread stores, ends the
    // sweep with the error box, the points before it kept, as a failing tilt would.
    void anAllocationFailureEndsTheSweepWithThePointsBefore_data()
    {
        using model::SweepChunkPoints;
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("failing"); // the tilt whose store fails; -1: the room
        for (const int cores : {1, 4}) {
            QTest::addRow("%d cores, the room", cores) << cores << -1;
            QTest::addRow("%d cores, the first point", cores) << cores << 0;
            QTest::addRow("%d cores, in the first chunk", cores) << cores << 100;
            QTest::addRow("%d cores, in a middle chunk", cores)
                << cores << 5 * SweepChunkPoints + 7;
            QTest::addRow("%d cores, the last point", cores) << cores << 99'999;
        }
    }
    void anAllocationFailureEndsTheSweepWithThePointsBefore()
    {
        QFETCH(int, cores);
        QFETCH(int, failing);
        FormFixture form;
        form->SweepCores = cores;
        form.Retype(form->Edit4, LongStep);
        TLineSeries::InjectSweepFaults({failing < 0, failing});
        form.ClickSimulate();
        TLineSeries::InjectSweepFaults({});
        QCOMPARE(form.TakeErrors(), QStringList{QStringLiteral("Недостаточно памяти.")});

        // The sweep as the model states it, up to the tilt that failed.
        const int kept = std::max(failing, 0);
        QCOMPARE(form->Series1->Count(), kept);
        Extended a = form->StartAngle;
        for (int i = 0; i < kept; ++i, a = a + form->AngleStep) {
            const QPointF expected(ToDouble(form->CalcX(DegToRad(a))),
                                   ToDouble(form->CalcY(DegToRad(a))));
            if (form->Series1->XValue(i) != expected.x() ||
                form->Series1->YValue(i) != expected.y())
                QFAIL(qPrintable(QStringLiteral("point %1 differs").arg(i)));
        }
        QCOMPARE(form->PointX, failing < 0 ? 0 : form->CalcX(DegToRad(a)));
        QCOMPARE(form->PointY, failing < 0 ? 0 : form->CalcY(DegToRad(a)));

        form.Retype(form->Edit4, QStringLiteral("0.006"));
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 10'001);
        QVERIFY(form.errors.isEmpty());
    }

    // A click the program makes has no time of its own: it always sweeps.
    void programmaticClicksAlwaysSweep()
    {
        LongSweepForm form(milliseconds(1000));
        form.ClickSimulate();
        form->PointX = Untouched;
        form->Button1->click();
        QVERIFY(form->PointX != Untouched);
    }
};

LADDER_TEST_MAIN(TestLongSweep)
#include "tst_longsweep.moc"
