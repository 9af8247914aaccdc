// The window as a user meets it: start-up, the Simulate command, the trajectory and its errors.
#include "FormFixture.h"
#include "app/InputFields.h"
#include "core/NumberText.h"
#include "platform/chart/ChartInspector.h"

#include <QAccessible>
#include <QChart>
#include <QClipboard>
#include <QLegend>
#include <QLineSeries>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>

namespace {
// Compared whole, so a change to the program's wording or limit has to be made here as well.
const QString Refusal = QStringLiteral("Слишком малый шаг изм. угла: больше 10000000 точек.");

// The texts of the fields a user types into, in the window's order: length, count, start, step,
// number.
using Inputs = QStringList;

// The 80 bits of the value, not the padding around them.
bool SameBits(Extended a, Extended b)
{
    // Relies on the x86 layout, where the ten bytes of the value come first. Unlike ==, this tells
    // -0 from 0.
    return std::memcmp(&a, &b, 10) == 0;
}

// Within `ulps` units in the last place of the extended format. The pins hold correctly rounded
// sines and cosines; the library's lie an ulp or two off near 90 degrees, which the doubles the
// series holds do not show.
bool WithinUlps(Extended actual, Extended expected, int ulps)
{
    // Zero has no exponent to take a last place from, so it has to be met exactly.
    if (expected == 0)
        return actual == 0;
    // The significand has 64 bits, so the last place is worth 2^(e - 63). For 0.6 the exponent is
    // -1 and the unit 2^-64; four units are then 2^-62.
    const Extended ulp = std::scalbn(1.0L, std::ilogb(expected) - 63);
    return std::fabs(actual - expected) <= ulps * ulp;
}

// FNV-1a over the bits of each x and y in turn, as tests/pinned_sweeps.py takes it.
quint64 Digest(std::span<const QPointF> points)
{
    // Each coordinate goes in as one 64-bit word, where the usual FNV-1a takes single bytes; the
    // script has to do the same. The result depends on the order of the points and of x and y, and
    // tells -0 from 0.
    quint64 digest = Q_UINT64_C(0xCBF29CE484222325);
    for (const QPointF &point : points) {
        for (const double coordinate : {point.x(), point.y()})
            digest = (digest ^ std::bit_cast<quint64>(coordinate)) * Q_UINT64_C(0x100000001B3);
    }
    return digest;
}
} // namespace
// Lets Extended be the type of a test data column. The macro needs global scope, so the unnamed
// namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(Extended)

namespace {
// Puts texts into the fields as a paste would, each running its change handler.
void Enter(TForm1 &form, const Inputs &inputs)
{
    // The spacing field is not among them, as it is the program's to fill: five texts, the last of
    // them for Edit6.
    const std::span<const InputField *const> fields = TypedFields();
    QCOMPARE(inputs.size(), qsizetype(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i)
        (form.*fields[i]->edit)->setText(inputs[qsizetype(i)]);
}
} // namespace

// Each test builds a FormFixture of its own, so fields, curve and errors do not carry over from
// one test to the next. The default locale belongs to the whole process and would, hence init().
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. The tests write numbers with a decimal point, and one of them
    // switches the default locale to German.
    void init() { QLocale::setDefault(QLocale::c()); }

    void startUpShowsStoredValuesAndEmptyChart()
    {
        FormFixture form;
        QCOMPARE(form->Edit1->Text(), QStringLiteral("2"));
        QCOMPARE(form->Edit2->Text(), QStringLiteral("10"));
        QCOMPARE(form->Edit3->Text(), QStringLiteral("30"));
        QCOMPARE(form->Edit4->Text(), QStringLiteral("1"));
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.2"));
        QCOMPARE(form->Edit6->Text(), QStringLiteral("7"));
        // Divided in extended precision, as 0.2 rounded to a double is a different number.
        QCOMPARE(form->StepSpacing, 2.0L / 10);
        QCOMPARE(form->Series1->Count(), 0);
        QVERIFY(form.errors.isEmpty());
    }

    void commaLocaleShowsCommaSpacing()
    {
        // Set before the window is made, so that the numbers shown at start-up are already written
        // with a comma.
        QLocale::setDefault(QLocale(QLocale::German));
        FormFixture form;
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0,2"));
        form.Retype(form->Edit1, QStringLiteral("2,5"));
        form.ClickSimulate();
        // 2.5 / 10 = 0.25: the comma is used both in reading the length and in showing the
        // spacing.
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0,25"));
        QCOMPARE(form->Series1->Count(), 61);
        QVERIFY(form.errors.isEmpty());
    }

