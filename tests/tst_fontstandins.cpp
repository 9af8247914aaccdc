// The remembered stand-ins: taken while nothing that decides them changed, looked up again when a
// configuration file, a rule, an installed family or the user's own configuration changes, when
// the store is damaged, and on every run when it cannot be written; in a fontconfig configuration
// of the test's own, whose rules say what each answer must be.
#include "FileFaults.h"
#include "platform/FontStandIns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

namespace {
// The file of an installed font of `family`, from the system's own configuration.
QString SystemFontFile(const char *family)
{
    // A null configuration means fontconfig's current one, so the file comes from the fonts of the
    // machine the test runs on. The result is empty when the family is not installed, which
    // initTestCase() checks before any test copies the file.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    // Both substitutions have to run before FcFontMatch(), which expects a pattern already filled
    // in by the rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString file;
    FcChar8 *text = nullptr;
    // FcFontMatch() answers with the nearest font it has, so the family is compared by name:
    // without that, a missing Liberation Sans would give some other font's file. The text belongs
    // to the match and has to be copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch &&
        qstrcmp(reinterpret_cast<const char *>(text), family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char *>(text));
    if (match)
        FcPatternDestroy(match);
    return file;
}

struct ConfigDeleter
{
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// A fontconfig configuration in a scratch folder: its own fonts (DejaVu Sans, and Liberation
// Sans when installed), its own cache, the rule "Arial: Liberation Sans, else DejaVu Sans" (or the
// other way round), and a user's file read where the user's configuration folder has one.
class FakeFonts
{
public:
    FakeFonts()
    {
        // QFile makes no folders, so these two must exist before the font is copied and the rule
        // written. The store's folder and the user's are left unmade here.
        QDir(folder_.path()).mkpath(QStringLiteral("fonts"));
        QDir(folder_.path()).mkpath(QStringLiteral("config"));
        QFile::copy(SystemFontFile("DejaVu Sans"), Path("fonts/DejaVuSans.ttf"));
        WriteRule(QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"));
    }

    QString Path(const QString &name) const { return folder_.filePath(name); }
    QString Store() const { return Path(QStringLiteral("store/fonts.txt")); }
    QString UserFolder() const { return Path(QStringLiteral("user")); }

    // QFile::copy() does not overwrite and removing an absent file just returns false, so asking
    // for the state the folder is already in changes nothing.
    void InstallLiberation(bool on)
    {
        const QString file = Path(QStringLiteral("fonts/LiberationSans-Regular.ttf"));
        if (on)
            QFile::copy(SystemFontFile("Liberation Sans"), file);
        else
            QFile::remove(file);
    }

    // Writes the whole configuration anew. The names in <prefer> go ahead of Arial in the order
    // given, so Arial becomes the first of the two that is installed: with Liberation Sans first
    // but not in the folder, the answer is DejaVu Sans.
    void WriteRule(const QString &first, const QString &second)
    {
        QFile file(Path(QStringLiteral("config/fonts.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
  <alias><family>Arial</family><prefer><family>%3</family><family>%4</family></prefer></alias>
</fontconfig>
)")
                .arg(Path(QStringLiteral("fonts")), Path(QStringLiteral("cache")), first, second)
                .toUtf8());
    }

    // The user's own configuration, read before the rule above: DejaVu Sans for Arial.
    void WriteUserRule()
    {
        QDir(UserFolder()).mkpath(QStringLiteral("fontconfig"));
        QFile file(UserFolder() + QStringLiteral("/fontconfig/fonts.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This file is included before the alias, and each <prefer> inserts its names directly
        // ahead of Arial. The list becomes DejaVu Sans, Arial, then DejaVu Sans, Liberation Sans,
        // DejaVu Sans, Arial, so the user's choice wins though Liberation Sans is installed.
        file.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias><family>Arial</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)");
    }

    // As fontconfig reads it at a program's start.
    Config Load() const
    {
        // Starts from an empty configuration, not the current one, so the system's fonts and rules
        // take no part. The rules and the font list are as found at this moment; a later change on
        // disk needs another Load(). The result is null on failure, and callers check it.
        Config config(FcConfigCreate());
        const QByteArray file = Path(QStringLiteral("config/fonts.conf")).toUtf8();
        if (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8 *>(file.constData()),
                                  FcTrue) ||
            !FcConfigBuildFonts(config.get()))
            return nullptr;
        return config;
    }

private:
    // Deletes the folder with all its files when the object goes. The tests declare FakeFonts
    // before any Config, so the configurations are destroyed first.
    QTemporaryDir folder_;
};

const QString Arial = QStringLiteral("Arial");
const QString DejaVu = QStringLiteral("DejaVu Sans");
const QString Liberation = QStringLiteral("Liberation Sans");

// What happens on disk between the first run and the second.
enum class Change
{
    None,
    TouchConfig,
    Rule,
    Install,
    Remove,
    UserFile
};
} // namespace

// Lets Change be the type of a test data column. The macro has to stand at global scope, hence
// after the namespace.
Q_DECLARE_METATYPE(Change)

class TestFontStandIns : public QObject
{
    Q_OBJECT

private slots:
    // A failure here stops the whole test program, as no answer below can be right without both
    // fonts.
    void initTestCase()
    {
        QVERIFY2(!SystemFontFile("DejaVu Sans").isEmpty(), "DejaVu Sans is not installed");
        QVERIFY2(!SystemFontFile("Liberation Sans").isEmpty(), "Liberation Sans is not installed");
        // The user's configuration folder of every run below.
        savedUserFolder_ = qgetenv("XDG_CONFIG_HOME");
    }
    // Runs after each data row, failed ones included, so that no row's deleted scratch folder
    // stays in the environment.
    void cleanup() { qputenv("XDG_CONFIG_HOME", savedUserFolder_); }

