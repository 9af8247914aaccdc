// The chart's data as CSV, its rows formatted on several threads: the text of a plain row-by-row
// loop across chunk boundaries, with threads refused, on a device that fails at any byte, with a
// data column of the wrong length, a chunk whose allocation fails; never more than a few chunks
// ahead of the device, and no thread left behind.
#include "core/Errors.h"
#include "core/ParallelCsv.h"
#include "core/SharedWork.h"
#include "platform/chart/ChartExport.h"

#include <QIODevice>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {
constexpr int Chunk = int(DataCsvChunkRows);

// Points whose texts differ in length from row to row, so that chunks do too.
std::vector<QPointF> Points(int count)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(i * 1e-3 + 0.1 * std::sin(i), 1.0 / (i + 1));
    return points;
}

long double LeadingValue(size_t index)
{
    return 30 + static_cast<long double>(index) / 7;
}

void AppendNumber(QByteArray &text, auto value)
{
    char buffer[64];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

// The file as a plain loop writes it, a row at a time, straight from std::to_chars.
QByteArray RowByRow(const std::vector<QPointF> &points, bool withLeading)
{
    QByteArray text = withLeading ? "tilt,x,y\r\n" : "x,y\r\n";
    for (size_t i = 0; i < points.size(); ++i) {
        if (withLeading) {
            AppendNumber(text, LeadingValue(i));
            text.append(',');
        }
        AppendNumber(text, points[i].x());
        text.append(',');
        AppendNumber(text, points[i].y());
        text.append("\r\n");
    }
    return text;
}

// A column that hands over `count` values, counting them as it goes.
struct CountedColumn
{
    DataColumn column;
    std::atomic<size_t> handed = 0;

    explicit CountedColumn(size_t count)
    {
        column = {"tilt", [this, count](const std::function<void(long double)> &each) {
                      for (size_t i = 0; i < count; ++i) {
                          handed = i + 1;
                          each(LeadingValue(i));
                      }
                  }};
    }
};

// A device with room for so many bytes: a write takes what still fits and the next one fails,
// as on a nearly full disk. It notes how far the column was ahead of the rows written.
class RoomDevice : public QIODevice
{
public:
    explicit RoomDevice(qint64 room, const CountedColumn *column = nullptr)
        : room_(room), column_(column)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QByteArray written;
    size_t mostAhead = 0; // values handed over beyond the rows written, at any write

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (room_ == 0) {
            setErrorString(QStringLiteral("Нет места на устройстве"));
            return -1;
        }
        const qint64 taken = std::min(size, room_);
        room_ -= taken;
        rowEnds_ += QByteArrayView(data, taken).count('\n');
        written.append(data, taken);
        if (column_) {
            const size_t rows = size_t(std::max<qint64>(rowEnds_ - 1, 0));
            mostAhead = std::max(mostAhead,
                                 column_->handed.load() - std::min(rows, column_->handed.load()));
        }
        return taken;
    }

private:
    qint64 room_;
    qint64 rowEnds_ = 0;
    const CountedColumn *column_;
};

// While it lives, starts the shared work's helper threads and counts those whose work has not
// ended; past `allowed` the system refuses them. Counting the process's threads would not do: a
// thread that has been joined may still be listed for a moment while the kernel ends it.
class HelperThreads
{
public:
    explicit HelperThreads(int allowed = std::numeric_limits<int>::max())
    {
        core::SharedWork::SetStarter([this, allowed](std::function<void()> body) {
            if (started_ >= allowed)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started_;
            ++unfinished_;
            return std::jthread([this, body = std::move(body)] {
                body();
                --unfinished_;
            });
        });
    }
    ~HelperThreads() { core::SharedWork::SetStarter({}); }
    HelperThreads(const HelperThreads &) = delete;
    HelperThreads &operator=(const HelperThreads &) = delete;

    int Unfinished() const { return unfinished_; }

private:
    std::atomic<int> started_ = 0;
    std::atomic<int> unfinished_ = 0;
};