    void simulateDrawsTheStoredTrajectory()
    {
        FormFixture form;
        form.ClickSimulate();
        const TLineSeries &series = *form->Series1;
        QCOMPARE(series.Count(), 61);
        // Step 7 of 10 on a ladder of length 2 lies at x = 0.6 sin a, y = 1.4 cos a. At 30 degrees
        // that is 0.3 and 1.2124355.
        QVERIFY(std::fabs(series.XValue(0) - 0.3) < 1e-7);
        QVERIFY(std::fabs(series.YValue(0) - 1.2124355) < 1e-7);
        QVERIFY(std::fabs(series.XValue(60) - 0.6) < 1e-7);
        // At 90 degrees y is not 0 but slightly below it: with pi taken as 3.141593 the angle is
        // 1.73e-7 past the right angle, and 1.4 times that is 2.42e-7.
        QVERIFY(std::fabs(series.YValue(60) + 2.42e-7) < 0.01e-7);
        for (int i = 1; i < series.Count(); ++i)
            QVERIFY(series.XValue(i - 1) <= series.XValue(i));
        // The model keeps the last point at extended precision.
        QCOMPARE(static_cast<double>(form->PointY), series.YValue(60));
        // The sweep must leave the start angle as it was read, not at the 90 degrees it ended on.
        QCOMPARE(form->StartAngle, 30.0L);

        // A second run replaces the curve: 61 points again, not 122.
        form.ClickSimulate();
        QCOMPARE(series.Count(), 61);
        QVERIFY(form.errors.isEmpty());
    }

    void chartDrawsOnceBackInTheEventLoop()
    {
        FormFixture form;
        // Calls the handler directly, so control returns here before any event is processed and
        // the drawn series can be seen still empty.
        form->Button1Click(form->Button1);
        QCOMPARE(ChartInspector(*form->Chart1).DrawnSeries(0)->count(), 0);
        QApplication::processEvents();
        // Asks for some points, not 61: the drawn series is not required to hold one for each
        // point of the curve.
        QVERIFY(ChartInspector(*form->Chart1).DrawnSeries(0)->count() > 0);
        const PlotBounds bounds = ChartInspector(*form->Chart1).Bounds();
        // While the ladder tilts from 30 to 90 degrees x grows and y falls, so the first and last
        // points hold all four extremes.
        QCOMPARE(bounds.minX, form->Series1->XValue(0));
        QCOMPARE(bounds.maxX, form->Series1->XValue(60));
        QCOMPARE(bounds.minY, form->Series1->YValue(60));
        QCOMPARE(bounds.maxY, form->Series1->YValue(0));
    }

    // In Qt a push button answers Return and Enter only as a default or auto-default button, so
    // these two rows do not follow from the one for Space.
    void buttonAnswersTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void buttonAnswersTheKeyboard()
    {
        QFETCH(int, key);
        FormFixture form;
        form->Button1->setFocus();
        QTest::keyClick(form->Button1, Qt::Key(key));
        QCOMPARE(form->Series1->Count(), 61);
    }

