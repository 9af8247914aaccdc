// The interface's language: the translators of Qt's texts and of the program's.
#include "platform/Language.h"

#include "platform/Settings.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

namespace {
// Starts as the language the program's texts are written in, which holds before any translator is
// installed.
Language current = Language::Russian;
const QString LanguageKey = QStringLiteral("language");

QTranslator &QtTranslator()
{
    // Built at the first call and kept until the program exits, because installTranslator stores
    // only the pointer.
    static QTranslator translator;
    return translator;
}

QTranslator &OwnTranslator()
{
    static QTranslator translator;
    return translator;
}
} // namespace

std::optional<Language> LanguageOfCode(QStringView code)
{
    // The match is exact: "RU", "en_US" and the empty text of a setting never saved all give
    // nothing.
    if (code == u"ru")
        return Language::Russian;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

QString CodeOf(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

void UseLanguage(Language language)
{
    // Both go first, so a switch leaves no text of the previous language; removing one that is not
    // installed does no harm.
    QCoreApplication::removeTranslator(&QtTranslator());
    QCoreApplication::removeTranslator(&OwnTranslator());
    // Set before loading, so it names the language asked for even when its translation fails to
    // load and the texts stay as written.
    current = language;
    // Qt's texts are English and ours Russian as written: each needs a translation only into
    // the other language.
    if (language == Language::Russian) {
        if (QtTranslator().load(QStringLiteral("qtbase_ru"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&QtTranslator());
    } else if (OwnTranslator().load(QStringLiteral(":/i18n/ladder_en.qm"))) {
        QCoreApplication::installTranslator(&OwnTranslator());
    }
}

Language CurrentLanguage()
{
    return current;
}

std::optional<Language> RememberedLanguage()
{
    return LanguageOfCode(Settings::Value(LanguageKey).toString());
}

void AddLanguageCommands(ChartCommands &commands)
{
    using Group = ChartCommands::Group;
    // The remembered choice can differ from the running language: after English is chosen in a
    // Russian run, a menu built later checks English.
    const Language chosen = RememberedLanguage().value_or(CurrentLanguage());
    auto *group = new QActionGroup(&commands);
    // Each language by its own name.
    for (const auto &[each, name] : {std::pair{Language::Russian, QStringLiteral("Русский")},
                                     std::pair{Language::English, QStringLiteral("English")}}) {
        // A copy the lambdas can take: clang 14 captures no structured binding.
        const Language language = each;
        QAction *action =
            commands.Add({.group = Group::Language, .text = name, .checkable = true}, [] {});
        // setChecked emits toggled but not triggered, so building the menu saves nothing and shows
        // no message.
        action->setChecked(language == chosen);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &commands, [language] {
            Application->Guard([language] {
                // Compared with the remembered choice, not the running one: in a Russian run with
                // English saved, picking Russian must still be stored.
                if (RememberedLanguage().value_or(CurrentLanguage()) == language)
                    return;
                Settings::SetValue(LanguageKey, CodeOf(language));
                const Language running = CurrentLanguage();
                // Switched only while the message is translated and shown; information() returns
                // once it is closed.
                UseLanguage(language);
                QMessageBox::information(
                    QApplication::activeWindow(), QCoreApplication::applicationName(),
                    QCoreApplication::translate(
                        "Language",
                        "Окна будут на русском языке со следующего запуска программы."));
                // Windows opened later in this run then match those already open.
                UseLanguage(running);
            });
        });
    }
}
