// The interface's language: the translators of Qt's texts and of the program's.
#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
Language current = Language::Russian;

QTranslator &QtTranslator()
{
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
    QCoreApplication::removeTranslator(&QtTranslator());
    QCoreApplication::removeTranslator(&OwnTranslator());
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
