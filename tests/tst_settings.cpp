// What the program remembers between runs, in the scratch configuration folder CTest gives each
// test: a run saves the language, the save folder, the image type and scale, every condition of
// the fall window and the windows' geometry, and the next reads them back; a damaged or unreadable
// file leaves every value at its start-up one.
#include "ChartUser.h"
#include "FormFixture.h"
#include "app/FallWindow.h"
#include "platform/Language.h"
#include "platform/SaveDialog.h"
#include "platform/Settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {
QString SettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ladder/ladder.ini");
}

// Every field of the fall window, in its tab order.
QList<TEdit *> FallFields(const TFallWindow &window)
{
    return {window.WallStaticFrictionEdit, window.WallFrictionEdit, window.FloorStaticFrictionEdit,
            window.FloorFrictionEdit,      window.GravityEdit,      window.LadderMassEdit,
            window.PersonMassEdit};
}

// The fall window's fields as a new window shows them: no static coefficient, the rest at their
// start-up values.
const QStringList StartUpFallTexts{"", "0", "", "0", "9,81", "10", "0"};

// What a new window proposes and shows, from the settings as they are.
struct Seen
{
    QRect mainGeometry;
    QRect fallGeometry;
    QStringList fallTexts;
    FallConditions fallConditions;
    QString saveFolder;
    int saveType = -1;
    std::optional<Language> language;
};

