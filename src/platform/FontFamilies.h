#pragma once

// The installed family a requested font is drawn with, and the windows' fonts made from it.

#include <QFont>
#include <QString>

// The installed family that text asked for in `family` is drawn with: the family itself when it
// is installed, else the first installed one among fontconfig's substitutes for it ("Arial" gives
// "Liberation Sans" where that is installed). Qt searches every installed font for a stand-in for
// a missing family, once per script a text uses; naming the stand-in saves those searches and
// draws the same glyphs. The answers are remembered in the user's cache folder
// (`FontStandIns`), so a start after the first asks fontconfig nothing while its configuration
// and the installed families stay as they were.
QString InstalledFamily(const QString &family);

// A font by its character height in pixels, in the family that stands in for the one named.
// Unhinted: at these sizes the light hinting of the desktop's default moves hardly a pixel, and
// hinting the glyphs took a tenth of the time to the first painted window.
QFont PixelFont(const QString &family, int pixelHeight);

QFont Bold(QFont font);

// The font of every text that no window sets one for (menus, tooltips, the error box, Qt's own
// dialogs): the forms' own, "MS Sans Serif" at 11 pixels, so that the program draws in the fonts
// its windows load anyway. Qt Charts measures a chart's title with a text item made in the
// application's font; any other default was loaded for that alone, a font engine of about 2.3
// million instructions before the first frame.
QFont DefaultFont();
