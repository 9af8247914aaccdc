// Installs the build tree into a staging folder, as a package build does, and checks what a desktop
// finds there.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// These paths start with a slash and are relative to the install prefix, so they are appended
// directly to prefix_.
const QString EntryPath = QStringLiteral("/share/applications/ladder.desktop");
const QString OutputModule = QStringLiteral("/lib/ladder/libladder_output.so");
const QString IconFolder = QStringLiteral("/share/icons/hicolor/scalable/apps/");

struct Finished
{
    bool ran = false;
    int exitCode = -1;
    QString output;
};

// Waits without a time limit. A program that can't start or that crashes gives ran == false, and
// exitCode means something only when ran is true, so callers test ran first.
Finished Run(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Error output is merged in, so a failure message shows what the program printed on either
    // channel.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished finished;
    finished.ran = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
    finished.exitCode = process.exitCode();
    finished.output = QString::fromLocal8Bit(process.readAll());
    if (!finished.ran)
        finished.output += process.errorString();
    return finished;
}

// The keys of the [Desktop Entry] group; the file is UTF-8 whatever the locale.
QHash<QString, QString> ReadDesktopEntry(const QString &path)
{
    // A file that can't be opened gives an empty result, which then fails the comparisons in
    // desktopEntry().
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QString group;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // Keeps the header with its brackets. Lines before the first header have an empty
            // group and are passed over.
            group = line;
            continue;
        }
        // Cuts at the first equals sign, so a value may contain more of them. For Icon=ladder the
        // position is 4: left(4) is the key and mid(5) the value. Lines without the sign or with
        // nothing before it are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (group == QLatin1String("[Desktop Entry]") && equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir destDir_;
    // The staged /usr, set by initTestCase() together with entry_; the tests only read both.
    QString prefix_;
    QHash<QString, QString> entry_;

private slots:
    void initTestCase()
    {
        // If a check in this function fails, Qt Test runs none of the tests, so they can rely on a
        // finished install.
        QVERIFY2(destDir_.isValid(), qPrintable(destDir_.errorString()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the prefix, so /usr lands inside the temporary folder.
        // Without it the install would write to the system's own /usr. Only the child process gets
        // the variable.
        environment.insert(QStringLiteral("DESTDIR"), destDir_.path());
        const Finished install = Run(QStringLiteral(CMAKE_COMMAND),
                                     {QStringLiteral("--install"), QStringLiteral(CMAKE_BINARY_DIR),
                                      QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                     environment);
        QVERIFY2(install.ran && install.exitCode == 0,
                 qPrintable(QStringLiteral("cmake --install failed:\n") + install.output));
        prefix_ = destDir_.path() + QStringLiteral("/usr");
        entry_ = ReadDesktopEntry(prefix_ + EntryPath);
    }

    // Nothing of the tests, benchmarks or tools comes along.
    void installsTheProgramItsEntryAndIcon()
    {
        QStringList installed;
        // The walk starts above the prefix and includes hidden files, so a file installed outside
        // /usr also upsets the comparison.
        QDirIterator files(destDir_.path(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            installed << files.next().mid(prefix_.size());
        // The iterator promises no order; the expected list below is written in sorted order.
        installed.sort();
        QCOMPARE(installed, QStringList({QStringLiteral("/bin/ladder"), OutputModule, EntryPath,
                                         IconFolder + QStringLiteral("ladder.svg")}));
        QVERIFY(QFileInfo(prefix_ + QStringLiteral("/bin/ladder")).isExecutable());
    }

    // The installed program finds its module of SVG and printing where it was put.
    void installedProgramWritesAnSvg()
    {
        // The picture goes to a folder of its own, which keeps the staged tree as installed.
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("curve.svg"));
        QProcess program;
        // Started directly and not through Run(), which would merge the two channels; here the
        // error channel must be empty by itself.
        program.start(prefix_ + QStringLiteral("/bin/ladder"),
                      {QStringLiteral("--save-image"), picture});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(program.exitCode(), 0);
        QFile written(picture);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("<svg"));
    }

    // Each row's name is the key.
    void desktopEntry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("Type") << QStringLiteral("Application");
        // Also shows that the file is decoded as UTF-8, since another decoding would garble these
        // letters.
        QTest::newRow("Name") << QStringLiteral("Лестница");
        QTest::newRow("Exec") << QStringLiteral("ladder");
        QTest::newRow("Icon") << QStringLiteral("ladder");
        QTest::newRow("Terminal") << QStringLiteral("false");
        QTest::newRow("Categories") << QStringLiteral("Education;Science;Math;");
    }

    void desktopEntry()
    {
        QFETCH(QString, value);
        // A missing key yields an empty string, which matches none of the rows.
        QCOMPARE(entry_.value(QString::fromLatin1(QTest::currentDataTag())), value);
    }

    // What a menu does with the entry: start the program from the path, look the icon up by name.
    void entryNamesTheInstalledProgramAndIcon()
    {
        // Exec is used as a bare file name, so this holds only while the entry gives no arguments
        // with it.
        QVERIFY(QFileInfo(prefix_ + QStringLiteral("/bin/") + entry_.value(QStringLiteral("Exec")))
                    .isExecutable());
        QVERIFY(QFile::exists(prefix_ + IconFolder + entry_.value(QStringLiteral("Icon")) +
                              QStringLiteral(".svg")));
    }

    void iconIsWellFormedSvg()
    {
        QFile icon(prefix_ + IconFolder + QStringLiteral("ladder.svg"));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&icon);
        QVERIFY(svg.readNextStartElement());
        QCOMPARE(svg.name(), QLatin1String("svg"));
        QCOMPARE(svg.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
        // Without a viewBox, a renderer that sets its own size crops the drawing, not scales it.
        QVERIFY(svg.attributes().hasAttribute(QStringLiteral("viewBox")));
        // The reader finds errors only as it advances, so the whole file has to be read. atEnd()
        // also turns true on an error, which ends the loop.
        while (!svg.atEnd())
            svg.readNext();
        const QString error =
            QStringLiteral("line %1: %2").arg(svg.lineNumber()).arg(svg.errorString());
        QVERIFY2(!svg.hasError(), qPrintable(error));
    }

    // Hints pass: the categories name two main ones on purpose.
    void desktopFileValidateAcceptsTheEntry()
    {
        const QString validate =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing tool fails the test instead of skipping it, so the check can't drop out
        // unnoticed.
        if (validate.isEmpty())
            QFAIL("desktop-file-validate is missing: scripts/install-deps installs "
                  "desktop-file-utils");
        const QString path = prefix_ + EntryPath;
        const Finished check = Run(validate, {path});
        QString findings = check.output;
        // The path contains a generated folder name and is removed so that its letters can't match
        // the words searched for below.
        findings.remove(path);
        // The exit code alone is not enough: a warning in the output fails the test even when the
        // tool returns 0.
        QVERIFY2(check.ran && check.exitCode == 0 &&
                     !findings.contains(QLatin1String("error"), Qt::CaseInsensitive) &&
                     !findings.contains(QLatin1String("warning"), Qt::CaseInsensitive),
                 qPrintable(check.output));
    }
};

// No GUI application is needed here, as the installed program runs in its own process.
QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