// Where two texts first differ, for a failure's message.
QByteArray FirstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const auto [a, e] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const qsizetype at = a - actual.begin();
    return "sizes " + QByteArray::number(actual.size()) + " and " +
           QByteArray::number(expected.size()) + ", first difference at " + QByteArray::number(at) +
           ": «" + actual.mid(at, 40) + "» for «" + expected.mid(at, 40) + "»";
}
} // namespace

class TestDataCsv : public QObject
{
    Q_OBJECT

private slots:
    // Every chunking of the rows, on any number of threads, writes what the plain loop writes,
    // and the column is never more than a few chunks ahead of the device.
    void rowsAsWrittenOneByOne_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withLeading");
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("threadsAllowed"); // -1: as many as asked for
        QTest::newRow("no rows") << 0 << true << 8 << -1;
        QTest::newRow("no rows, no column") << 0 << false << 8 << -1;
        QTest::newRow("one row") << 1 << true << 8 << -1;
        QTest::newRow("a chunk less one") << Chunk - 1 << true << 8 << -1;
        QTest::newRow("a chunk") << Chunk << true << 8 << -1;
        QTest::newRow("a chunk and one") << Chunk + 1 << true << 8 << -1;
        QTest::newRow("two chunks") << 2 * Chunk << true << 8 << -1;
        QTest::newRow("many chunks, 8 cores") << 37 * Chunk + 123 << true << 8 << -1;
        QTest::newRow("many chunks, no column") << 37 * Chunk + 123 << false << 8 << -1;
        QTest::newRow("many chunks, one core") << 9 * Chunk + 5 << true << 1 << -1;
        QTest::newRow("no thread starts") << 9 * Chunk + 5 << true << 8 << 0;
        QTest::newRow("no thread starts, no column") << 9 * Chunk + 5 << false << 8 << 0;
        QTest::newRow("two threads of seven start") << 20 * Chunk + 5 << true << 8 << 2;
    }
    void rowsAsWrittenOneByOne()
    {
        QFETCH(int, rows);
        QFETCH(bool, withLeading);
        QFETCH(int, cores);
        QFETCH(int, threadsAllowed);
        const std::vector<QPointF> points = Points(rows);
        const QByteArray expected = RowByRow(points, withLeading);
        CountedColumn column(points.size());
        RoomDevice device(expected.size(), &column);
        HelperThreads helpers(threadsAllowed >= 0 ? threadsAllowed
                                                  : std::numeric_limits<int>::max());
        WriteDataCsv(points, withLeading ? column.column : DataColumn{}, device, cores);
        QVERIFY2(device.written == expected, FirstDifference(device.written, expected));
        QCOMPARE(helpers.Unfinished(), 0);
        // The unwritten chunks, each thread's two, and the one the column is filling.
        const size_t unwritten = size_t(cores) * core::ParallelCsv::UnwrittenPerThread + 1;
        QVERIFY2(device.mostAhead <= unwritten * DataCsvChunkRows,
                 QByteArray::number(qulonglong(device.mostAhead)));
    }

    // A device that fails at any byte ends the save with its reason: what it took is the file's
    // beginning, the column is asked for no more than a few chunks past the failure, and no
    // thread is left formatting.
    void failingDeviceStopsTheSave_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("cores");
        QTest::newRow("no room") << 0 << 4;
        QTest::newRow("within the header") << 5 << 4;
        QTest::newRow("the header alone") << 10 << 4;
        QTest::newRow("within the second chunk") << 600'000 << 4;
        QTest::newRow("within the second chunk, one core") << 600'000 << 1;
        QTest::newRow("all but the last byte") << -1 << 4;
    }
    void failingDeviceStopsTheSave()
    {
        QFETCH(int, room);
        QFETCH(int, cores);
        const std::vector<QPointF> points = Points(40 * Chunk);
        const QByteArray whole = RowByRow(points, true);
        const qint64 fits = room < 0 ? whole.size() - 1 : room;
        CountedColumn column(points.size());
        RoomDevice device(fits, &column);
        HelperThreads helpers;
        try {
            WriteDataCsv(points, column.column, device, cores);
            QFAIL("the save went on after the device failed");
        } catch (const EError &error) {
            QCOMPARE(error.Message(), QStringLiteral("Нет места на устройстве"));
        }
        QVERIFY2(device.written == whole.left(fits),
                 FirstDifference(device.written, whole.left(fits)));
        QCOMPARE(helpers.Unfinished(), 0);
        if (room >= 0) {
            const size_t chunksWritten = size_t(fits) / (whole.size() / 40) + 1;
            const size_t most =
                chunksWritten + size_t(cores) * core::ParallelCsv::UnwrittenPerThread + 1;
            QVERIFY2(column.handed <= most * DataCsvChunkRows,
                     QByteArray::number(qulonglong(column.handed)));
        }
    }

    // A column that hands over more or fewer values than there are points says which, before,
    // at and after a chunk's end, and leaves no thread behind.
    void columnOfTheWrongLength_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("values");
        QTest::addColumn<QString>("message");
        const QString more = QStringLiteral("В столбце данных больше значений, чем точек");
        const QString fewer = QStringLiteral("В столбце данных меньше значений, чем точек");
        QTest::newRow("one value, no points") << 0 << 1 << more;
        QTest::newRow("one too many after whole chunks") << 3 * Chunk << 3 * Chunk + 1 << more;
        QTest::newRow("one too many within a chunk") << 3 * Chunk + 7 << 3 * Chunk + 8 << more;
        QTest::newRow("none for one point") << 1 << 0 << fewer;
        QTest::newRow("a chunk short, at its end") << 3 * Chunk << 2 * Chunk << fewer;
        QTest::newRow("one short within a chunk") << 3 * Chunk + 7 << 3 * Chunk + 6 << fewer;
    }
    void columnOfTheWrongLength()
    {
        QFETCH(int, points);
        QFETCH(int, values);
        QFETCH(QString, message);
        CountedColumn column{size_t(values)};
        RoomDevice device(1 << 30);
        HelperThreads helpers;
        try {
            WriteDataCsv(Points(points), column.column, device, 4);
            QFAIL("a column of the wrong length was written");
        } catch (const EError &error) {
            QCOMPARE(error.Message(), message);
        }
        QCOMPARE(helpers.Unfinished(), 0);
    }

    // A chunk whose formatting fails (here an allocation) ends the writing with its failure:
    // nothing of it or after it reaches the device, the chunks more than a few past it are never
    // formatted, and no thread is left.
    void failingChunkStopsTheRest_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<int>("cores");
        QTest::newRow("the first") << 0 << 4;
        QTest::newRow("the sixth") << 5 << 4;
        QTest::newRow("the sixth, one core") << 5 << 1;
        QTest::newRow("the last") << 39 << 4;
    }
    void failingChunkStopsTheRest()
    {
        QFETCH(int, failing);
        QFETCH(int, cores);
        constexpr int Chunks = 40;
        constexpr int Rows = 1000;
        const auto chunk = [](int index) {
            return [index](CsvText &text) {
                for (int row = 0; row < Rows; ++row) {
                    text.Number(double(index * Rows + row) / 3);
                    text.EndRow();
                }
            };
        };
        QByteArray before;
        for (int index = 0; index < failing; ++index) {
            CsvText text(before);
            chunk(index)(text);
        }
        RoomDevice device(1 << 30);
        std::atomic<int> begun = 0;
        HelperThreads helpers;
        try {
            core::ParallelCsv csv(device, cores - 1);
            for (int index = 0; index < Chunks; ++index) {
                csv.Post([&, index](CsvText &text) {
                    ++begun;
                    if (index == failing)
                        throw std::bad_alloc();
                    chunk(index)(text);
                });
            }
            csv.Finish();
            QFAIL("the writing went on after a chunk failed");
        } catch (const std::bad_alloc &) {
        }
        // Every chunk before it that could wait no longer was written, and nothing else.
        const int window = cores * core::ParallelCsv::UnwrittenPerThread;
        QVERIFY(before.startsWith(device.written));
        QVERIFY(device.written.count('\n') >= qsizetype(std::max(failing - window, 0)) * Rows);
        QVERIFY(begun <= failing + window + 1);
        QCOMPARE(helpers.Unfinished(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataCsv)
#include "tst_datacsv.moc"
