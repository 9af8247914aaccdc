// Ten thousand seeded random user actions on the window, each followed by the checks that hold
// after any action. LADDER_SOAK_SEED=<number> repeats a run with another seed.
#include "FormFixture.h"
#include "UserActions.h"
#include "core/NumberText.h"

#include <QLocale>

#include <cstdint>
#include <random>
#include <vector>

namespace {
constexpr int ActionCount = 10'000;
constexpr uint64_t DefaultSeed = 20240611;
// Sessions of up to this many actions, each in a fresh window, so that both fresh windows and
// long-lived ones get their share.
constexpr int LongestSession = 400;
// More than the longest session can consume: no action decodes from more than 40 bytes.
constexpr size_t SessionBytes = 40 * LongestSession;

uint64_t Seed()
{
    const QByteArray text = qgetenv("LADDER_SOAK_SEED");
    bool ok = false;
    const uint64_t seed = text.toULongLong(&ok);
    return ok ? seed : DefaultSeed;
}

UserAction Set(int field, const QString &text)
{
    UserAction action;
    action.kind = UserAction::Set;
    action.field = field;
    action.text = text;
    return action;
}

UserAction Key(int field, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    UserAction action;
    action.kind = UserAction::Key;
    action.field = field;
    action.key = key;
    action.modifiers = int(modifiers);
    return action;
}
} // namespace
Q_DECLARE_METATYPE(UserAction)

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void randomActionsKeepTheInvariants()
    {
        const uint64_t seed = Seed();
        qInfo("seed %llu", static_cast<unsigned long long>(seed));
        std::mt19937_64 random(seed);
        std::vector<uint8_t> bytes(SessionBytes);

        for (int done = 0, session = 0; done < ActionCount; ++session) {
            const int length = 1 + static_cast<int>(random() % LongestSession);
            for (uint8_t &byte : bytes)
                byte = static_cast<uint8_t>(random());
            ByteSource source(bytes.data(), bytes.size());
            QLocale::setDefault(DecodeLocale(source));
            WindowSession window;
            for (int i = 0; i < length && done < ActionCount; ++i, ++done) {
                const QString broken = window.Perform(DecodeAction(source, DecimalSeparator()));
                if (!broken.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1, session %2, action %3: %4\nin "
                                                    "locale %5, after:\n%6")
                                         .arg(seed)
                                         .arg(session)
                                         .arg(i)
                                         .arg(broken, QLocale().name(), window.History())));
            }
        }
    }

    // Actions in which a seed found a fault, short enough to run every time.
    void foundActionsKeepTheInvariants_data()
    {
        QTest::addColumn<QList<UserAction>>("actions");
        // Seed 83616: a step number above the step count puts the step beyond the extended
        // range, so the sweep overflows; turning the real fall on (Ctrl+7) then said the sweep's
        // «Floating point overflow.» again, in a box, instead of the fall's refusal of the ladder.
        QTest::newRow("the real fall of a step beyond the extended range") << QList<UserAction>{
            Set(4, QStringLiteral("2")), Set(1, QStringLiteral("1")),
            Set(0, QStringLiteral("1e4932")), UserAction{}, Key(0, Qt::Key_7, Qt::ControlModifier)};
    }
    void foundActionsKeepTheInvariants()
    {
        QFETCH(QList<UserAction>, actions);
        WindowSession window;
        for (const UserAction &action : actions) {
            const QString broken = window.Perform(action);
            if (!broken.isEmpty())
                QFAIL(qPrintable(broken + QStringLiteral("\nafter:\n") + window.History()));
        }
    }
};

LADDER_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
