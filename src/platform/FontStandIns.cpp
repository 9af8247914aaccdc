// The stand-ins of requested families: fontconfig's substitution, remembered beside the digest of
// what decides it.
#include "platform/FontStandIns.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
const QString AnswersKey = QStringLiteral("answers");
const QString DigestKey = QStringLiteral("digest");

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
    inputs.append(text, qsizetype(std::strlen(text) + 1));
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
// adds the default languages and the program's name, which is the store's group): its version,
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

FontStandIns::FontStandIns(FcConfig *config, QString store, QString program)
    : config_(config), storePath_(std::move(store)), program_(std::move(program))
{
}

FontStandIns::~FontStandIns() = default;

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

void FontStandIns::Load()
{
    loaded_ = true;
    decisive_ = DecisiveDigest(config_);
    if (storePath_.isEmpty())
        return;
    store_ = std::make_unique<QSettings>(storePath_, QSettings::IniFormat);
    store_->beginGroup(program_);
    const QStringList answers = store_->value(AnswersKey).toStringList();
    if (answers.size() % 2 != 0 ||
        store_->value(DigestKey).toString() != AnswersDigest(decisive_, answers))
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

void FontStandIns::Save()
{
    if (!store_)
        return;
    QStringList requested = answers_.keys();
    std::sort(requested.begin(), requested.end());
    QStringList answers;
    for (const QString &family : std::as_const(requested))
        answers << family << answers_.value(family);
    store_->setValue(AnswersKey, answers);
    store_->setValue(DigestKey, AnswersDigest(decisive_, answers));
    store_->sync();
    // A store that cannot be written only leaves the next run to look up again.
    if (store_->status() != QSettings::NoError)
        store_.reset();
}

QString FontStandInStore()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/ladder/fonts.ini");
}
