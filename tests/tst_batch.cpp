// The batch mode: options in, files, messages and exit statuses out, as typing the texts into
// the window and clicking «Моделировать» would give.
#include "FileFaults.h"
#include "FormFixture.h"
#include "app/BatchMode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {
// What one run inside the test's own process leaves behind, kept apart so that a test can demand
// silence on one stream and an exact text on the other.
struct Outcome
{
    int status;
    QString out;
    QString err;
};

// Calls the batch mode directly, without a child process, so the run sees the test's current
// folder, default locale and any commit hook set in this process. The program's name is put first
// because the options are expected to follow it, as in a command line.
Outcome Run(const QStringList &options)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = RunBatch(QStringList{"ladder"} + options, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

// The options run in a fresh folder made current, in a German locale, where the window's fields
// would take a comma; the folder is left again at the end.
struct ScratchRun
{
    // `setUp` makes the folder's files first.
    explicit ScratchRun(const QStringList &options, const std::function<void()> &setUp = {})
    {
        // The options and `setUp` use relative names, so the folder has to be current before
        // either of them runs.
        QDir::setCurrent(folder.path());
        if (setUp)
            setUp();
        // Set after `setUp` and left set after the run, so a test can check that the run has put
        // the caller's locale back. The test class's cleanup returns it to C.
        QLocale::setDefault(QLocale(QLocale::German));
        outcome = Run(options);
    }
    // The body of a destructor runs before the members are destroyed, so the process has already
    // left the folder when QTemporaryDir removes it.
    ~ScratchRun() { QDir::setCurrent(QDir::tempPath()); }
    // Looks in the current folder, so it is valid while this object lives. QDir sorts by name,
    // hence the expected lists are in alphabetical order; hidden files are left out, and tests
    // that must notice those use Contents.
    QStringList Files() const { return QDir().entryList(QDir::Files); }

    QTemporaryDir folder;
    Outcome outcome;
};

// Prepares a test's input. A failure or a short write ends the whole test program, since checks
// made on a half-written earlier file would mean nothing.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened reads as empty bytes, so callers that need to know whether it
// exists have to check that separately.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in a folder and its subfolders, links as links, with each regular file's bytes.
QMap<QString, QByteArray> Contents(const QString &folder)
{
    // The map is ordered by relative path, so two snapshots of a folder compare equal whatever
    // order the entries were listed in.
    QMap<QString, QByteArray> contents;
    // Hidden entries are included to catch temporary files left behind, and system ones to catch
    // FIFOs, devices and links that lead nowhere. Links to folders are not entered.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // Links are tested first because isDir and isFile look through them: link.csv would
        // otherwise be recorded as a copy of a.csv, and replacing the link by a file would go
        // unnoticed. What is neither link, folder nor regular file is never opened, as reading a
        // FIFO would wait for a writer.
        if (entry.isSymLink())
            contents[name] = "-> " + QFile::encodeName(entry.symLinkTarget());
        else if (entry.isDir())
            contents[name] = "folder";
        else if (entry.isFile())
            contents[name] = ReadAll(entry.filePath());
        else
            contents[name] = "neither a file nor a folder";
    }
    return contents;
}

// The lines keep the carriage return of their CRLF ending. That is why headers are compared with a
// closing \r and rows are trimmed before they are split. A file that cannot be opened gives no
// lines, which the callers' checks of the line count reveal.
QList<QByteArray> Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // The newline at the end of the file leaves an empty piece after it: "a\r\nb\r\n" splits into
    // three, and the last is no line.
    lines.removeLast();
    return lines;
}
// A fresh window opened with options as the program's command line would, and what the options
// said on the error stream.
struct OpenedWithOptions
{
    // An empty result means that the window stays open; a number is the exit status with which the
    // program ends instead. The options come without the program's name, as in Run.
    std::optional<int> Open(const QStringList &options)
    {
        return OpenWithOptions(QStringList{"ladder"} + options, *form, err);
    }
    QString Message()
    {
        err.flush();
        return message;
    }

    FormFixture form;
    QString message;
    // Declared after `message`, whose address it holds: members are built in this order and
    // destroyed in reverse, so the string outlives the stream that writes to it.
    QTextStream err{&message};
};

// An ordinary user's, for a run of the program that permissions stop even when the tests run as
// root.
constexpr uid_t NobodyId = 65534;
} // namespace

