// The installed stand-ins of the fonts the windows ask for, and the windows' fonts made from them.
#include "platform/FontFamilies.h"

#include "platform/FontStandIns.h"

#include <QCoreApplication>
#include <QFileInfo>

QString InstalledFamily(const QString &family)
{
    static FontStandIns standIns(
        nullptr, FontStandInStore(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    return standIns.Family(family);
}

QFont PixelFont(const QString &family, int pixelHeight)
{
    QFont font(InstalledFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

QFont DefaultFont()
{
    return PixelFont(QStringLiteral("MS Sans Serif"), 11);
}
