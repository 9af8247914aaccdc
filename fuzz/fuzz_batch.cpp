// The input as the batch mode's options: one argument a line (or between NULs), where the value
// after --save-data, --save-events or --save-image becomes a file of a scratch folder with the
// extension given. The run must end in 0 with every file written (none for help and version), or
// in 1 with one message and no file at all.
#include "app/BatchMode.h"
#include "core/NumberText.h"
#include "platform/TApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {
// Sweeps and pictures beyond these take seconds under the sanitizers.
constexpr long double SweepBudget = 200'000;
constexpr int SideBudget = 1200;

QTemporaryDir *scratch = nullptr;

[[noreturn]] void Broken(const char *what, const QStringList &arguments, const QString &err)
{
    std::fprintf(stderr, "%s\nafter: %s\nstderr: %s\n", what, qPrintable(arguments.join(u' ')),
                 qPrintable(err));
    std::abort();
}

// The sweep the texts would ask for, read as the window would; 0 when they do not read.
long double ExpectedSweep(const QString &start, const QString &step)
{
    try {
        const Extended a = StrToFloat(start, u'.');
        const Extended d = StrToFloat(step, u'.');
        return a > 90 || !(d > 0) ? 0 : (90 - a) / d + 1;
    } catch (const EError &) {
        return 0;
    }
}

bool TooLarge(const QStringList &arguments)
{
    QString start = QStringLiteral("30"), step = QStringLiteral("1");
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        const QString &value = arguments[i + 1];
        if (arguments[i] == u"--tilt")
            start = value;
        else if (arguments[i] == u"--tilt-step")
            step = value;
        else if (arguments[i] == u"--size" || arguments[i] == u"--scale") {
            for (const QString &number : value.split(u'x')) {
                if (number.toLongLong() > SideBudget || number.size() > 5)
                    return true;
            }
        }
    }
    const long double sweep = ExpectedSweep(start, step);
    return sweep > SweepBudget && sweep <= 1.01L * 10'000'000;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareBatchMode();
    static int argc = 1;
    static char name[] = "fuzz_batch";
    static char *argv[] = {name, nullptr};
    new TApplication(argc, argv);
    scratch = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An argument on a command line cannot hold a NUL: it ends one, as a line end does here.
    QStringList arguments = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                .replace(QChar(u'\0'), u'\n')
                                .split(u'\n');
    // An output given twice is refused; any other option given twice takes its last value.
    QMap<QString, QString> expectedFiles;
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"--save-data" || arguments[i] == u"--save-events" ||
            arguments[i] == u"--save-image") {
            const QString extension = QFileInfo(arguments[i + 1]).suffix().left(8);
            const QString name = QStringLiteral("out%1.%2").arg(i).arg(extension);
            arguments[i + 1] = scratch->filePath(name);
            expectedFiles[arguments[i]] = name;
            ++i;
        }
    }
    if (TooLarge(arguments))
        return 0;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = RunBatch(QStringList{"ladder"} + arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    QDir folder(scratch->path());
    const QStringList written = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : written)
        folder.remove(file);
    if (status == 1 && (err.isEmpty() || !err.endsWith(u'\n') || err.count(u'\n') != 1))
        Broken("a failure without its one message", arguments, err);
    if (status == 1 && !written.isEmpty())
        Broken("a failure wrote files", arguments, err);
    if (status == 0 && !err.isEmpty())
        Broken("a message on success", arguments, err);
    // Help and version are all a run does when asked for.
    QStringList expected = out.isEmpty() ? expectedFiles.values() : QStringList();
    expected.sort();
    if (status == 0 && written != expected)
        Broken("not the files asked for", arguments, written.join(u' '));
    if (status != 0 && status != 1)
        Broken("an exit status other than 0 and 1", arguments, err);
    return 0;
}
