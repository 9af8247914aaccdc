// What the program remembers between runs, in the scratch configuration folder CTest gives each
// test: a run saves the language, the save folder, the image type and scale, the fall's
// conditions and the windows' geometry, and the next reads them back; a damaged or unreadable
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

// What a new window proposes and shows, from the settings as they are.
struct Seen
{
    QRect mainGeometry;
    QRect fallGeometry;
    QStringList fallTexts;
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
    seen.fallTexts = {window.WallFrictionEdit->Text(), window.FloorFrictionEdit->Text(),
                      window.GravityEdit->Text()};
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
            form.Retype(window.WallFrictionEdit, QStringLiteral("0,25"));
            form.Retype(window.GravityEdit, QStringLiteral("5,5"));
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
        // In this run's locale.
        QCOMPARE(next.fallTexts, (QStringList{"0,25", "0", "5,5"}));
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
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919 + 13) % 256);
        QTest::newRow("bytes") << garbage << false;
        QTest::newRow("a folder in its place") << QByteArray() << true;
        QTest::newRow("values of the wrong kind")
            << QByteArray("language=de\n[fall]\nwallFriction=-1\nfloorFriction=abc\n"
                          "gravity=0\n[geometry]\nmain=12\nfall=@ByteArray(xyz)\n[save]\n"
                          "folder=/no/such/folder\nimageFormat=bmp\nimageScale=3\n")
            << false;
    }
    void damagedFileLeavesTheDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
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
        QCOMPARE(seen.fallTexts, (QStringList{"0", "0", "9,81"}));
        QCOMPARE(seen.saveFolder, QDir::currentPath());
        QCOMPARE(seen.saveType, 0);
        QCOMPARE(seen.language, std::nullopt);
    }
};

LADDER_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
