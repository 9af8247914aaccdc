#pragma once

// The interface's language: Qt's translations and the program's, and the chart's menu to choose.

#include <QString>
#include <QStringView>

#include <optional>

// The interface's language: Qt's own translations (its dialogs, buttons, questions, the help's
// frame) and the program's, installed for the whole application. The program's texts are
// written in Russian; the English ones come from translations/ladder_en.ts, built into the
// program. Numbers keep the locale's format in either language.
enum class Language
{
    Russian,
    English
};

// "ru" or "en"; nothing for any other code.
std::optional<Language> LanguageOfCode(QStringView code);
QString CodeOf(Language language);

// Replaces the translations in use by those of `language`; Qt's own are looked for where
// QLibraryInfo says Qt keeps them.
void UseLanguage(Language language);
Language CurrentLanguage();

// The language the settings remember, if any.
std::optional<Language> RememberedLanguage();

class ChartCommands;
// The submenu «Язык» of a chart's menu: «Русский» and «English», the remembered choice checked.
// A choice is remembered for the next start, which the program says in the language chosen:
// the windows that are open keep their texts.
void AddLanguageCommands(ChartCommands &commands);