Seen SeenByANewRun()
{
    Seen seen;
    FormFixture form;
    seen.mainGeometry = form->geometry();
    TFallWindow &window = form->FallWindow();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the fall's window was never exposed");
    seen.fallGeometry = window.geometry();
    for (const TEdit *field : FallFields(window))
        seen.fallTexts << field->Text();
    seen.fallConditions = window.Conditions();
    SaveAnswers answers;
    Command(*form->Chart1, QStringLiteral("Сохранить изображение…"))->trigger();
    if (!answers.requests.isEmpty()) {
        seen.saveFolder = QFileInfo(answers.requests.front().path).absolutePath();
        seen.saveType = answers.requests.front().type;
    }
    seen.language = RememberedLanguage();
    window.close();
    form->close();
    return seen;
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(SettingsFile());
        QDir().rmdir(SettingsFile());
        QLocale::setDefault(QLocale(QLocale::German));
    }
    void cleanup()
    {
        Settings::Enable(false);
        QLocale::setDefault(QLocale::c());
    }

    // Only in the scratch folder CTest gives it: the test removes and damages the file.
    void initTestCase()
    {
        if (!SettingsFile().contains(QStringLiteral("scratch-config")))
            QSKIP("run through CTest, which gives the test a scratch configuration folder");
    }

    void aRunSavesAndTheNextReadsBack()
    {
        // Off, a window remembers nothing.
        const Seen fresh = SeenByANewRun();
        QVERIFY(!QFile::exists(SettingsFile()));

        Settings::Enable(true);
        const QTemporaryDir savedFolder;
        QRect mainGeometry, fallGeometry;
        {
            FormFixture form;
            form->setGeometry(form->geometry().adjusted(10, 20, 60, 40));
            mainGeometry = form->geometry();
            TFallWindow &window = form->FallWindow();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(window.size() - QSize(30, 10));
            fallGeometry = window.geometry();
            const QStringList typed{"0,5", "0,25", "0,75", "0", "5,5", "12,5", "80"};
            for (qsizetype i = 0; i < typed.size(); ++i)
                form.Retype(FallFields(window)[i], typed[i]);
            QTest::mouseClick(window.CalculateButton, Qt::LeftButton);
            QCOMPARE(form.TakeErrors(), QStringList());
            SaveAnswers answers(savedFolder.filePath(QStringLiteral("chart.png")), 1);
            Command(*form->Chart1, QStringLiteral("Сохранить изображение…"))->trigger();
            QCOMPARE(form.TakeErrors(), QStringList());
            QCOMPARE(answers.requests.size(), 1);
            // The language for the next start, said in that language.
            QString said;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                said = box->text();
                box->accept();
            });
            Command(*form->Chart1, QStringLiteral("English"))->trigger();
            QVERIFY2(said.startsWith(QStringLiteral("The windows")), qPrintable(said));
            QCOMPARE(CurrentLanguage(), Language::Russian);
            window.close();
            form->close();
        }
        QVERIFY(QFile::exists(SettingsFile()));

        // The next run reads the file anew.
        Settings::Enable(false);
        Settings::Enable(true);
        const Seen next = SeenByANewRun();
        QCOMPARE(next.mainGeometry, mainGeometry);
        QCOMPARE(next.fallGeometry, fallGeometry);
        QVERIFY(next.mainGeometry != fresh.mainGeometry);
        // In this run's locale, and the conditions the window's next calculation starts from.
        QCOMPARE(next.fallTexts, (QStringList{"0,5", "0,25", "0,75", "0", "5,5", "12,5", "80"}));
        const FallConditions &conditions = next.fallConditions;
        QVERIFY(conditions.wallStaticFriction == 0.5L);
        QVERIFY(conditions.wallFriction == 0.25L);
        QVERIFY(conditions.floorStaticFriction == 0.75L);
        QVERIFY(conditions.floorFriction == 0);
        QVERIFY(conditions.gravity == 5.5L);
        QVERIFY(conditions.ladderMass == 12.5L);
        QVERIFY(conditions.personMass == 80);
        QCOMPARE(next.saveFolder, savedFolder.path());
        QCOMPARE(next.saveType, 1);
        QCOMPARE(next.language, Language::English);
    }

    // A window remembered beyond the screen, or larger than it, opens within it.
    void geometryIsKeptWithinTheScreen()
    {
        Settings::Enable(true);
        QRect available;
        {
            FormFixture form;
            available = form->screen()->availableGeometry();
            form->setGeometry(QRect(available.bottomRight() + QPoint(500, 500),
                                    available.size() + QSize(300, 300)));
            form->close();
        }
        Settings::Enable(false);
        Settings::Enable(true);
        FormFixture form;
        QVERIFY2(available.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())));
    }

    // Nothing of a file that cannot be read, or is damaged, is taken, and nothing fails.
    void damagedFileLeavesTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("fallTexts");
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919 + 13) % 256);
        QTest::newRow("bytes") << garbage << false << StartUpFallTexts;
        QTest::newRow("a folder in its place") << QByteArray() << true << StartUpFallTexts;
        QTest::newRow("values of the wrong kind")
            << QByteArray("language=de\n[fall]\nwallFriction=-1\nfloorFriction=abc\n"
                          "gravity=0\nwallStaticFriction=abc\nfloorStaticFriction=-1\n"
                          "ladderMass=0\npersonMass=-2\n[geometry]\nmain=12\n"
                          "fall=@ByteArray(xyz)\n[save]\n"
                          "folder=/no/such/folder\nimageFormat=bmp\nimageScale=3\n")
            << false << StartUpFallTexts;
        // Beyond what a calculation takes: too large for a double, or read as zero.
        QTest::newRow("values out of range")
            << QByteArray("[fall]\nwallFriction=1e400\nfloorStaticFriction=1e400\n"
                          "gravity=1e-5000\nladderMass=1e309\npersonMass=inf\n")
            << false << StartUpFallTexts;
        // Each coefficient passes on its own; the floor's static one is below its kinetic one.
        QTest::newRow("a static coefficient below its kinetic one")
            << QByteArray("[fall]\nwallFriction=0.1\nwallStaticFriction=0.1\n"
                          "floorFriction=0.5\nfloorStaticFriction=0.25\n")
            << false << QStringList{"0,1", "0,1", "", "0,5", "9,81", "10", "0"};
    }
    void damagedFileLeavesTheDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QFETCH(QStringList, fallTexts);
        const Seen fresh = SeenByANewRun();
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        if (folder) {
            QVERIFY(QDir().mkdir(SettingsFile()));
        } else {
            QFile file(SettingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Settings::Enable(true);
        const Seen seen = SeenByANewRun();
        QCOMPARE(seen.mainGeometry, fresh.mainGeometry);
        QCOMPARE(seen.fallGeometry, fresh.fallGeometry);
        QCOMPARE(fresh.fallTexts, StartUpFallTexts);
        QCOMPARE(seen.fallTexts, fallTexts);
        QCOMPARE(seen.saveFolder, QDir::currentPath());
        QCOMPARE(seen.saveType, 0);
        QCOMPARE(seen.language, std::nullopt);
    }
};

LADDER_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
