// The real fall's CSV files: their columns, every value read back to the very double it was, a
// decimal point in a comma locale, and a device that fails.
#include "app/FallCsv.h"
#include "app/FallPlot.h"
#include "core/Errors.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>

#include <charconv>

namespace {
// The rows of a CSV text, each split at its commas; every row ends in CR LF.
QList<QList<QByteArray>> Rows(const QByteArray &text)
{
    QList<QList<QByteArray>> rows;
    QList<QByteArray> lines = text.split('\n');
    // Text that ends in a line feed splits into one empty piece after the last row: "a\r\nb\r\n"
    // gives "a\r", "b\r" and "". Dropping it keeps the row count exact.
    if (lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        // A single line without its CR empties the whole result, so the row count compared in the
        // test no longer matches.
        if (!line.endsWith('\r'))
            return {};
        line.chop(1);
        rows << line.split(',');
    }
    return rows;
}

// Parses with std::from_chars, which takes only a point as the decimal separator whatever the
// locale. The whole field must be consumed; otherwise the result is NAN, which equals nothing, so
// the caller's == fails.
double Read(const QByteArray &field)
{
    double value = 0;
    const auto [end, error] = std::from_chars(field.constData(), field.constEnd(), value);
    return error == std::errc() && end == field.constEnd() ? value : NAN;
}
} // namespace

class TestFallCsv : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, failed ones too, so the German default set below
    // does not reach the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void samplesAndEventsReadBackExactly()
    {
        // A number written with this locale's comma would split into two fields in Rows and break
        // the column count checked below.
        QLocale::setDefault(QLocale(QLocale::German));
        FallParameters parameters;
        // Friction stops the slide after the impact, which gives the "rest" event expected at the
        // end.
        parameters.floorFriction = 0.1L;
        const FallResult fall = SimulateFall(parameters);
        const std::vector<FallSample> samples = FallRows(fall);

        QBuffer samplesFile, eventsFile;
        QVERIFY(samplesFile.open(QIODevice::WriteOnly) && eventsFile.open(QIODevice::WriteOnly));
        WriteFallSamplesCsv(samples, samplesFile);
        WriteFallEventsCsv(fall.Events(), eventsFile);

        const QList<QList<QByteArray>> rows = Rows(samplesFile.data());
        // The extra row is the header. This check also keeps the index i + 1 below in range.
        QCOMPARE(rows.size(), qsizetype(samples.size()) + 1);
        QCOMPARE(rows.front(), (QList<QByteArray>{"t", "tilt", "foot_x", "top_x", "top_y", "step_x",
                                                  "step_y", "wall_force", "floor_force", "energy",
                                                  "wall_friction", "floor_friction"}));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const FallSample &s = samples[i];
            // In the header's order, since fields are matched by position; the comparison is
            // exact, with no tolerance.
            const double expected[] = {s.t,          s.tilt,   s.footX,        s.topX,
                                       s.topY,       s.stepX,  s.stepY,        s.wallForce,
                                       s.floorForce, s.energy, s.wallFriction, s.floorFriction};
            const QList<QByteArray> &row = rows[qsizetype(i) + 1];
            QCOMPARE(row.size(), qsizetype(std::size(expected)));
            for (std::size_t c = 0; c < std::size(expected); ++c)
                QVERIFY2(Read(row[qsizetype(c)]) == expected[c], row[qsizetype(c)]);
        }

        const QList<QList<QByteArray>> events = Rows(eventsFile.data());
        QCOMPARE(events.front(),
                 (QList<QByteArray>{"event", "t", "tilt", "top_x", "top_y", "top_speed", "person_x",
                                    "person_y", "person_speed"}));
        QCOMPARE(events.size(), qsizetype(fall.Events().size()) + 1);
        QList<QByteArray> names;
        for (qsizetype i = 1; i < events.size(); ++i) {
            // Row 0 is the header, so row 1 belongs to event 0.
            const FallEvent &event = fall.Events()[std::size_t(i - 1)];
            names << events[i].front();
            // The person_ columns carry the event's step values.
            const double expected[] = {event.t,        event.tilt,  event.topX,  event.topY,
                                       event.topSpeed, event.stepX, event.stepY, event.stepSpeed};
            // Field 0 is the event's name, so value c stands in field c + 1.
            for (std::size_t c = 0; c < std::size(expected); ++c)
                QVERIFY2(Read(events[i][qsizetype(c) + 1]) == expected[c],
                         events[i][qsizetype(c) + 1]);
        }
        QCOMPARE(names, (QList<QByteArray>{"start", "separation", "impact", "rest"}));
        // On the wall at the start and at the separation, flat at the impact and at rest: the
        // top's x and height are the wall and the floor themselves, no rounding's residue.
        for (const qsizetype i : {1, 2})
            QCOMPARE(events[i][3], QByteArray("0"));
        // Column 4 is top_y. The text itself is compared, so "-0" would fail here although it
        // equals 0 as a number.
        for (const qsizetype i : {3, 4})
            QCOMPARE(events[i][4], QByteArray("0"));
    }

    void aFailingDeviceIsAnError()
    {
        const FallResult fall = SimulateFall({});
        QBuffer readOnly;
        // The buffer is open but refuses writes, so the error has to come from writing, not from a
        // closed device.
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        QVERIFY_THROWS_EXCEPTION(EError, WriteFallEventsCsv(fall.Events(), readOnly));
        QVERIFY_THROWS_EXCEPTION(EError, WriteFallSamplesCsv(FallRows(fall), readOnly));
    }
};

QTEST_MAIN(TestFallCsv)
#include "tst_fallcsv.moc"
