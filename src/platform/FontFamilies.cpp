// The installed stand-ins of the fonts the windows ask for, found through fontconfig.
#include "platform/FontFamilies.h"

#include <QSet>

#include <fontconfig/fontconfig.h>

namespace {
QString FromFc(const FcChar8 *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Every family name that an installed font carries. Qt's own list holds generic aliases such as
// "Sans Serif" too, which no font carries.
QSet<QString> InstalledFamilies()
{
    QSet<QString> families;
    FcPattern *any = FcPatternCreate();
    FcObjectSet *familyOnly = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet *fonts = any && familyOnly ? FcFontList(nullptr, any, familyOnly) : nullptr) {
        for (int font = 0; font < fonts->nfont; ++font) {
            FcChar8 *name = nullptr;
            for (int i = 0;
                 FcPatternGetString(fonts->fonts[font], FC_FAMILY, i, &name) == FcResultMatch; ++i)
                families.insert(FromFc(name).toCaseFolded());
        }
        FcFontSetDestroy(fonts);
    }
    if (familyOnly)
        FcObjectSetDestroy(familyOnly);
    if (any)
        FcPatternDestroy(any);
    return families;
}
} // namespace

QString InstalledFamily(const QString &family)
{
    static const QSet<QString> installed = InstalledFamilies();
    if (installed.contains(family.toCaseFolded()))
        return family;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return family;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    // Fills in the substitutes in order of preference, down to the members of the generic family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    QString found = family;
    FcChar8 *candidate = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &candidate) == FcResultMatch; ++i) {
        if (installed.contains(FromFc(candidate).toCaseFolded())) {
            found = FromFc(candidate);
            break;
        }
    }
    FcPatternDestroy(pattern);
    return found;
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