    // The look-ups expected are those of the second run, which asks for two families. They are 0
    // or 2, never 1: one change makes all remembered answers void, even that for DejaVu Sans,
    // which stays the same.
    void lookUpRunsAgainOnlyWhenWhatDecidesChanges_data()
    {
        QTest::addColumn<bool>("liberation");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("lookUps");
        QTest::newRow("nothing changed") << true << Change::None << Liberation << Liberation << 0;
        QTest::newRow("nothing changed, only DejaVu")
            << false << Change::None << DejaVu << DejaVu << 0;
        // The file's content and the answers stay as they were; a new modification time alone
        // makes the second run ask again.
        QTest::newRow("configuration file touched")
            << true << Change::TouchConfig << Liberation << Liberation << 2;
        QTest::newRow("rule changed") << true << Change::Rule << Liberation << DejaVu << 2;
        QTest::newRow("family installed") << false << Change::Install << DejaVu << Liberation << 2;
        QTest::newRow("family removed") << true << Change::Remove << Liberation << DejaVu << 2;
        QTest::newRow("user's configuration made")
            << true << Change::UserFile << Liberation << DejaVu << 2;
    }
    void lookUpRunsAgainOnlyWhenWhatDecidesChanges()
    {
        QFETCH(bool, liberation);
        QFETCH(Change, change);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, lookUps);
        FakeFonts fonts;
        // Has to be set before Load(), since fontconfig resolves the xdg include from this
        // variable while it parses. It stays set for the second Load() too.
        qputenv("XDG_CONFIG_HOME", fonts.UserFolder().toUtf8());
        fonts.InstallLiberation(liberation);
        {
            const Config config = fonts.Load();
            QVERIFY(config);
            FontStandIns first(config.get(), fonts.Store());
            QCOMPARE(first.Family(Arial), before);
            QCOMPARE(first.Family(DejaVu), DejaVu);
            QCOMPARE(first.Family(Arial), before);
            // Three questions, two look-ups: the second question for Arial is answered from
            // memory.
            QCOMPARE(first.LookUps(), 2);
        }
        switch (change) {
        case Change::None:
            break;
        case Change::TouchConfig: {
            QFile file(fonts.Path(QStringLiteral("config/fonts.conf")));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A whole minute back, so that the time differs even on a file system that keeps
            // coarse times.
            QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                     QFileDevice::FileModificationTime));
            break;
        }
        case Change::Rule:
            fonts.WriteRule(DejaVu, Liberation);
            break;
        case Change::Install:
            fonts.InstallLiberation(true);
            break;
        case Change::Remove:
            fonts.InstallLiberation(false);
            break;
        case Change::UserFile:
            fonts.WriteUserRule();
            break;
        }
        // Loaded afresh, as the first configuration would still hold the old rules and fonts.
        const Config config = fonts.Load();
        QVERIFY(config);
        FontStandIns second(config.get(), fonts.Store());
        QCOMPARE(second.Family(Arial), after);
        QCOMPARE(second.Family(DejaVu), DejaVu);
        QCOMPARE(second.LookUps(), lookUps);
    }

