// The stand-in families: each must be the family Qt itself would draw the named one with, and is
// remembered for the next run in the cache folder.
#include "platform/FontFamilies.h"
#include "platform/FontStandIns.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>
#include <QTest>

class TestFontFamilies : public QObject
{
    Q_OBJECT

private slots:
    void standInIsWhatQtDraws_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("installed") << "DejaVu Sans";
        QTest::newRow("metric alias") << "Arial";
        QTest::newRow("missing, sans-serif") << "MS Sans Serif";
        QTest::newRow("Qt's generic name") << "Sans Serif";
        QTest::newRow("serif alias") << "Times New Roman";
        QTest::newRow("unknown") << "No Such Family 12345";
    }
    void standInIsWhatQtDraws()
    {
        QFETCH(QString, family);
        const QString standIn = InstalledFamily(family);
        QCOMPARE(standIn, QFontInfo(QFont(family)).family());
        QVERIFY(QFontDatabase::families().contains(standIn));
        // A real family: asking for it by name finds it without any substitution.
        QCOMPARE(QFontInfo(QFont(standIn)).family(), standIn);
    }

    // CTest gives each test a cache folder of its own.
    void standInsAreRememberedForTheNextRun()
    {
        const QString store = FontStandInStore(QStringLiteral("tst_fontfamilies"));
        QCOMPARE(store, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                            QStringLiteral("/ladder/fonts-tst_fontfamilies.txt"));
        const QString arial = InstalledFamily(QStringLiteral("Arial"));
        QVERIFY(QFileInfo(store).isFile());
        FontStandIns nextRun(nullptr, store);
        QCOMPARE(nextRun.Family(QStringLiteral("Arial")), arial);
        QCOMPARE(nextRun.LookUps(), 0);
    }
};

QTEST_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