// Most tests run the batch mode inside this process through Run or ScratchRun and compare status,
// streams and files. Where a run needs its own user, limits, environment or raw argument bytes,
// the built program is started through QProcess. Tests of refusals and failed writes take a
// snapshot with Contents before and compare it after, so a leftover file fails them as surely as a
// damaged one. The window's side is tested through OpenedWithOptions and FormFixture.
class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, also after one that failed halfway, so the German locale does not
    // leak into tests that expect a decimal point.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each set of options in a German locale, where the window's fields would take a comma:
    // the command line takes a point all the same.
    void optionSets_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        // The number of points expected in d.csv without its header; 0 means that the file is not
        // read.
        QTest::addColumn<int>("rows");

        // Appended to the options under test, so a refused row asks for two good files and its
        // empty file list shows that neither was written.
        const QStringList both{"--save-data", "d.csv", "--save-image", "i.svg"};
        // The counts fit a sweep from the stored 30° up to 90° in steps of 1°: 61 points, 60 when
        // it starts at 30.5°, and 31 in steps of 2°.
        QTest::newRow("stored values") << both << 0 << "" << QStringList{"d.csv", "i.svg"} << 61;
        QTest::newRow("point in a comma locale")
            << QStringList{"--tilt", "30.5", "--save-data", "d.csv"} << 0 << ""
            << QStringList{"d.csv"} << 60;
        // The sign of the step is dropped and not refused: -2 gives the 31 points of a step of 2.
        QTest::newRow("negative step corrected")
            << QStringList{"--tilt-step", "-2", "--save-data", "d.csv"} << 0 << ""
            << QStringList{"d.csv"} << 31;
        // A step number above the count is lowered to it, 9 to 5 here, without any message.
        // sameAsTheWindow shows the same correction in the window's field.
        QTest::newRow("step number held to the count")
            << QStringList{"--steps", "5", "--step", "9", "--save-data", "d.csv"} << 0 << ""
            << QStringList{"d.csv"} << 61;
        QTest::newRow("comma") << QStringList{"--tilt", "30,5"} + both << 1
                               << "'30,5' is not a valid floating point value." << QStringList{}
                               << 0;
        QTest::newRow("not a number")
            << QStringList{"--length", "abc"} + both << 1
            << "'abc' is not a valid floating point value." << QStringList{} << 0;
        QTest::newRow("not an integer")
            << QStringList{"--steps", "1.5"} + both << 1 << "'1.5' is not a valid integer value."
            << QStringList{} << 0;
        // A step of 0 would never reach the end of the sweep. It is caught by the limit on the
        // number of points, hence a message about too many of them.
        QTest::newRow("step of 0")
            << QStringList{"--tilt-step", "0"} + both << 1
            << "Слишком малый шаг изм. угла: больше 10000000 точек." << QStringList{} << 0;
        QTest::newRow("no steps") << QStringList{"--steps", "0"} + both << 1
                                  << "Floating point division by zero." << QStringList{} << 0;
        QTest::newRow("bad extension")
            << QStringList{"--save-data", "d.csv", "--save-image", "i.bmp"} << 1
            << "Неизвестный тип файла «i.bmp»: изображение сохраняется в PNG, SVG или PDF."
            << QStringList{} << 0;
        // The data file alone could have been saved. It is missing because one bad output holds
        // back all of them.
        QTest::newRow("no such folder, nothing written")
            << QStringList{"--save-data", "d.csv", "--save-image", "none/i.png"} << 1
            << "Не удалось сохранить файл «none/i.png»: Нет такой папки." << QStringList{} << 0;
        // Split at the x this is a width of 0 and a height of 10, not the hexadecimal number 16.
        QTest::newRow("bad size") << QStringList{"--size", "0x10"} + both << 1
                                  << "--size: «0x10» не размер ШИРИНАxВЫСОТА в пикселях."
                                  << QStringList{} << 0;
        // The limit holds for the scaled picture: 5000 pixels would pass, but at scale 2 the side
        // is 10000, above 8192.
        QTest::newRow("too large")
            << QStringList{"--size", "5000x100", "--scale", "2", "--save-image", "i.png"} << 1
            << "Изображение больше 8192 пикселей по стороне." << QStringList{} << 0;
        QTest::newRow("scale of a vector image")
            << QStringList{"--scale", "2"} + both << 1 << "--scale: только для изображения PNG."
            << QStringList{} << 0;
        QTest::newRow("picture's option without a picture")
            << QStringList{"--background", "white", "--save-data", "d.csv"} << 1
            << "--background: только с --save-image." << QStringList{} << 0;
        QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 1
                                        << "Unknown option 'colour'." << QStringList{} << 0;
        QTest::newRow("missing value")
            << QStringList{"--tilt"} << 1 << "Missing value after '--tilt'." << QStringList{} << 0;
        QTest::newRow("stray argument")
            << QStringList{"out.png"} << 1 << "Лишний аргумент «out.png»." << QStringList{} << 0;
    }
    void optionSets()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, files);
        QFETCH(int, rows);
        // Has to live to the end of the test: Files and Lines below read the current folder, which
        // is left and removed with this object.
        const ScratchRun run(options);
        QCOMPARE(run.outcome.status, status);
        QCOMPARE(run.outcome.err.trimmed(), message);
        // Standard output stays empty for good runs and refused ones alike; messages go to the
        // error stream.
        QCOMPARE(run.outcome.out, QString());
        QCOMPARE(run.Files(), files);
        // The locale is the caller's again.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        if (rows > 0) {
            const QList<QByteArray> lines = Lines(QStringLiteral("d.csv"));
            // One line more than the points, for the header.
            QCOMPARE(lines.size(), rows + 1);
            QCOMPARE(lines.front(), QByteArray("tilt,x,y\r"));
        }
    }

    // The real fall's files in a comma locale, against the frictionless closed forms: the top
    // leaves the wall at cos θ_s = ⅔·cos θ₀ at the height ⅔·L·cos θ₀, and meets the floor with
    // speed² = gL·(3 cos θ₀ − (2/9)·cos³θ₀); friction at the floor holds the ladder iff
    // tan θ₀ ≤ 2μ. A bad condition is the model's message, and no file.
    void fallOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("events");
        // This column and the next two feed the closed forms in fallOptions. Refused rows put
        // zeros there, as nothing is computed from them when the status is not 0.
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("gravity");

        const QStringList files{"--fall", "--save-data", "s.csv", "--save-events", "e.csv"};
        const QStringList fell{"start", "separation", "impact"};
        QTest::newRow("30°") << files << 0 << "" << fell << 2.0 << 30.0 << 9.81;
        QTest::newRow("60°, L 3, the Moon's g")
            << QStringList{"--tilt", "60", "--length", "3", "--gravity", "1.62"} + files << 0 << ""
            << fell << 3.0 << 60.0 << 1.62;
        QTest::newRow("1°") << QStringList{"--tilt", "1"} + files << 0 << "" << fell << 2.0 << 1.0
                            << 9.81;
        // This row and the next enclose the limit closely: tan 10° is 0.17633, just under 2·0.09 =
        // 0.18 and just over 2·0.088 = 0.176.
        QTest::newRow("held: tan 10° ≤ 2·0.09")
            << QStringList{"--tilt", "10", "--mu-floor", "0.09"} + files << 0 << ""
            << QStringList{"start", "rest"} << 2.0 << 10.0 << 9.81;
        // With friction at the floor the sliding ladder comes to rest after the impact, an event
        // that the frictionless rows do not have.
        QTest::newRow("slides: tan 10° > 2·0.088")
            << QStringList{"--tilt", "10", "--mu-floor", "0.088"} + files << 0 << ""
            << QStringList{"start", "separation", "impact", "rest"} << 2.0 << 10.0 << 9.81;
        // The fall's own time scale √(L/g) of a nanosecond and of 32 ns.
        QTest::newRow("L 1e-9, g 1e9")
            << QStringList{"--length", "1e-9", "--tilt", "30", "--gravity", "1e9"} + files << 0
            << "" << fell << 1e-9 << 30.0 << 1e9;
        // The closed forms are checked with tolerances that mostly scale with the fall, so a time
        // step or an error bound fixed in seconds would show up in this row and the one before.
        QTest::newRow("L 1, g 1e15")
            << QStringList{"--length", "1", "--tilt", "30", "--gravity", "1e15"} + files << 0 << ""
            << fell << 1.0 << 30.0 << 1e15;
        // An upright ladder has nothing to set it moving, so it goes from start to rest without a
        // separation or an impact.
        QTest::newRow("upright") << QStringList{"--tilt", "0"} + files << 0 << ""
                                 << QStringList{"start", "rest"} << 2.0 << 0.0 << 9.81;
        QTest::newRow("negative μ at the wall")
            << QStringList{"--mu-wall", "-0.1"} + files << 1
            << "Коэффициент трения о стену не может быть отрицательным." << QStringList{} << 0.0
            << 0.0 << 0.0;
        QTest::newRow("negative μ at the floor")
            << QStringList{"--mu-floor", "-1e-9"} + files << 1
            << "Коэффициент трения о пол не может быть отрицательным." << QStringList{} << 0.0
            << 0.0 << 0.0;
        QTest::newRow("g of 0") << QStringList{"--gravity", "0"} + files << 1
                                << "Ускорение свободного падения должно быть больше 0."
                                << QStringList{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative g") << QStringList{"--gravity", "-9.81"} + files << 1
                                    << "Ускорение свободного падения должно быть больше 0."
                                    << QStringList{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("g with a comma")
            << QStringList{"--gravity", "9,81"} + files << 1
            << "'9,81' is not a valid floating point value." << QStringList{} << 0.0 << 0.0 << 0.0;
        // The range of the start angle is open at 90°: a ladder that already lies on the floor has
        // no fall to compute.
        QTest::newRow("lying flat")
            << QStringList{"--tilt", "90"} + files << 1
            << "Начальный наклон должен быть не меньше 0 и меньше 90 градусов." << QStringList{}
            << 0.0 << 0.0 << 0.0;
        QTest::newRow("μ without --fall")
            << QStringList{"--mu-floor", "0.5", "--save-data", "s.csv"} << 1
            << "--mu-floor: только с --fall." << QStringList{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("events without --fall")
            << QStringList{"--save-events", "e.csv"} << 1 << "--save-events: только с --fall."
            << QStringList{} << 0.0 << 0.0 << 0.0;
    }
    void fallOptions()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, events);
        QFETCH(double, length);
        QFETCH(double, start);
        QFETCH(double, gravity);
        const ScratchRun run(options);
        QCOMPARE(run.outcome.status, status);
        QCOMPARE(run.outcome.err.trimmed(), message);
        // In alphabetical order, as Files returns them, and not in the order of the options.
        const QStringList written = status == 0 ? QStringList{"e.csv", "s.csv"} : QStringList{};
        QCOMPARE(run.Files(), written);
        if (status == 0) {
            const QList<QByteArray> samples = Lines(QStringLiteral("s.csv"));
            QCOMPARE(samples.front(),
                     QByteArray("t,tilt,foot_x,top_x,top_y,step_x,step_y,wall_force,floor_force,"
                                "energy,wall_friction,floor_friction\r"));
            QVERIFY(samples.size() > 2);
            // Eleven commas make the twelve fields of the header, in every sample.
            for (const QByteArray &line : samples)
                QCOMPARE(line.count(','), 11);
            QCOMPARE(samples[1].split(',')[1].toDouble(), start);
            // No contact pulls.
            for (qsizetype i = 1; i < samples.size(); ++i) {
                const QList<QByteArray> fields = samples[i].split(',');
                QVERIFY2(fields[7].toDouble() >= 0 && fields[8].toDouble() >= 0, samples[i]);
            }

            const QList<QByteArray> lines = Lines(QStringLiteral("e.csv"));
            QCOMPARE(lines.front(), QByteArray("event,t,tilt,top_x,top_y,top_speed,person_x,"
                                               "person_y,person_speed\r"));
            QStringList names;
            // Each event's numbers without its name, so the indexes are one less than the file's
            // columns: 0 is the time, 1 the tilt, 3 the top's height and 4 its speed.
            QList<QList<double>> values;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QList<QByteArray> fields = lines[i].trimmed().split(',');
                QCOMPARE(fields.size(), 9);
                names << QString::fromLatin1(fields.front());
                QList<double> numbers;
                for (qsizetype f = 1; f < fields.size(); ++f)
                    numbers << fields[f].toDouble();
                values << numbers;
            }
            QCOMPARE(names, events);
            // The last sample is the last event.
            QCOMPARE(samples.back().split(',')[0].toDouble(), values.back()[0]);
            const double cosStart = std::cos(start * M_PI / 180);
            const qsizetype separation = names.indexOf(QStringLiteral("separation"));
            // The closed forms hold without friction, so rows that set the floor's coefficient are
            // left out, as are those without a separation, where indexOf gives -1.
            if (separation > 0 && options.contains(QStringLiteral("--mu-floor")) == false) {
                // For a start at 30° this is acos(2/3 · 0.8660) = acos(0.57735), or 54.7356°.
                const double tilt = std::acos(2.0 / 3 * cosStart) * 180 / M_PI;
                QVERIFY2(std::fabs(values[separation][1] - tilt) < 1e-7,
                         qPrintable(QString::number(values[separation][1], 'g', 12)));
                // The impact at 90°, the top on the floor.
                QCOMPARE(names.back(), QStringLiteral("impact"));
                QCOMPARE(values.back()[1], 90.0);
                QCOMPARE(values.back()[3], 0.0);
                // The bound scales with the length. A fixed one would be meaningless for the
                // ladder of 1e-9, whose whole height lies below many absolute tolerances.
                QVERIFY(std::fabs(values[separation][3] - 2.0 / 3 * length * cosStart) <
                        1e-8 * length);
                const double speed =
                    std::sqrt(gravity * length * (3 * cosStart - 2.0 / 9 * std::pow(cosStart, 3)));
                QVERIFY2(std::fabs(values.back()[4] - speed) < 1e-6 * speed,
                         qPrintable(QString::number(values.back()[4], 'g', 12)));
            }
        }
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    // Two outputs that lead to one file, however it is named, are refused before anything is
    // computed: the folder stays as it was, the earlier file byte for byte.
    // --save-statics: a row a step, the floor's static μ needed with the person there against
    // the textbook's tan θ·(m/2 + M·s/L)/(m + M) for a smooth wall, `holds` flipping where the
    // floor's static μ falls short; --save-statics runs the fall's window on its own too.
    void climbStatics_data()
    {
        QTest::addColumn<QStringList>("options");
        // The options of both rows. The second row leaves out --fall to show that --save-statics
        // is accepted without it and gives the same table.
        const QStringList common{"--length",
                                 "2.5",
                                 "--steps",
                                 "8",
                                 "--step",
                                 "3",
                                 "--tilt",
                                 "20",
                                 "--person-mass",
                                 "80",
                                 "--mu-floor",
                                 "0.2",
                                 "--mu-floor-static",
                                 "0.25",
                                 "--save-statics",
                                 "c.csv"};
        QTest::newRow("with --fall") << QStringList{"--fall"} + common;
        QTest::newRow("alone") << common;
    }
    void climbStatics()
    {
        QFETCH(QStringList, options);
        const ScratchRun run(options);
        QCOMPARE(run.outcome.err, QString());
        QCOMPARE(run.outcome.status, 0);
        const QList<QByteArray> lines = Lines(QStringLiteral("c.csv"));
        // The header and the steps 0 to 8: the table begins at the foot of the ladder, before the
        // first step, and has the person on each step in turn, although --step names the third.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.front(), QByteArray("step,s,mu_floor_needed,holds\r"));
        const double tan20 = std::tan(20 * M_PI / 180);
        for (int k = 0; k <= 8; ++k) {
            const QList<QByteArray> fields = lines[k + 1].trimmed().split(',');
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[0].toInt(), k);
            QCOMPARE(fields[1].toDouble(), 2.5 * k / 8);
            // With s/L = k/8 the length cancels out; 10 is the ladder's mass, 80 the person's and
            // 90 their sum. For k = 5 this is 0.36397 · 55 / 90 = 0.2224, for k = 6 it is 0.36397
            // · 65 / 90 = 0.2629.
            const double needed = tan20 * (10.0 / 2 + 80.0 * k / 8) / 90;
            QVERIFY(std::fabs(fields[2].toDouble() - needed) < 1e-14);
            QCOMPARE(fields[3], QByteArray(needed <= 0.25 ? "1" : "0"));
        }
        QCOMPARE(lines[6].trimmed().split(',')[3], QByteArray("1"));
        QCOMPARE(lines[7].trimmed().split(',')[3], QByteArray("0"));
    }

    // A static coefficient below its kinetic one is the batch mode's failure, and no file.
    void staticBelowKineticRefused()
    {
        // The coefficients appear in the message with a decimal point although ScratchRun has set
        // a German locale.
        const ScratchRun run(
            {"--fall", "--mu-wall", "0.3", "--mu-wall-static", "0.2", "--save-events", "e.csv"});
        QCOMPARE(run.outcome.status, 1);
        QVERIFY2(run.outcome.err.contains(
                     QStringLiteral("Коэффициент трения покоя о стену 0.2 не может быть "
                                    "меньше коэффициента скольжения 0.3")),
                 qPrintable(run.outcome.err));
        QCOMPARE(run.Files(), QStringList());
    }

    void oneFileTwiceRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // --fall comes along because --save-events is refused without it, which would hide the
        // message under test.
        const auto both = [](const char *first, const char *second) {
            return QStringList{"--fall", "--save-data", first, "--save-events", second};
        };
        // The options are named in the order data, events, image, and the file is given as typed
        // for the second of them: "./a.csv" keeps its "./".
        const auto named = [](const char *first, const char *second, const char *name) {
            return QStringLiteral("--%1 и --%2 называют один файл «%3».").arg(first, second, name);
        };
        QTest::newRow("same text")
            << both("a.csv", "a.csv") << named("save-data", "save-events", "a.csv");
        QTest::newRow("./") << both("a.csv", "./a.csv")
                            << named("save-data", "save-events", "./a.csv");
        QTest::newRow("..") << both("sub/../a.csv", "a.csv")
                            << named("save-data", "save-events", "a.csv");
        QTest::newRow("a link") << both("link.csv", "a.csv")
                                << named("save-data", "save-events", "a.csv");
        QTest::newRow("a link to a link") << both("link-to-link.csv", "sub/../link.csv")
                                          << named("save-data", "save-events", "sub/../link.csv");
        // Two hard links are equal names of one file, and no resolving of paths brings them
        // together. The file's own identity has to be compared.
        QTest::newRow("a hard link")
            << both("a.csv", "hard.csv") << named("save-data", "save-events", "hard.csv");
        // The reverse case: new.csv does not exist, so there is no file whose identity could be
        // compared, and the link's target has to be followed by name.
        QTest::newRow("a link to a file not yet there")
            << both("new.csv", "dangling.csv") << named("save-data", "save-events", "dangling.csv");
        // The sweep would fail: the names are refused before it.
        QTest::newRow("before the sweep") << QStringList{"--steps", "0"} + both("a.csv", "./a.csv")
                                          << named("save-data", "save-events", "./a.csv");
        QTest::newRow("data and image")
            << QStringList{"--save-data", "i.png", "--save-image", "i.png"}
            << named("save-data", "save-image", "i.png");
        // The pair that collides does not include the first output, so comparing the others with
        // the first alone would miss it.
        QTest::newRow("events and image, the data elsewhere")
            << QStringList{"--fall",    "--save-data",  "d.csv",      "--save-events",
                           "sub/i.svg", "--save-image", "sub/./i.svg"}
            << named("save-events", "save-image", "sub/./i.svg");
    }
    void oneFileTwiceRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QMap<QString, QByteArray> before;
        const ScratchRun run(options, [&] {
            WriteFile(QStringLiteral("a.csv"), "earlier\n");
            QVERIFY(QDir().mkdir(QStringLiteral("sub")));
            QVERIFY(QFile::link(QStringLiteral("a.csv"), QStringLiteral("link.csv")));
            QVERIFY(QFile::link(QStringLiteral("link.csv"), QStringLiteral("link-to-link.csv")));
            QVERIFY(QFile::link(QStringLiteral("new.csv"), QStringLiteral("dangling.csv")));
            QCOMPARE(::link("a.csv", "hard.csv"), 0);
            // Taken last, when all files and links are in place, so that a difference after the
            // run is the run's own doing.
            before = Contents(QDir::currentPath());
        });
        QCOMPARE(run.outcome.status, 1);
        // The whole error text is compared, newline included: the run says this one line and
        // nothing more.
        QCOMPARE(run.outcome.err, message + u'\n');
        QCOMPARE(Contents(run.folder.path()), before);
    }

    // A file that cannot take its name once others have taken theirs: they get the earlier
    // files of their names back, or go where there were none; nothing is left beside them.
    void laterCommitFails_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("folderInTheWay"); // else a read-only target, as an ordinary user
        QTest::addColumn<QString>("message");
        // The files take their names in the order data, events, image, so sub/b.svg fails after
        // a.csv has replaced an earlier file and sub/e.csv has appeared as a new one. Both ways of
        // undoing are needed.
        const QStringList three{"--fall",    "--save-data",  "a.csv",    "--save-events",
                                "sub/e.csv", "--save-image", "sub/b.svg"};
        QTest::newRow("read-only target")
            << three << false << "Не удалось сохранить файл «sub/b.svg»: Нет прав на запись.";
        QTest::newRow("a folder in the way of the last")
            << three << true << "Не удалось сохранить файл «sub/b.svg»: Это папка.";
        // The same obstacle one place earlier: a.csv has to be put back, and sub/c.png, whose turn
        // has not come, must not appear.
        QTest::newRow("a folder in the way of the second")
            << QStringList{"--fall",    "--save-data",  "a.csv",    "--save-events",
                           "sub/b.svg", "--save-image", "sub/c.png"}
            << true << "Не удалось сохранить файл «sub/b.svg»: Это папка.";
    }
    void laterCommitFails()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, folderInTheWay);
        QFETCH(QString, message);
        QMap<QString, QByteArray> before;
        // Shared by both branches. It uses relative names, so the caller has to make the folder
        // current first.
        const auto setUp = [&] {
            // a.csv is there before, sub/e.csv and sub/c.png are new.
            WriteFile(QStringLiteral("a.csv"), "earlier a\n");
            // Set explicitly because the umask may have removed write access. The ordinary user
            // must be able to replace this file, or the run would stop here and not at sub/b.svg.
            QCOMPARE(chmod("a.csv", 0666), 0);
            QVERIFY(QDir().mkdir(QStringLiteral("sub")));
            WriteFile(QStringLiteral("sub/b.svg"), "earlier b\n");
            // Readable but not writable: root owns the file when the tests run as root, and the
            // ordinary user then reads it through the permission for others.
            QVERIFY(QFile::setPermissions(QStringLiteral("sub/b.svg"),
                                          QFileDevice::ReadOwner | QFileDevice::ReadOther));
            // Opens both folders to everyone, so creating and renaming files in them succeeds and
            // the target's own permissions are the one obstacle.
            for (const char *folder : {".", "sub"})
                QCOMPARE(chmod(folder, 0777), 0);
            before = Contents(QDir::currentPath());
        };
        if (folderInTheWay) {
            // Once the files before it have taken their names, sub/b.svg is a folder of a file.
            SafeFileSet::SetCommitHook([](const QString &path) {
                // The hook is called for each file with its name as given in the options. Waiting
                // for this one lets the files before it take their names first.
                if (path != u"sub/b.svg")
                    return;
                QFile::remove(path);
                // The folder gets a subfolder, as an empty one could still be removed to make way
                // for the file.
                QDir().mkpath(QStringLiteral("sub/b.svg/in"));
            });
            const ScratchRun run(options, setUp);
            // The hook belongs to SafeFileSet and not to the run. It is cleared before the checks,
            // because a failing check leaves the test at once and later tests would inherit the
            // hook.
            SafeFileSet::SetCommitHook({});
            QCOMPARE(run.outcome.status, 1);
            QCOMPARE(run.outcome.err, message + u'\n');
            // Undoes what the hook did, so the comparison below sees what the program left: a.csv
            // with its earlier bytes and no new file beside it.
            QVERIFY(QDir(QStringLiteral("sub/b.svg")).removeRecursively());
            WriteFile(QStringLiteral("sub/b.svg"), "earlier b\n");
            QVERIFY(QFile::setPermissions(QStringLiteral("sub/b.svg"),
                                          QFileDevice::ReadOwner | QFileDevice::ReadOther));
            QCOMPARE(Contents(run.folder.path()), before);
        } else {
            // The program itself as an ordinary user, whom the permissions stop. A copy of it
            // where that user can run it: the build may lie in a home only its owner enters.
            QTemporaryDir programFolder;
            // QTemporaryDir makes a folder that its owner alone can enter. The ordinary user needs
            // to pass through it to start the copy.
            QCOMPARE(chmod(QFile::encodeName(programFolder.path()).constData(), 0755), 0);
            const QString program = programFolder.filePath(QStringLiteral("ladder"));
            QVERIFY(QFile::copy(QStringLiteral(LADDER_BINARY), program));
            QCOMPARE(chmod(QFile::encodeName(program).constData(), 0755), 0);
            QTemporaryDir folder;
            QDir::setCurrent(folder.path());
            setUp();
            QProcess ladder;
            ladder.setWorkingDirectory(folder.path());
            ladder.setChildProcessModifier([] {
                // Runs in the child between fork and exec. The group is changed first, since a
                // process that has given up root's user may no longer change it. The status 99
                // cannot be mistaken for the expected 1. When the tests are not run as root, the
                // user is kept as it is.
                if (geteuid() == 0 && (setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
                    _exit(99);
            });
            ladder.start(program, options);
            QVERIFY2(ladder.waitForStarted(), qPrintable(ladder.errorString()));
            QVERIFY(ladder.waitForFinished(60000));
            // Left before the checks, so that a failing one does not leave the process in a folder
            // about to be removed.
            QDir::setCurrent(QDir::tempPath());
            QCOMPARE(ladder.exitCode(), 1);
            QCOMPARE(QString::fromUtf8(ladder.readAllStandardError()), message + u'\n');
            QCOMPARE(Contents(folder.path()), before);
        }
    }

    // An earlier file that cannot take its name back (here a folder has taken it) is not lost:
    // it stays under the name it was kept by, which the message gives.
    void anEarlierFileThatCannotGoBackIsNamed()
    {
        SafeFileSet::SetCommitHook([](const QString &path) {
            // By b.svg's turn a.csv already holds the new data, with the earlier file kept aside.
            // The hook then blocks both names with folders: b.svg makes the run fail, and a.csv
            // makes the return of the earlier file fail too.
            if (path != u"b.svg")
                return;
            QFile::remove(QStringLiteral("a.csv"));
            QDir().mkpath(QStringLiteral("a.csv/in"));
            QDir().mkpath(QStringLiteral("b.svg/in"));
        });
        const ScratchRun run({"--save-data", "a.csv", "--save-image", "b.svg"},
                             [] { WriteFile(QStringLiteral("a.csv"), "earlier a\n"); });
        SafeFileSet::SetCommitHook({});
        QCOMPARE(run.outcome.status, 1);
        // The kept file has a name that begins with a dot, so it is listed only with QDir::Hidden.
        // It lies in the same folder as the file it was.
        const QStringList kept =
            QDir().entryList({QStringLiteral(".a.csv.*")}, QDir::Hidden | QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadAll(kept.first()), QByteArray("earlier a\n"));
        // The message has to give the absolute path, as that is all a user has to find the earlier
        // file by.
        QVERIFY2(run.outcome.err.contains(QStringLiteral("сохранён как «") +
                                          QDir().absoluteFilePath(kept.first()) + u'»'),
                 qPrintable(run.outcome.err));
    }

    // A fault of the device while a file is written: past a file-size limit (the program run
    // with RLIMIT_FSIZE) or a device of a fixed room (ENOSPC), halfway or at the last byte. The
    // earlier file stays byte for byte, nothing is left beside it, status 1 and one line on
    // stderr: the file and the reason.
    void deviceFaultsKeepTheEarlierFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("sizeLimit"); // else a device of a fixed room
        QTest::addColumn<int>(
            "ofWhole"); // the room in 1/1000 of the whole file, -1: all but a byte
        // One set of options for each kind of output. The file's name has to stay last, since the
        // test takes it from there.
        const QList<QStringList> outputs{{"--save-data", "old.csv"},
                                         {"--fall", "--save-data", "old.csv"},
                                         {"--fall", "--save-events", "old.csv"},
                                         {"--save-image", "old.png"},
                                         {"--save-image", "old.svg"},
                                         {"--save-image", "old.pdf"}};
        // Each output gets five rows. They differ in where the write breaks off: at the first
        // byte, halfway, and with the fixed room also at the very last byte, which shows up late
        // in saving.
        for (const QStringList &options : outputs) {
            const QByteArray name = options.join(u' ').toUtf8();
            QTest::addRow("%s, size limit 0", name.constData()) << options << true << 0;
            QTest::addRow("%s, size limit halfway", name.constData()) << options << true << 500;
            QTest::addRow("%s, no room", name.constData()) << options << false << 0;
            QTest::addRow("%s, no room halfway", name.constData()) << options << false << 500;
            QTest::addRow("%s, no room for the last byte", name.constData())
                << options << false << -1;
        }
    }
    void deviceFaultsKeepTheEarlierFile()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, sizeLimit);
        QFETCH(int, ofWhole);
        const QString name = options.back();
        qint64 whole = 0;
        {
            // A run without faults measures the whole file. The inner scope removes its folder and
            // leaves it before the real run begins.
            const ScratchRun run(options);
            QCOMPARE(run.outcome.status, 0);
            whole = QFileInfo(name).size();
        }
        // With a file of some size, the halfway and last-byte rows are truly different from the
        // row without any room.
        QVERIFY(whole > 200);
        // For a whole of 1001 bytes, 500 thousandths are 500 bytes of room, and -1 gives 1000, one
        // byte short.
        const qint64 room = ofWhole < 0 ? whole - 1 : whole * ofWhole / 1000;
        const QByteArray earlier = QByteArray("earlier\n").repeated(500);
        QTemporaryDir folder;
        WriteFile(folder.filePath(name), earlier);
        QString err;
        int status = 0;
        if (sizeLimit) {
            QProcess ladder;
            ladder.setWorkingDirectory(folder.path());
            // The limit is set in the child, so the test itself can still write files of any size.
            ladder.setChildProcessModifier([room] { FileSizeLimit::InChild(rlim_t(room)); });
            ladder.start(QStringLiteral(LADDER_BINARY), options);
            QVERIFY(ladder.waitForFinished(60000));
            // Going past RLIMIT_FSIZE raises SIGXFSZ, which kills a process by default. A normal
            // exit shows that the program has turned it into an ordinary write error.
            QCOMPARE(ladder.exitStatus(), QProcess::NormalExit);
            status = ladder.exitCode();
            err = QString::fromUtf8(ladder.readAllStandardError());
        } else {
            // In force until the end of this block, which covers the whole run. The earlier file
            // was written before it and takes none of its room.
            const FixedRoom device(room);
            QDir::setCurrent(folder.path());
            const Outcome outcome = Run(options);
            QDir::setCurrent(QDir::tempPath());
            status = outcome.status;
            err = outcome.err;
        }
        QCOMPARE(status, 1);
        QCOMPARE(err, QStringLiteral("Не удалось сохранить файл «%1»: %2.\n")
                          .arg(name, sizeLimit ? QStringLiteral("Файл больше, чем позволено")
                                               : QStringLiteral("Нет места на диске")));
        // The map has a single entry, so a temporary file left beside the earlier one, even a
        // hidden one, fails the test too.
        QCOMPARE(Contents(folder.path()), (QMap<QString, QByteArray>{{name, earlier}}));
    }

    // A name that cannot be written as given is refused before anything is computed, with
    // nothing changed: an empty one, one without bytes of its own in the file names' encoding,
    // and a target that is not a regular file, which would have been replaced by one.
    void namesRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // The empty name is tried for each option that takes a file. --fall is there for
        // --save-events, which is refused without it.
        for (const char *option : {"save-data", "save-events", "save-image"})
            QTest::addRow("--%s ''", option)
                << QStringList{"--fall", QStringLiteral("--") + QLatin1String(option), ""}
                << QStringLiteral("--%1: пустое имя файла.").arg(QLatin1String(option));
        QTest::newRow("--save-data=")
            << QStringList{"--save-data="} << "--save-data: пустое имя файла.";
        // Half of a surrogate pair stands for no character and has no bytes in UTF-8, so a file
        // could be written only under some other name than the one given.
        const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral(".csv");
        QTest::newRow("an unpaired surrogate")
            << QStringList{"--save-data", lone}
            << QStringLiteral("Не удалось сохранить файл «%1»: Имя нельзя записать в кодировке "
                              "имён файлов.")
                   .arg(lone);
        const auto notRegular = [](const char *name) {
            return QStringLiteral("Не удалось сохранить файл «%1»: Это не обычный файл.")
                .arg(QLatin1String(name));
        };
        QTest::newRow("a FIFO") << QStringList{"--save-data", "fifo"} << notRegular("fifo");
        // Following this link never arrives at a file, so it counts as something that is not a
        // regular file, not as a name still free.
        QTest::newRow("a link to itself")
            << QStringList{"--save-image", "loop.png"} << notRegular("loop.png");
        QTest::newRow("a device like /dev/full")
            << QStringList{"--save-data", "full.csv"} << notRegular("full.csv");
        // good.csv could be written by itself; the unchanged folder shows that the second name is
        // checked before the first file is made.
        QTest::newRow("a link to a FIFO, the other file good")
            << QStringList{"--fall", "--save-data", "good.csv", "--save-events", "to-fifo"}
            << notRegular("to-fifo");
        QTest::newRow("one output twice")
            << QStringList{"--save-data", "a.csv", "--save-data", "b.csv"}
            << "--save-data: не больше одного файла.";
        QTest::newRow("a folder") << QStringList{"--save-image", "folder.svg"}
                                  << "Не удалось сохранить файл «folder.svg»: Это папка.";
    }
    void namesRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const bool device = options.contains(QStringLiteral("full.csv"));
        // Making a device node takes root's rights, so this row is skipped for other users while
        // the rest still run.
        if (device && geteuid() != 0)
            QSKIP("only root makes a device node");
        QMap<QString, QByteArray> before;
        const ScratchRun run(options, [&] {
            // The numbers 1 and 7 are those of Linux's /dev/full. The node is made inside the
            // scratch folder, so the system's own device is not touched if the program should
            // replace it.
            if (device)
                QCOMPARE(mknod("full.csv", S_IFCHR | 0666, makedev(1, 7)), 0);
            QCOMPARE(mkfifo("fifo", 0600), 0);
            QVERIFY(QFile::link(QStringLiteral("fifo"), QStringLiteral("to-fifo")));
            QVERIFY(QFile::link(QStringLiteral("loop.png"), QStringLiteral("loop.png")));
            QVERIFY(QDir().mkdir(QStringLiteral("folder.svg")));
            before = Contents(QDir::currentPath());
        });
        QCOMPARE(run.outcome.status, 1);
        QCOMPARE(run.outcome.err, message + u'\n');
        QCOMPARE(Contents(run.folder.path()), before);
        // A regular file in place of the FIFO or the device would mean that the program replaced
        // it. In rows without a device full.csv does not exist and passes as well.
        for (const char *node : {"fifo", "full.csv"})
            QVERIFY(!QFileInfo(run.folder.filePath(QLatin1String(node))).isFile());
    }

    // The program's arguments are bytes: a name that does not read back to the same bytes is
    // refused, never written under another name.
    void bytesOfANameTakenAsGiven()
    {
        QTemporaryDir folder;
        QProcess shell;
        shell.setWorkingDirectory(folder.path());
        // The shell's printf produces the byte 0xFF, which never occurs in UTF-8 and which a
        // QString argument could not carry. The program's path is the script's $0, and exec puts
        // the program in the shell's place, so the exit status is its own.
        shell.start(QStringLiteral("/bin/sh"),
                    {"-c", R"sh(exec "$0" --save-data "$(printf 'a\377.csv')")sh", LADDER_BINARY});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 1);
        QCOMPARE(shell.readAllStandardError(),
                 QStringLiteral("Аргумент «a\uFFFD.csv» не в кодировке имён файлов.\n").toUtf8());
        QCOMPARE(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
        // A name in UTF-8 is written under its own bytes.
        shell.start(
            QStringLiteral("/bin/sh"),
            {"-c", R"sh(exec "$0" --save-data "$(printf '\320\264.csv')")sh", LADDER_BINARY});
        // The octal bytes 320 264 are 0xD0 0xB4, the UTF-8 form of the Cyrillic letter д.
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"д.csv"});
    }

    // The batch mode is chosen by its own options: a file, the help, the version. Qt's own
    // options and the input options alone open the window.
    void chosenMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("batch");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("-style fusion") << QStringList{"-style", "fusion"} << false;
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << false;
        QTest::newRow("-geometry") << QStringList{"-geometry", "640x480+10+10"} << false;
        // Whose letters hold those of -h and -v.
        QTest::newRow("-reverse") << QStringList{"-reverse"} << false;
        QTest::newRow("-stylesheet") << QStringList{"-stylesheet", "a.qss"} << false;
        QTest::newRow("an input") << QStringList{"--tilt", "10"} << false;
        QTest::newRow("--fall") << QStringList{"--fall", "--mu-floor", "0.2"} << false;
        // Alone it does not choose the batch mode; windowWithOptions shows that the window's path
        // then refuses it with a message.
        QTest::newRow("an unknown option") << QStringList{"--colour", "red"} << false;
        QTest::newRow("a file") << QStringList{"--save-data", "a.csv"} << true;
        QTest::newRow("a file, =") << QStringList{"--save-image=a.png"} << true;
        QTest::newRow("a file and Qt's options")
            << QStringList{"-style", "fusion", "--tilt", "10", "--save-image", "a.png"} << true;
        // The option's presence decides, not whether it is complete, so the missing name is
        // reported by the batch mode and not by a window.
        QTest::newRow("a file without its name") << QStringList{"--save-events"} << true;
        for (const char *option : {"--help", "-h", "-?", "--help-all", "--version", "-v"})
            QTest::newRow(option) << QStringList{option} << true;
    }
    void chosenMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, batch);
        // All texts are in place before pointers to them are taken, and `bytes` has to outlive
        // `argv`, which owns nothing.
        std::vector<QByteArray> bytes{"ladder"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        // The array ends with a null pointer as main's does. It is not counted in the size passed
        // below.
        argv.push_back(nullptr);
        QCOMPARE(IsBatchMode(int(bytes.size()), argv.data()), batch);
    }

    // The input options without a file: the window with their texts typed in, with the
    // locale's separator, and with --fall simulated with the real fall beside the curve.
    // Options that cannot be taken end the program with their message.
    void windowWithOptions()
    {
        QLocale::setDefault(QLocale(QLocale::German));
        {
            OpenedWithOptions opened;
            // Kept to show that Open does not type the texts itself: the field is unchanged right
            // after it and gets 12,5 once the events are processed.
            const QString tilt = opened.form->Edit3->Text();
            QCOMPARE(opened.Open({"--tilt", "12.5", "--steps", "8"}), std::nullopt);
            QCOMPARE(opened.form->Edit3->Text(), tilt);
            QApplication::processEvents();
            QCOMPARE(opened.form->Edit3->Text(), QStringLiteral("12,5"));
            QCOMPARE(opened.form->Edit2->Text(), QStringLiteral("8"));
            QCOMPARE(opened.form->RealFallAction->isChecked(), false);
            QCOMPARE(opened.form.TakeErrors(), QStringList());
            QCOMPARE(opened.Message(), QString());
        }
        {
            OpenedWithOptions opened;
            QCOMPARE(opened.Open({"--fall", "--tilt", "40", "--gravity", "1.62"}), std::nullopt);
            QApplication::processEvents();
            FormFixture &form = opened.form;
            QCOMPARE(form.TakeErrors(), QStringList());
            QVERIFY(form->RealFallAction->isChecked());
            // From 40° to 90° in steps of 1° there are 51 points, so the curve has been drawn in
            // full and not just begun.
            QVERIFY(form->Series1->Count() > 40);
            // π is written as 3.141593 on purpose: M_PI differs from it in the seventh digit, far
            // more than QCOMPARE's relative tolerance of about 1e-12 lets pass.
            QCOMPARE(form->Series1->XValue(0), 2 * std::sin(40 * 3.141593 / 180) * 0.3);
            // The path series may be null as long as no fall has been simulated, so it is tested
            // before its points are counted.
            QVERIFY(form->RealFall().PathSeries() && form->RealFall().PathSeries()->Count() > 10);
            QCOMPARE(form->FallWindow().GravityEdit->Text(), QStringLiteral("1,62"));
        }
        {
            // A text the field refuses is the error box over the window, as when typed.
            OpenedWithOptions opened;
            // Open accepts the text, since it checks which options are given and leaves the values
            // to the fields. The refusal therefore comes as an error box and the error stream
            // stays empty.
            QCOMPARE(opened.Open({"--steps", "x"}), std::nullopt);
            QApplication::processEvents();
            QCOMPARE(opened.form.TakeErrors(), QStringList{"'x' is not a valid integer value."});
            QCOMPARE(opened.Message(), QString());
        }
        // Options that cannot be taken end the program with status 1 before any text is typed. The
        // last two pairs show that the batch mode's rules on which option needs which hold here
        // too.
        for (const auto &[options, expected] :
             {std::pair{QStringList{"--colour", "red"}, "Unknown option 'colour'.\n"},
              {QStringList{"--tilt", "10", "out.csv"}, "Лишний аргумент «out.csv».\n"},
              {QStringList{"--size", "300x200"}, "--size: только с --save-image.\n"},
              {QStringList{"--gravity", "1"}, "--gravity: только с --fall.\n"}}) {
            OpenedWithOptions opened;
            QCOMPARE(opened.Open(options), 1);
            QCOMPARE(opened.Message(), QString::fromUtf8(expected));
        }
    }

    // The same fields and click in the window give the same points as the batch mode's file.
    void sameAsTheWindow()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("d.csv"));
        // The path is absolute, as this test does not change the current folder. Step 20 of 12 is
        // given on purpose, so that both sides have to correct it alike.
        QCOMPARE(Run({"--length", "3.5", "--steps", "12", "--tilt", "12.25", "--tilt-step", "0.75",
                      "--step", "20", "--save-data", path})
                     .status,
                 0);
        FormFixture form;
        form.Retype(form->Edit1, QStringLiteral("3.5"));
        form.Retype(form->Edit2, QStringLiteral("12"));
        form.Retype(form->Edit3, QStringLiteral("12.25"));
        form.Retype(form->Edit4, QStringLiteral("0.75"));
        form.Retype(form->Edit6, QStringLiteral("20"));
        form.ClickSimulate();
        // The click has written the corrected step number back into the field: 20 became 12, the
        // number of steps.
        QCOMPARE(form->Edit6->Text(), QStringLiteral("12"));
        const QList<QByteArray> lines = Lines(path);
        QCOMPARE(lines.size(), form->Series1->Count() + 1);
        for (int i = 0; i < form->Series1->Count(); ++i) {
            const QList<QByteArray> values = lines[i + 1].trimmed().split(',');
            // Column 0 is the tilt, which the series does not hold, so the comparison starts with
            // x in column 1.
            QCOMPARE(values[1].toDouble(), form->Series1->XValue(i));
            QCOMPARE(values[2].toDouble(), form->Series1->YValue(i));
        }
    }

    // With --fall the picture has the real path beside the curve, in its blue; without, none.
    void fallImageShowsTheRealPath()
    {
        QTemporaryDir folder;
        const auto bluePixels = [&](const QStringList &options) {
            const QString path = folder.filePath(QStringLiteral("i.png"));
            // -1 for a failed run satisfies neither of the checks below, so a failure cannot pass
            // for a picture without blue.
            if (Run(options + QStringList{"--save-image", path}).status != 0)
                return -1;
            const QImage image(path);
            int blue = 0;
            // Counts pixels of exactly Qt::blue; those blended with the background at a line's
            // edge do not match, hence a modest threshold below.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    blue += image.pixelColor(x, y) == QColor(Qt::blue);
            return blue;
        };
        // The control for the next check: nothing else in the picture uses this blue, so the
        // pixels found with --fall come from the real path.
        QCOMPARE(bluePixels({}), 0);
        QVERIFY(bluePixels({"--fall"}) > 50);
    }

    void pngSizeAndScale()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("i.png"));
        QCOMPARE(Run({"--size", "300x200", "--scale", "2", "--save-image", path}).status, 0);
        const QImage image(path);
        // The scale multiplies both sides: 300x200 at 2 is 600x400.
        QCOMPARE(image.size(), QSize(600, 400));
        // The resolution grows with the scale, 192 dots per inch or 7559 per metre, so the picture
        // keeps its physical size and only gets finer.
        QCOMPARE(image.dotsPerMeterX(), qRound(2 * 96 / 0.0254));
    }

    void helpAndVersion()
    {
        // Help and version are successes: status 0 and the text on standard output, not on the
        // error stream.
        const Outcome help = Run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char *option : {"--length", "--steps", "--tilt", "--tilt-step", "--step",
                                   "--fall", "--mu-wall", "--mu-floor", "--gravity", "--save-data",
                                   "--save-events", "--save-image", "--size", "--scale"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
        const Outcome version = Run({"--version"});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.endsWith(QStringLiteral(" 1.0\n")));
    }

    // The program itself under a C locale speaks Russian unless told --lang en, and then no
    // Russian at all; the design's messages read the same either way.
    void speaksOneLanguage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("english");
        const QStringList fall{"--fall", "--gravity", "0", "--save-data", "fall.csv"};
        // The number parser's message is the same in both languages, so this case appears below in
        // a Russian and an English row with one expected text.
        const QStringList notANumber{"--length", "abc", "--save-data", "points.csv"};
        QTest::newRow("ru, help") << QStringList{"--help"} << "Использование:" << false;
        QTest::newRow("ru, the fall's refusal")
            << fall << "Ускорение свободного падения должно быть больше 0." << false;
        QTest::newRow("ru, an extra argument") << QStringList{"extra", "--save-data", "points.csv"}
                                               << "Лишний аргумент «extra»." << false;
        QTest::newRow("ru, not a number")
            << notANumber << "'abc' is not a valid floating point value." << false;
        QTest::newRow("en, help") << QStringList{"--lang", "en", "--help"} << "Usage:" << true;
        QTest::newRow("en, the fall's refusal")
            << QStringList{"--lang", "en"} + fall << "The gravity must be greater than 0." << true;
        QTest::newRow("en, an extra argument")
            << QStringList{"--lang=en", "extra", "--save-data", "points.csv"}
            << "Unexpected argument “extra”." << true;
        QTest::newRow("en, not a number") << QStringList{"--lang", "en"} + notANumber
                                          << "'abc' is not a valid floating point value." << true;
        // The message comes in Russian: a language that is not known leaves the default one in
        // force.
        QTest::newRow("an unknown language")
            << QStringList{"--lang", "de", "--save-data", "points.csv"}
            << "--lang: «de» не ru и не en." << false;
    }
    void speaksOneLanguage()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        QFETCH(bool, english);
        QTemporaryDir folder;
        QProcess ladder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // LC_ALL and LANGUAGE take precedence over LANG, so the tester's own settings would
        // otherwise decide what the program sees.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LANGUAGE"));
        ladder.setProcessEnvironment(environment);
        ladder.setWorkingDirectory(folder.path());
        ladder.start(QStringLiteral(LADDER_BINARY), options);
        QVERIFY(ladder.waitForFinished(30000));
        // Help goes to standard output and refusals to the error stream. Joined, they can be
        // searched by one check, and a word of the wrong language is found in either.
        const QString said = QString::fromUtf8(ladder.readAllStandardOutput()) +
                             QString::fromUtf8(ladder.readAllStandardError());
        QVERIFY2(said.contains(expected), qPrintable(said));
        if (english) {
            // Covers the Cyrillic block of Unicode, so a single untranslated letter fails an
            // English row.
            static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
            QVERIFY2(!said.contains(cyrillic), qPrintable(said));
        } else {
            // Words from the English texts of Qt's command line help and of the fall's refusals,
            // which would show through where a Russian translation is lacking.
            for (const char *word : {"Usage:", "Options:", "Displays", "must"})
                QVERIFY2(!said.contains(QLatin1String(word)), qPrintable(said));
        }
    }

    // The program itself, from a shell without a display.
    void runsWithoutADisplay()
    {
        QTemporaryDir folder;
        QProcess ladder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both variables go, as either of them would still let the program reach a screen.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
        ladder.setProcessEnvironment(environment);
        ladder.setWorkingDirectory(folder.path());
        ladder.start(QStringLiteral(LADDER_BINARY),
                     {"--save-data", "out.csv", "--save-image", "out.svg"});
        QVERIFY(ladder.waitForFinished(30000));
        QCOMPARE(ladder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ladder.exitCode(), 0);
        // Nothing at all may be said on the error stream, so a warning from a platform plugin
        // fails the test even when the files are good.
        QCOMPARE(ladder.readAllStandardError(), QByteArray());
        // The 61 points of the stored values and the header.
        QCOMPARE(Lines(folder.filePath(QStringLiteral("out.csv"))).size(), 62);
        QVERIFY(QSvgRenderer(folder.filePath(QStringLiteral("out.svg"))).isValid());

        // The same QProcess can be started again once the first run has finished. This one shows
        // that a refusal, too, is printed and ends with status 1 without a display to show a box
        // on.
        ladder.start(QStringLiteral(LADDER_BINARY), {"--steps", "x", "--save-data", "out.csv"});
        QVERIFY(ladder.waitForFinished(30000));
        QCOMPARE(ladder.exitCode(), 1);
        QCOMPARE(ladder.readAllStandardError(), QByteArray("'x' is not a valid integer value.\n"));
    }
};

LADDER_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