    // The patterns show the store's form: a digest on the first line, then one line for each
    // family asked for, with a tab before its answer. Each row has to end in one new look-up,
    // never in a wrong answer.
    void damagedStoreIsLookedUpAgain_data()
    {
        // What matches `pattern` in the store's text is replaced; without a pattern, all of it.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        // The hardest damage to notice, as the line is well formed and DejaVu Sans is installed;
        // it shows only if the digest covers the answers too.
        QTest::newRow("answer changed to another installed family")
            << "Arial\tLiberation Sans" << QByteArray("Arial\tDejaVu Sans");
        QTest::newRow("answer cut off") << "\tLiberation Sans" << QByteArray();
        QTest::newRow("answer added") << "$" << QByteArray("Verdana\tDejaVu Sans\n");
        // Without the multiline option ^ matches at the start of the text alone, so just the first
        // character of the digest changes.
        QTest::newRow("digest changed") << "^." << QByteArray("x");
        QTest::newRow("digest lost") << "^[^\n]*\n" << QByteArray();
        // The length is given because the bytes contain a zero, at which a plain string would end;
        // 9 takes in the literal's closing zero as well.
        QTest::newRow("not text") << QString() << QByteArray("\xff\xfe\0\t\x80\n\t\xc3", 9);
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("far larger than a store") << QString() << QByteArray(100'000, '\t');
    }
    void damagedStoreIsLookedUpAgain()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, replacement);
        FakeFonts fonts;
        fonts.InstallLiberation(true);
        const Config config = fonts.Load();
        QVERIFY(config);
        // A run of its own that leaves a good store with the one answer for Arial.
        FontStandIns(config.get(), fonts.Store()).Family(Arial);
        QFile file(fonts.Store());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray text = replacement;
        if (!pattern.isEmpty()) {
            QString original = QString::fromUtf8(file.readAll());
            const QRegularExpression damage(pattern);
            // A pattern that matched nothing would leave the store whole, and the row would test
            // no damage at all.
            QVERIFY(original.contains(damage));
            text = original.replace(damage, QString::fromUtf8(replacement)).toUtf8();
        }
        // Cut to nothing first, or a shorter replacement would leave the end of the old text
        // behind it.
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(text), text.size());
        file.close();

        FontStandIns damaged(config.get(), fonts.Store());
        QCOMPARE(damaged.Family(Arial), Liberation);
        QCOMPARE(damaged.LookUps(), 1);
        // Written anew, whole.
        FontStandIns next(config.get(), fonts.Store());
        // The previous object is still alive here, so the store must have been rewritten when it
        // answered, not when it is destroyed.
        QCOMPARE(next.Family(Arial), Liberation);
        QCOMPARE(next.LookUps(), 0);
    }

    // Nothing is lost and nothing waits when the answers cannot be kept: each run asks again.
    void storeThatCannotBeWrittenAsksEveryTime_data()
    {
        QTest::addColumn<bool>("sizeLimit");
        QTest::newRow("its folder is a file") << false;
        QTest::newRow("no file may grow") << true;
    }
    void storeThatCannotBeWrittenAsksEveryTime()
    {
        QFETCH(bool, sizeLimit);
        FakeFonts fonts;
        fonts.InstallLiberation(true);
        const Config config = fonts.Load();
        QVERIFY(config);
        QString store = fonts.Store();
        if (!sizeLimit) {
            // A plain file where the store's folder should be: no folder can be made there, so no
            // store either.
            QFile blocker(fonts.Path(QStringLiteral("store")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        for (int run = 0; run < 2; ++run) {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(0);
            FontStandIns standIns(config.get(), store);
            QCOMPARE(standIns.Family(Arial), Liberation);
            QCOMPARE(standIns.Family(DejaVu), DejaVu);
            QCOMPARE(standIns.Family(Arial), Liberation);
            // The same two look-ups in both runs: the first left nothing for the second, while
            // memory still answers the repeated question within a run.
            QCOMPARE(standIns.LookUps(), 2);
        }
        // An empty file is accepted, since creating a file can succeed where writing one byte to
        // it does not.
        QVERIFY(!QFileInfo(store).isFile() || QFileInfo(store).size() == 0);
    }

private:
    QByteArray savedUserFolder_;
};

QTEST_MAIN(TestFontStandIns)
#include "tst_fontstandins.moc"