    // Both ends of the sweep count: from 30 to 90 by 1 gives 60 steps and 61 points. A start at 90
    // still gives one point, and a start above it none, which is no error.
    void sweepCounts_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("count");
        QTest::newRow("stored") << Inputs{"2", "10", "30", "1", "7"} << 61;
        QTest::newRow("start at 90") << Inputs{"2", "10", "90", "1", "7"} << 1;
        QTest::newRow("start above 90") << Inputs{"2", "10", "90.5", "1", "7"} << 0;
        // The last accumulated tilt is 89.9999999999999992, just below 90.
        QTest::newRow("step 0.1") << Inputs{"2", "10", "30", "0.1", "7"} << 601;
        // 0.5 is exact in binary, so the sum reaches 90 exactly: 180 steps and 181 points.
        QTest::newRow("step 0.5 from 0") << Inputs{"2", "10", "0", "0.5", "7"} << 181;
        // The start itself is drawn; the next tilt would be 130 degrees.
        QTest::newRow("step past 90") << Inputs{"2", "10", "30", "100", "7"} << 1;
    }
    void sweepCounts()
    {
        QFETCH(Inputs, inputs);
        QFETCH(int, count);
        FormFixture form;
        Enter(*form, inputs);
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList());
        QCOMPARE(form->Series1->Count(), count);
    }

    // The ends of the ladder: step 0 stays on the floor, the last step on the wall, and a ladder
    // without length has both at the corner.
    void stepPositions_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("shape");
        QTest::newRow("k = 0 on the floor") << Inputs{"2", "10", "30", "1", "0"} << "floor";
        QTest::newRow("k = N on the wall") << Inputs{"2", "10", "30", "1", "10"} << "wall";
        QTest::newRow("k = N, N = 3") << Inputs{"1", "3", "0", "5", "3"} << "wall";
        QTest::newRow("L = 0 at the corner") << Inputs{"0", "10", "30", "1", "7"} << "corner";
    }
    void stepPositions()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, shape);
        FormFixture form;
        Enter(*form, inputs);
        form.ClickSimulate();
        const TLineSeries &series = *form->Series1;
        QVERIFY(series.Count() > 1);
        const double length = form->LadderLength;
        // Summed step by step at extended precision, as the sweep does, so that the angle has the
        // same rounding error at each point.
        Extended a = form->StartAngle;
        for (int i = 0; i < series.Count(); ++i, a += form->AngleStep) {
            const double r = static_cast<double>(DegToRad(a));
            if (shape == "floor") {
                // QCOMPARE compares doubles by relative difference, which against 0.0 leaves room
                // for an exact zero alone.
                QCOMPARE(series.YValue(i), 0.0);
                // The test rounds the angle to a double before taking the sine, while the program
                // computes at extended precision, so the last bits may differ.
                QVERIFY(std::fabs(series.XValue(i) - length * std::sin(r)) < 1e-15);
            } else if (shape == "wall") {
                // Unlike the zeros compared by QCOMPARE, this one may carry a rounding remainder:
                // a spacing of 2 / 10 or 1 / 3 is not exact in binary.
                QVERIFY(std::fabs(series.XValue(i)) < 1e-15);
                QVERIFY(std::fabs(series.YValue(i) - length * std::cos(r)) < 1e-15);
            } else {
                QCOMPARE(series.XValue(i), 0.0);
                QCOMPARE(series.YValue(i), 0.0);
            }
        }
    }

    // Step 7 of 5 lies beyond the ladder's top end. The spacing is 0.4, so x = (5 - 7) * 0.4 * sin
    // a, which runs from -0.4 at 30 degrees to -0.8 at 90.
    void stepAboveCountRunsInReverse()
    {
        FormFixture form;
        form->Edit6->setText(QStringLiteral("7"));
        form->Edit2->setText(QStringLiteral("5"));
        // A smaller count neither clips nor clears the number already typed.
        QCOMPARE(form->Edit6->Text(), QStringLiteral("7"));
        form.ClickSimulate();
        const TLineSeries &series = *form->Series1;
        QCOMPARE(series.Count(), 61);
        // Tilting further moves the point further behind the wall: the first point held is the
        // last one computed (90 degrees, lowest), the last is the first (30 degrees, highest).
        for (int i = 0; i < series.Count(); ++i)
            QVERIFY(series.XValue(i) < 0);
        for (int i = 1; i < series.Count(); ++i) {
            QVERIFY(series.XValue(i - 1) <= series.XValue(i));
            QVERIFY(series.YValue(i - 1) < series.YValue(i));
        }
        // The series keeps its points by rising x, so the last point computed, which the model
        // still holds, comes first.
        QCOMPARE(series.XValue(0), static_cast<double>(form->PointX));
        QVERIFY(std::fabs(series.XValue(60) - -0.4) < 1e-7);
    }

    // The rows follow the order of the read-in: length, count, start, step, then the spacing
    // worked out and shown, and the number last. A failure keeps what was taken before it and
    // leaves the rest at the old values.
    void readInFailures_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stepsDone"); // read-in steps that took effect before the failure
        QTest::newRow("length") << 1 << "x"
                                << "'x' is not a valid floating point value." << 0;
        QTest::newRow("count") << 2 << "1.5"
                               << "'1.5' is not a valid integer value." << 1;
        QTest::newRow("start") << 3 << ""
                               << "'' is not a valid floating point value." << 2;
        // A comma is no decimal point in the C locale set by init().
        QTest::newRow("step") << 4 << "1,5"
                              << "'1,5' is not a valid floating point value." << 3;
        // Zero is a valid integer, so all four fields are taken in and it is the division for the
        // spacing that fails.
        QTest::newRow("count 0") << 2 << "0"
                                 << "Floating point division by zero." << 4;
        // The number is read after the new spacing has been shown, so that spacing stays although
        // the run fails.
        QTest::newRow("number") << 6 << "q"
                                << "'q' is not a valid integer value." << 6;
        // Its magnitude does not fit 32 bits: refused like any integer out of range.
        QTest::newRow("count -2147483648") << 2 << "-2147483648"
                                           << "'-2147483648' is not a valid integer value." << 1;
        QTest::newRow("number -2147483648") << 6 << "-2147483648"
                                            << "'-2147483648' is not a valid integer value." << 6;
    }
    void readInFailures()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, stepsDone);
        FormFixture form;
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 61);
        const Extended lastX = form->PointX;
        const Extended lastY = form->PointY;
        // Zeros here would make the comparison at the end unable to tell a kept point from a
        // cleared one.
        QVERIFY(lastX != 0 && lastY != 0);
        // New values everywhere, so that what the read-in took over before failing shows.
        Enter(*form, {"3", "6", "40", "2", "5"});
        // Indexed by the number in the field's name. There is no Edit0, and Edit5 takes no typing,
        // so no row uses the null entries.
        TEdit *const edits[] = {nullptr,     form->Edit1, form->Edit2, form->Edit3,
                                form->Edit4, nullptr,     form->Edit6};
        edits[field]->setText(text);
        // A bad text is reported as soon as the field changes; those messages are dropped so that
        // the list holds just what the click reports.
        form.TakeErrors();

        form.ClickSimulate();
        // Exactly one message: the read-in stops at the first failure.
        QCOMPARE(form.TakeErrors(), QStringList{message});
        QCOMPARE(form->LadderLength, stepsDone >= 1 ? 3.0L : 2.0L);
        // In the row "count 0" the count is taken in as 0 before the division fails; in the other
        // rows that get this far it is the 6 entered above.
        QCOMPARE(form->StepCount, stepsDone >= 2 ? (field == 2 ? 0 : 6) : 10);
        QCOMPARE(form->StartAngle, stepsDone >= 3 ? 40.0L : 30.0L);
        QCOMPARE(form->AngleStep, stepsDone >= 4 ? 2.0L : 1.0L);
        // The new spacing is 3 / 6 = 0.5, shown only in the rows that fail at the number.
        QCOMPARE(form->Edit5->Text(),
                 stepsDone >= 5 ? QStringLiteral("0.5") : QStringLiteral("0.2"));
        // Stays 7 in all rows: the number is the last to be read, so no failure comes after it.
        QCOMPARE(form->StepNumber, 7);
        // A failed read-in leaves the previous curve and its last point untouched; the chart is
        // emptied only after everything has been read.
        QCOMPARE(form->Series1->Count(), 61);
        QVERIFY(SameBits(form->PointX, lastX));
        QVERIFY(SameBits(form->PointY, lastY));
    }

    // 0 / 0 is reported differently from a nonzero length over 0. The division comes before the
    // spacing is shown and the chart emptied, so both keep their old content.
    void zeroLengthOverZeroCountIsInvalid()
    {
        FormFixture form;
        form.ClickSimulate();
        form->Edit1->setText(QStringLiteral("0"));
        form->Edit2->setText(QStringLiteral("0"));
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList{"Invalid floating point operation."});
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.2"));
        QCOMPARE(form->Series1->Count(), 61);
    }

    void coordinateBeyondDoubleStopsTheSweep()
    {
        FormFixture form;
        // 2e308 is above the largest double, about 1.798e308, but well within the extended format,
        // so the read-in accepts it.
        Enter(*form, {"2e308", "1", "30", "1", "0"});
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList{"Floating point overflow."});
        // 2e308 sin a fits a double up to 64 degrees.
        const TLineSeries &series = *form->Series1;
        // The tilts from 30 to 64 degrees: 2e308 sin 64 is about 1.7976e308 and just fits, while
        // 65 degrees gives 1.81e308. The points found before the overflow stay in the chart.
        QCOMPARE(series.Count(), 35);
        QVERIFY(series.XValue(34) <= DBL_MAX);
        // The model already holds the point at 65 degrees, which was computed at extended
        // precision but could not be added to the series.
        QVERIFY(std::isinf(static_cast<double>(form->PointX)));
    }

    // The read-in has emptied the chart for the new curve, so an overflow at its first point
    // leaves the chart empty, the previous curve gone, and the new spacing shown.
    void overflowAtTheFirstPointLeavesTheChartEmpty()
    {
        FormFixture form;
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 61);
        // With step 7 of 10 the first x is 3e308 * 0.5 = 1.5e308, which fits a double; y, about
        // 6.1e308, does not. No point may be left with one coordinate alone.
        form->Edit1->setText(QStringLiteral("1e309"));
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList{"Floating point overflow."});
        QCOMPARE(form->Edit5->Text(), QStringLiteral("1E308"));
        QCOMPARE(form->Series1->Count(), 0);
    }

    // Curves worked out once by tests/pinned_sweeps.py from the formula alone, each operation
    // rounded to the extended format in the program's order; the digest takes the bits of every
    // double the series holds. The order decides bits of some points, which no tolerance sees:
    // (a × 3.141593) / 180 and a × (3.141593 / 180) differ.
    void simulateDrawsThePinnedCurve_data()
    {
        // The digest covers the doubles of the whole curve, pointX and pointY the last point
        // computed. An empty error text means that none is expected.
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("digest");
        QTest::addColumn<Extended>("pointX");
        QTest::addColumn<Extended>("pointY");
        QTest::addColumn<QString>("error");
        // The hexadecimal pins write the whole 64-bit significand as an integer:
        // 0x9999999999971115p-64 is just under 0.6, and the last y about -2.42e-7.
        QTest::newRow("stored inputs")
            << Inputs{"2", "10", "30", "1", "7"} << 61 << Q_UINT64_C(0x64EACA134456611E)
            << Extended(0x9999999999971115p-64L) << Extended(-0x822F2DED5320D025p-85L)
            << QStringLiteral("");
        QTest::newRow("step 0.1") << Inputs{"2", "10", "30", "0.1", "7"} << 601
                                  << Q_UINT64_C(0x655379D72B234F26)
                                  << Extended(0x9999999999971115p-64L)
                                  << Extended(-0x822F2DED25A0D025p-85L) << QStringLiteral("");
        // 6000 points, not 6001: 0.01 is not exact in binary, and here the sum passes 90 at the
        // last step, where the sum for 0.1 stays just below it.
        QTest::newRow("step 0.01")
            << Inputs{"2", "10", "30", "0.01", "7"} << 6000 << Q_UINT64_C(0x2BBB11932164CAC0)
            << Extended(0x999999726D9E76DFp-64L) << Extended(0xFFF611FCA47C26A0p-76L)
            << QStringLiteral("");
        // 300 points, not 301, as the summed tilt passes 90 here too; the last point is therefore
        // still a little way from the floor.
        QTest::newRow("from 0 by 0.3")
            << Inputs{"2", "10", "0", "0.3", "7"} << 300 << Q_UINT64_C(0xB2A95CBA25F9131A)
            << Extended(0x99990F9F51DFD3E4p-64L) << Extended(0xF031666625F55572p-71L)
            << QStringLiteral("");
        // The first point, at 0 degrees, is the corner itself and fits. At 1 degree x is about
        // 1.7e398, too large for a double but kept by the model, so the sweep ends with one point.
        QTest::newRow("x overflows double")
            << Inputs{"1e400", "10", "0", "1", "0"} << 1 << Q_UINT64_C(0x08328807B4EB6FED)
            << Extended(0xF4030E2578543293p1259L) << Extended(0.0L)
            << QStringLiteral("Floating point overflow.");
    }
    void simulateDrawsThePinnedCurve()
    {
        QFETCH(Inputs, inputs);
        QFETCH(int, count);
        QFETCH(quint64, digest);
        QFETCH(Extended, pointX);
        QFETCH(Extended, pointY);
        QFETCH(QString, error);
        FormFixture form;
        Enter(*form, inputs);
        form.ClickSimulate();
        QCOMPARE(form.TakeErrors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(form->Series1->Count(), count);
        // Exact to the last bit of each double, so a changed order of operations shows here even
        // where the tolerances below would let it pass.
        QCOMPARE(Digest(form->Series1->Points()), digest);
        QVERIFY(WithinUlps(form->PointX, pointX, 4));
        QVERIFY(WithinUlps(form->PointY, pointY, 4));
    }

    // The limit is 10,000,000 points, and some of these steps would not end at all: near 90 the
    // extended format has a spacing of 2^-57, about 6.9e-18, so adding 1e-22 or 1e-30 changes
    // nothing.
    void tooSmallStepIsRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("step");
        QTest::newRow("zero") << "30"
                              << "0";
        QTest::newRow("no advance at 90") << "89.99999"
                                          << "1e-30";
        QTest::newRow("far too many") << "0"
                                      << "1e-12";
        // 90 / 8e-6 = 11,250,000 points, not far above the limit.
        QTest::newRow("just too many") << "0"
                                       << "8e-6";
        QTest::newRow("stalls before 90") << "89.9999999999999"
                                          << "1e-22";
    }
    void tooSmallStepIsRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, step);
        FormFixture form;
        // Draws a curve first, so that the empty chart at the end is the refusal's doing. A failed
        // read-in keeps the old curve; a refused step does not.
        form.ClickSimulate();
        form->Edit3->setText(start);
        form->Edit4->setText(step);
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList{Refusal});
        QCOMPARE(form->Series1->Count(), 0);
    }

    void errorBoxIsModalWithIconOkAndFullStop()
    {
        FormFixture form;
        // A count of 0 is a valid integer and raises no error while it is entered; the division
        // fails at the click, after the recorder of real boxes is in place.
        form->Edit2->setText(QStringLiteral("0"));
        RealErrorBoxes boxes;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        const RealErrorBoxes::Box &box = boxes.shown.front();
        QCOMPARE(box.caption, QCoreApplication::applicationName());
        QCOMPARE(box.caption, Application->Title());
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }

    // A pasted 10,000-digit length: the box stays on the screen, and its message, unchanged,
    // wraps to the box's width and scrolls to its last line.
    void longErrorFitsTheScreen()
    {
        FormFixture form;
        // Ten thousand nines lie beyond the largest extended value, about 1.19e4932, so the text
        // is refused though it consists of digits alone.
        const QString digits(10'000, u'9');
        QApplication::clipboard()->setText(digits);
        RealErrorBoxes boxes;
        QRect frame, available;
        bool wrapped = false, reachable = false;
        // The sizes have to be taken while the box is on the screen. They are stored here and
        // checked after it has closed, since a failed QVERIFY would return from the lambda alone
        // and not from the test.
        boxes.inspect = [&](ErrorBox &box) {
            frame = box.frameGeometry();
            available = box.screen()->availableGeometry();
            auto *view = box.findChild<QTextEdit *>();
            QScrollBar *down = view->verticalScrollBar();
            wrapped = view->horizontalScrollBar()->maximum() == 0 &&
                      view->document()->size().width() <= view->viewport()->width();
            // The text's height has to be covered by what is visible plus what can be scrolled. A
            // hidden scroll bar counts for nothing, as the user could not reach the rest with it.
            reachable = view->document()->size().height() <=
                        view->viewport()->height() + (down->isVisible() ? down->maximum() : 0);
        };
        form->Edit1->setFocus();
        // The paste replaces the stored 2, so the message quotes the pasted digits and nothing
        // else.
        form->Edit1->selectAll();
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.front().text,
                 u'\'' + digits + QStringLiteral("' is not a valid floating point value."));
        QString where;
        // Written into the failure message, so that a box off the screen is reported with both
        // rectangles.
        QDebug(&where) << frame << "on" << available;
        QVERIFY2(available.contains(frame), qPrintable(where));
        QVERIFY(wrapped);
        QVERIFY(reachable);
    }

    // A full stop is added after a letter, Cyrillic included, or a digit. A text that already ends
    // in a full stop or a quote stays as it is, and an empty one stays empty.
    void errorTextEndsInFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "Floating point overflow"
                                << "Floating point overflow.";
        QTest::newRow("cyrillic") << "точек"
                                  << "точек.";
        QTest::newRow("full stop") << "done."
                                   << "done.";
        QTest::newRow("quote") << "'x'"
                               << "'x'";
        QTest::newRow("digit") << "10"
                               << "10.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorTextEndsInFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(TApplication::ErrorText(message), text);
    }

    // Positions are relative to the control's parent, in logical pixels.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("className");
        QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 8, 193, 241) << "TBevel";
        QTest::newRow("Bevel2") << "Bevel2" << QRect(8, 336, 193, 97) << "TBevel";
        QTest::newRow("Edit1") << "Edit1" << QRect(136, 56, 57, 21) << "TEdit";
        QTest::newRow("Edit2") << "Edit2" << QRect(136, 88, 57, 21) << "TEdit";
        QTest::newRow("Edit3") << "Edit3" << QRect(136, 120, 57, 21) << "TEdit";
        QTest::newRow("Edit4") << "Edit4" << QRect(136, 152, 57, 21) << "TEdit";
        QTest::newRow("Edit5") << "Edit5" << QRect(136, 184, 57, 21) << "TEdit";
        QTest::newRow("Edit6") << "Edit6" << QRect(136, 216, 57, 21) << "TEdit";
        QTest::newRow("Chart1") << "Chart1" << QRect(207, 8, 458, 425) << "TChart";
        QTest::newRow("Button1") << "Button1" << QRect(48, 368, 113, 41) << "TButton";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, className);
        FormFixture form;
        auto *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // The class name comes from the meta-object, so each control class has to be declared with
        // Q_OBJECT; otherwise its Qt base class would be named here.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QVERIFY(form->rect().contains(control->geometry()));
    }

    // The trailing spaces in some captions belong to the text: they are compared, and they count
    // towards the label's width.
    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("yellow");
        QTest::newRow("Label1") << "Label1" << QPoint(16, 56) << "Длина лестницы " << true;
        QTest::newRow("Label2") << "Label2" << QPoint(16, 88) << "Кол-во ступенек" << true;
        QTest::newRow("Label3") << "Label3" << QPoint(16, 120) << "Угол наклона " << true;
        QTest::newRow("Label4") << "Label4" << QPoint(16, 152) << "Шаг изм. угла" << true;
        QTest::newRow("Label5") << "Label5" << QPoint(16, 184) << "Расст. между ступ. " << true;
        QTest::newRow("Label6") << "Label6" << QPoint(16, 216) << "Номер ступеньки" << true;
        QTest::newRow("Label7") << "Label7" << QPoint(48, 24) << "Исходные данные" << false;
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QString, caption);
        QFETCH(bool, yellow);
        FormFixture form;
        auto *label = form->findChild<TLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->Caption(), caption);
        QCOMPARE(label->pos(), position);
        const QFontMetrics metrics(label->font());
        // The label is exactly as large as its text in its own font, so the yellow ground ends
        // with the caption.
        QCOMPARE(label->width(), metrics.horizontalAdvance(caption));
        QCOMPARE(label->height(), metrics.height());
        QCOMPARE(label->autoFillBackground(), yellow);
        if (yellow)
            QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 0));
        // The heading Label7 is the one bold label and the one without a ground of its own; the
        // six field labels are the opposite in both.
        QCOMPARE(label->font().bold(), !yellow);
        QCOMPARE(label->font().pixelSize(), 11);
    }

    void windowAndChartSettings()
    {
        FormFixture form;
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Лестница"));
        // The outer size, with the title bar and borders, not that of the client area.
        QCOMPARE(form->frameGeometry().size(), QSize(680, 476));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(form->font().pixelSize(), 11);
        QVERIFY(!form->Edit5->Enabled());
        QCOMPARE(form->Button1->text(), QStringLiteral("Моделировать"));
        QVERIFY(form->Button1->font().bold());
        const QRect screen = form->screen()->availableGeometry();
        QCOMPARE(form->frameGeometry().center(), screen.center());

        const QChart *chart = ChartInspector(*form->Chart1).Chart();
        QCOMPARE(chart->title(), QStringLiteral("Траектория падения Зорбанова"));
        QVERIFY(chart->titleFont().bold());
        QCOMPARE(chart->titleFont().pixelSize(), 12);
        QCOMPARE(chart->titleBrush().color(), QColor(Qt::black));
        QCOMPARE(chart->backgroundBrush().color(), QColor(166, 202, 240));
        QVERIFY(!chart->isPlotAreaBackgroundVisible());
        QVERIFY(!chart->legend()->isVisible());
        // The real fall's path and its separation mark come once it is first turned on.
        QCOMPARE(form->Chart1->SeriesCount(), 1);
        QCOMPARE(form->Chart1->Series(0), form->Series1);
        QVERIFY(!form->RealFallAction->isChecked());
        QCOMPARE(form->Series1->objectName(), QStringLiteral("Series1"));
        QXYSeries *drawn = ChartInspector(*form->Chart1).DrawnSeries(0);
        QCOMPARE(drawn->pen().color(), QColor(255, 0, 0));
        QVERIFY(!drawn->pointsVisible());
        // One horizontal and one vertical axis; a series attached to none would not follow the
        // chart's scales.
        QCOMPARE(drawn->attachedAxes().size(), 2);
    }

    // The etched frame: a dark line outside a light one at the top and left, a light line outside
    // a dark one at the bottom and right, each a whole pixel wide at every scale factor.
    void bevelIsEtched_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }
    void bevelIsEtched()
    {
        QFETCH(int, scale);
        FormFixture form;
        TBevel *bevel = form->Bevel1;
        // The size is in device pixels. With the ratio set below, the bevel paints in its usual
        // logical units and each of them covers scale pixels.
        QPixmap pixmap(bevel->size() * scale);
        pixmap.setDevicePixelRatio(scale);
        bevel->render(&pixmap);
        const QImage image = pixmap.toImage();
        const QRgb dark = bevel->palette().color(QPalette::Dark).rgb();
        const QRgb light = bevel->palette().color(QPalette::Light).rgb();
        // Sampled halfway along each side, away from the corners, where the dark and the light
        // lines meet.
        const int middleX = image.width() / 2, middleY = image.height() / 2;
        const int right = image.width() - 1, bottom = image.height() - 1;
        // Checks each device pixel of both lines. At scale 2 the left side has to be dark in
        // columns 0 and 1 and light in 2 and 3; the right side, from the edge inwards, light twice
        // and then dark twice.
        for (int i = 0; i < scale; ++i) {
            QCOMPARE(image.pixel(i, middleY), dark);
            QCOMPARE(image.pixel(scale + i, middleY), light);
            QCOMPARE(image.pixel(middleX, i), dark);
            QCOMPARE(image.pixel(middleX, scale + i), light);
            QCOMPARE(image.pixel(right - i, middleY), light);
            QCOMPARE(image.pixel(right - scale - i, middleY), dark);
            QCOMPARE(image.pixel(middleX, bottom - i), light);
            QCOMPARE(image.pixel(middleX, bottom - scale - i), dark);
        }
        // The first pixel inside the two lines already shows the window's colour, so the frame is
        // no thicker than that.
        QCOMPARE(image.pixel(2 * scale, middleY), bevel->palette().color(QPalette::Window).rgb());
    }

    // Made larger, the window gives the chart the room and moves nothing else; it cannot be made
    // smaller than its own size, at which every control is whole.
    void resizingGrowsTheChartAlone()
    {
        FormFixture form;
        QList<QRect> before;
        // Direct children alone: widgets inside the chart would rightly move or grow with it.
        const QList<QWidget *> controls =
            form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QWidget *control : controls)
            before << control->geometry();
        const QSize own = form->size();
        form->resize(own + QSize(300, 200));
        // Lets the resize and the layout that follows from it take effect before the positions are
        // read.
        QApplication::processEvents();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QRect expected = before[i];
            // The chart takes the whole 300 by 200, while its top left corner stays in place.
            if (controls[i] == form->Chart1)
                expected.setSize(expected.size() + QSize(300, 200));
            QCOMPARE(controls[i]->geometry(), expected);
        }
        // Asks for less than the window's own size, which has to bring it back to exactly that
        // size, with each control where it was before it grew.
        form->resize(300, 200);
        QApplication::processEvents();
        QCOMPARE(form->size(), own);
        QList<QRect> after;
        for (const QWidget *control : controls)
            after << control->geometry();
        QCOMPARE(after, before);
    }

    // The spacing field cannot be typed into; it shows the start of a long number.
    void spacingShowsTheStartOfItsNumber()
    {
        FormFixture form;
        form.Retype(form->Edit1, QStringLiteral("3.5"));
        form.Retype(form->Edit2, QStringLiteral("12"));
        form.ClickSimulate();
        // 3.5 / 12 shown with 15 significant digits.
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.291666666666667"));
        // QLineEdit puts the cursor at the end of a new text and scrolls to it; at position 0 the
        // leading digits are in view.
        QCOMPARE(form->Edit5->cursorPosition(), 0);
        // Makes sure that the number really is too long for the field, as a text that fits would
        // show its start wherever the cursor stood.
        QVERIFY(form->Edit5->fontMetrics().horizontalAdvance(form->Edit5->Text()) >
                form->Edit5->width());
        QVERIFY(form.errors.isEmpty());
    }

    // Return or Enter in any field runs «Моделировать» as a click does.
    void enterInAFieldSimulates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        // Edit5 is left out because it is disabled and cannot take the focus.
        for (const char *field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit6"})
            QTest::newRow(field) << QString::fromLatin1(field) << int(Qt::Key_Return);
        QTest::newRow("Edit1, keypad") << QStringLiteral("Edit1") << int(Qt::Key_Enter);
    }
    void enterInAFieldSimulates()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        FormFixture form;
        // A length other than the stored one, so that the spacing 3 / 10 = 0.3 proves that the key
        // ran the read-in with the current texts.
        form.Retype(form->Edit1, QStringLiteral("3"));
        auto *edit = form->findChild<TEdit *>(field);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key));
        QApplication::processEvents();
        QCOMPARE(form->Series1->Count(), 61);
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.3"));
        QCOMPARE(form->LadderLength, 3.0L);
        // The focus stays in the field, so the user can go on typing after the run.
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(form.errors.isEmpty());
    }

    void tabOrderSkipsSpacingAndChart()
    {
        FormFixture form;
        form->Edit1->setFocus();
        QStringList order{QApplication::focusWidget()->objectName()};
        // Six presses visit the five other stops and come back to Edit1, which shows that the
        // chart and the disabled spacing field are not among them.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order,
                 (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit6", "Button1", "Edit1"}));
    }

    // What a screen reader is told about each field: its name, and the label that describes it.
    void fieldsAreNamedAfterTheirLabels_data()
    {
        // The names are the captions without their trailing spaces, which a few of the labels do
        // have.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("Edit1") << 1 << "Длина лестницы";
        QTest::newRow("Edit2") << 2 << "Кол-во ступенек";
        QTest::newRow("Edit3") << 3 << "Угол наклона";
        QTest::newRow("Edit4") << 4 << "Шаг изм. угла";
        QTest::newRow("Edit5") << 5 << "Расст. между ступ.";
        QTest::newRow("Edit6") << 6 << "Номер ступеньки";
    }
    void fieldsAreNamedAfterTheirLabels()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        FormFixture form;
        auto *edit = form->findChild<TEdit *>(QStringLiteral("Edit%1").arg(number));
        auto *caption = form->findChild<TLabel *>(QStringLiteral("Label%1").arg(number));
        // The buddy is Qt's own link from a label to its field, and QLineEdit's accessible name
        // can be taken from it.
        QCOMPARE(caption->buddy(), edit);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // The relations come as pairs of an object and the kind of relation. There may be several,
        // so it is enough that one of them leads to the caption.
        const auto relations = accessible->relations(QAccessible::Label);
        QVERIFY(std::any_of(relations.begin(), relations.end(), [caption](const auto &relation) {
            return relation.first->object() == caption;
        }));
    }
};

LADDER_TEST_MAIN(TestForm)
#include "tst_form.moc"
