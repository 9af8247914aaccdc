// The stand-ins of requested families: fontconfig's substitution, remembered beside the digest of
// what decides it.
#include "platform/FontStandIns.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Larger than any store this program writes: anything beyond is not one.
constexpr qint64 LargestStore = 64 * 1024;

// Not a guard against anyone: a change to the inputs need only change the digest, and MD5 is the
// cheapest of Qt's digests here (about 10 instructions a byte, SHA-1 23).
QByteArray Digest(const QByteArray &inputs)
{
    return QCryptographicHash::hash(inputs, QCryptographicHash::Md5);
}

QString FromFc(const FcChar8 *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Every family name an installed font carries, in fontconfig's order, to `each`. Qt's own list
// holds generic aliases such as "Sans Serif" too, which no font carries.
template <class Each> void ForEachInstalledFamily(FcConfig *config, Each each)
{
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *fonts = FcConfigGetFonts(config, set);
        for (int font = 0; fonts && font < fonts->nfont; ++font) {
            const FcPattern *pattern = fonts->fonts[font];
            FcPatternIter names;
            if (!FcPatternFindIter(pattern, &names, FC_FAMILY))
                continue;
            const int count = FcPatternIterValueCount(pattern, &names);
            FcValue name;
            for (int i = 0; i < count; ++i) {
                if (FcPatternIterGetValue(pattern, &names, i, &name, nullptr) == FcResultMatch &&
                    name.type == FcTypeString)
                    each(name.u.s);
            }
        }
    }
}

template <class Each> void ForEachText(FcStrList *list, Each each)
{
    if (!list)
        return;
    while (const FcChar8 *text = FcStrListNext(list))
        each(reinterpret_cast<const char *>(text));
    FcStrListDone(list);
}

// With its terminating zero, so that no two lists of texts add up to the same bytes.
void AddText(QByteArray &inputs, const char *text)
{
    inputs.append(text, qsizetype(std::strlen(text)) + 1);
}

// A file's path with what any change to it changes (its times, size and inode), or with its
// absence.
void AddFileState(QByteArray &inputs, const char *path)
{
    AddText(inputs, path);
    struct stat status = {};
    if (stat(path, &status) != 0) {
        inputs.append('-');
        return;
    }
    const long long state[] = {status.st_mtim.tv_sec,
                               status.st_mtim.tv_nsec,
                               status.st_ctim.tv_sec,
                               status.st_ctim.tv_nsec,
                               static_cast<long long>(status.st_size),
                               static_cast<long long>(status.st_ino)};
    inputs.append(reinterpret_cast<const char *>(state), sizeof state);
}

// What fontconfig's substitution of a family depends on besides the family (FcConfigSubstitute
// adds the default languages and the program's name, which names the store): its version,
// its rules, and which families are installed.
QByteArray DecisiveDigest(FcConfig *config)
{
    QByteArray inputs;
    inputs.reserve(16384);
    const int version = FcGetVersion();
    inputs.append(reinterpret_cast<const char *>(&version), sizeof version);
    if (FcStrSet *languages = FcGetDefaultLangs()) {
        FcStrList *list = FcStrListCreate(languages);
        FcStrSetDestroy(languages);
        ForEachText(list, [&](const char *language) { AddText(inputs, language); });
    }
    AddText(inputs, "");
    // Every file fontconfig read, so a file it reads that it had not read before (a user's own,
    // a new one in conf.d) changes the list.
    ForEachText(FcConfigGetConfigFiles(config),
                [&](const char *file) { AddFileState(inputs, file); });
    AddText(inputs, "");
    ForEachInstalledFamily(config, [&](const FcChar8 *family) {
        AddText(inputs, reinterpret_cast<const char *>(family));
    });
    return Digest(inputs);
}

// The answers are taken only with this run's decisive digest, and only as they were written.
QString AnswersDigest(const QByteArray &decisive, const QStringList &answers)
{
    QByteArray inputs = decisive;
    for (const QString &text : answers)
        AddText(inputs, text.toUtf8().constData());
    return QString::fromLatin1(Digest(inputs).toHex());
}
} // namespace

FontStandIns::FontStandIns(FcConfig *config, QString store)
    : config_(config), storePath_(std::move(store))
{
}

QString FontStandIns::Family(const QString &requested)
{
    if (!loaded_)
        Load();
    if (const auto answer = answers_.constFind(requested); answer != answers_.cend())
        return *answer;
    const QString found = LookUp(requested);
    answers_.insert(requested, found);
    Save();
    return found;
}

// The store: its digest on the first line, then a line a family: the one asked for, a tab, its
// stand-in.
void FontStandIns::Load()
{
    loaded_ = true;
    decisive_ = DecisiveDigest(config_);
    QFile file(storePath_);
    if (storePath_.isEmpty() || file.size() > LargestStore || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    QStringList answers;
    for (qsizetype line = 1; line < lines.size(); ++line) {
        const QStringList pair = lines[line].split(QLatin1Char('\t'));
        if (pair.size() != 2)
            return;
        answers << pair;
    }
    if (lines.front() != AnswersDigest(decisive_, answers))
        return;
    for (qsizetype i = 0; i < answers.size(); i += 2)
        answers_.insert(answers[i], answers[i + 1]);
}

QString FontStandIns::LookUp(const QString &requested)
{
    ++lookUps_;
    if (installed_.isEmpty()) {
        ForEachInstalledFamily(config_, [&](const FcChar8 *family) {
            installed_.insert(FromFc(family).toCaseFolded());
        });
    }
    if (installed_.contains(requested.toCaseFolded()))
        return requested;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return requested;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(requested.toUtf8().constData()));
    // Fills in the substitutes in order of preference, down to the members of the generic family.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    QString found = requested;
    FcChar8 *candidate = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &candidate) == FcResultMatch; ++i) {
        if (installed_.contains(FromFc(candidate).toCaseFolded())) {
            found = FromFc(candidate);
            break;
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

// Written in place, without the lock and the two fsyncs QSettings or QSaveFile make (8 ms here
// before the first frame): a torn, interleaved or lost write only fails the digest, and the next
// run looks up again.
void FontStandIns::Save()
{
    if (storePath_.isEmpty())
        return;
    QStringList requested = answers_.keys();
    std::sort(requested.begin(), requested.end());
    QStringList answers;
    QString text;
    for (const QString &family : std::as_const(requested)) {
        answers << family << answers_.value(family);
        text += family + QLatin1Char('\t') + answers_.value(family) + QLatin1Char('\n');
    }
    const QByteArray bytes =
        (AnswersDigest(decisive_, answers) + QLatin1Char('\n') + text).toUtf8();
    QFile file(storePath_);
    const bool written = QDir().mkpath(QFileInfo(storePath_).path()) &&
                         file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    // A store that cannot be written is left alone for the rest of the run.
    if (!written)
        storePath_.clear();
}

QString FontStandInStore(const QString &program)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty()
               ? QString()
               : cache + QStringLiteral("/ladder/fonts-") + program + QStringLiteral(".txt");
}
