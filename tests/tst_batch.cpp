// The batch mode: options in, files, messages and exit statuses out, as typing the texts into
// the window and clicking «Моделировать» would give.
#include "FormFixture.h"
#include "app/BatchMode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {
struct Outcome
{
    int status;
    QString out;
    QString err;
};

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
    explicit ScratchRun(const QStringList &options)
    {
        QDir::setCurrent(folder.path());
        QLocale::setDefault(QLocale(QLocale::German));
        outcome = Run(options);
    }
    ~ScratchRun() { QDir::setCurrent(QDir::tempPath()); }
    QStringList Files() const { return QDir().entryList(QDir::Files); }

    QTemporaryDir folder;
    Outcome outcome;
};

QList<QByteArray> Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast();
    return lines;
}
} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each set of options in a German locale, where the window's fields would take a comma:
    // the command line takes a point all the same.
    void optionSets_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("rows");

        const QStringList both{"--save-data", "d.csv", "--save-image", "i.svg"};
        QTest::newRow("stored values") << both << 0 << "" << QStringList{"d.csv", "i.svg"} << 61;
        QTest::newRow("point in a comma locale")
            << QStringList{"--tilt", "30.5", "--save-data", "d.csv"} << 0 << ""
            << QStringList{"d.csv"} << 60;
        QTest::newRow("negative step corrected")
            << QStringList{"--tilt-step", "-2", "--save-data", "d.csv"} << 0 << ""
            << QStringList{"d.csv"} << 31;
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
        QTest::newRow("step of 0")
            << QStringList{"--tilt-step", "0"} + both << 1
            << "Слишком малый шаг изм. угла: больше 10000000 точек." << QStringList{} << 0;
        QTest::newRow("no steps") << QStringList{"--steps", "0"} + both << 1
                                  << "Floating point division by zero." << QStringList{} << 0;
        QTest::newRow("bad extension")
            << QStringList{"--save-data", "d.csv", "--save-image", "i.bmp"} << 1
            << "Неизвестный тип файла «i.bmp»: изображение сохраняется в PNG, SVG или PDF."
            << QStringList{} << 0;
        QTest::newRow("no such folder, nothing written")
            << QStringList{"--save-data", "d.csv", "--save-image", "none/i.png"} << 1
            << "Не удалось сохранить файл «none/i.png»: Нет такой папки." << QStringList{} << 0;
        QTest::newRow("bad size") << QStringList{"--size", "0x10"} + both << 1
                                  << "--size: «0x10» не размер ШИРИНАxВЫСОТА в пикселях."
                                  << QStringList{} << 0;
        QTest::newRow("too large")
            << QStringList{"--size", "5000x100", "--scale", "2", "--save-image", "i.png"} << 1
            << "Изображение больше 8192 пикселей по стороне." << QStringList{} << 0;
        QTest::newRow("scale of a vector image")
            << QStringList{"--scale", "2"} + both << 1 << "--scale: только для изображения PNG."
            << QStringList{} << 0;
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
        const ScratchRun run(options);
        QCOMPARE(run.outcome.status, status);
        QCOMPARE(run.outcome.err.trimmed(), message);
        QCOMPARE(run.outcome.out, QString());
        QCOMPARE(run.Files(), files);
        // The locale is the caller's again.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        if (rows > 0) {
            const QList<QByteArray> lines = Lines(QStringLiteral("d.csv"));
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
        QTest::newRow("held: tan 10° ≤ 2·0.09")
            << QStringList{"--tilt", "10", "--mu-floor", "0.09"} + files << 0 << ""
            << QStringList{"start", "rest"} << 2.0 << 10.0 << 9.81;
        QTest::newRow("slides: tan 10° > 2·0.088")
            << QStringList{"--tilt", "10", "--mu-floor", "0.088"} + files << 0 << ""
            << QStringList{"start", "separation", "impact", "rest"} << 2.0 << 10.0 << 9.81;
        // The fall's own time scale √(L/g) of a nanosecond and of 32 ns.
        QTest::newRow("L 1e-9, g 1e9")
            << QStringList{"--length", "1e-9", "--tilt", "30", "--gravity", "1e9"} + files << 0
            << "" << fell << 1e-9 << 30.0 << 1e9;
        QTest::newRow("L 1, g 1e15")
            << QStringList{"--length", "1", "--tilt", "30", "--gravity", "1e15"} + files << 0 << ""
            << fell << 1.0 << 30.0 << 1e15;
        QTest::newRow("upright") << QStringList{"--tilt", "0"} + files << 0 << ""
                                 << QStringList{"start", "rest"} << 2.0 << 0.0 << 9.81;
        QTest::newRow("negative μ at the wall")
            << QStringList{"--mu-wall", "-0.1"} + files << 1
            << "The wall's friction coefficient must not be negative." << QStringList{} << 0.0
            << 0.0 << 0.0;
        QTest::newRow("negative μ at the floor")
            << QStringList{"--mu-floor", "-1e-9"} + files << 1
            << "The floor's friction coefficient must not be negative." << QStringList{} << 0.0
            << 0.0 << 0.0;
        QTest::newRow("g of 0") << QStringList{"--gravity", "0"} + files << 1
                                << "The gravity must be greater than 0." << QStringList{} << 0.0
                                << 0.0 << 0.0;
        QTest::newRow("negative g")
            << QStringList{"--gravity", "-9.81"} + files << 1
            << "The gravity must be greater than 0." << QStringList{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("g with a comma")
            << QStringList{"--gravity", "9,81"} + files << 1
            << "'9,81' is not a valid floating point value." << QStringList{} << 0.0 << 0.0 << 0.0;
        QTest::newRow("lying flat") << QStringList{"--tilt", "90"} + files << 1
                                    << "The start tilt must be at least 0 and less than 90 degrees."
                                    << QStringList{} << 0.0 << 0.0 << 0.0;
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
        const QStringList written = status == 0 ? QStringList{"e.csv", "s.csv"} : QStringList{};
        QCOMPARE(run.Files(), written);
        if (status == 0) {
            const QList<QByteArray> samples = Lines(QStringLiteral("s.csv"));
            QCOMPARE(samples.front(),
                     QByteArray("t,tilt,foot_x,top_x,top_y,step_x,step_y,wall_force,floor_force,"
                                "energy,wall_friction,floor_friction\r"));
            QVERIFY(samples.size() > 2);
            for (const QByteArray &line : samples)
                QCOMPARE(line.count(','), 11);
            QCOMPARE(samples[1].split(',')[1].toDouble(), start);
            // No contact pulls.
            for (qsizetype i = 1; i < samples.size(); ++i) {
                const QList<QByteArray> fields = samples[i].split(',');
                QVERIFY2(fields[7].toDouble() >= 0 && fields[8].toDouble() >= 0, samples[i]);
            }

            const QList<QByteArray> lines = Lines(QStringLiteral("e.csv"));
            QCOMPARE(lines.front(), QByteArray("event,t,tilt,top_x,top_y,top_speed\r"));
            QStringList names;
            QList<QList<double>> values;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QList<QByteArray> fields = lines[i].trimmed().split(',');
                QCOMPARE(fields.size(), 6);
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
            if (separation > 0 && options.contains(QStringLiteral("--mu-floor")) == false) {
                const double tilt = std::acos(2.0 / 3 * cosStart) * 180 / M_PI;
                QVERIFY2(std::fabs(values[separation][1] - tilt) < 1e-7,
                         qPrintable(QString::number(values[separation][1], 'g', 12)));
                // The impact at 90°, the top on the floor.
                QCOMPARE(names.back(), QStringLiteral("impact"));
                QCOMPARE(values.back()[1], 90.0);
                QCOMPARE(values.back()[3], 0.0);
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

    // The same fields and click in the window give the same points as the batch mode's file.
    void sameAsTheWindow()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("d.csv"));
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
        QCOMPARE(form->Edit6->Text(), QStringLiteral("12"));
        const QList<QByteArray> lines = Lines(path);
        QCOMPARE(lines.size(), form->Series1->Count() + 1);
        for (int i = 0; i < form->Series1->Count(); ++i) {
            const QList<QByteArray> values = lines[i + 1].trimmed().split(',');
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
            if (Run(options + QStringList{"--save-image", path}).status != 0)
                return -1;
            const QImage image(path);
            int blue = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    blue += image.pixelColor(x, y) == QColor(Qt::blue);
            return blue;
        };
        QCOMPARE(bluePixels({}), 0);
        QVERIFY(bluePixels({"--fall"}) > 50);
    }

    void pngSizeAndScale()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("i.png"));
        QCOMPARE(Run({"--size", "300x200", "--scale", "2", "--save-image", path}).status, 0);
        const QImage image(path);
        QCOMPARE(image.size(), QSize(600, 400));
        QCOMPARE(image.dotsPerMeterX(), qRound(2 * 96 / 0.0254));
    }

    void helpAndVersion()
    {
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

    // The program itself, from a shell without a display.
    void runsWithoutADisplay()
    {
        QTemporaryDir folder;
        QProcess ladder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
        QCOMPARE(ladder.readAllStandardError(), QByteArray());
        QCOMPARE(Lines(folder.filePath(QStringLiteral("out.csv"))).size(), 62);
        QVERIFY(QSvgRenderer(folder.filePath(QStringLiteral("out.svg"))).isValid());

        ladder.start(QStringLiteral(LADDER_BINARY), {"--steps", "x", "--save-data", "out.csv"});
        QVERIFY(ladder.waitForFinished(30000));
        QCOMPARE(ladder.exitCode(), 1);
        QCOMPARE(ladder.readAllStandardError(), QByteArray("'x' is not a valid integer value.\n"));
    }
};

LADDER_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
