#pragma once

#include <QString>

// The installed family that text asked for in `family` is drawn with: the family itself when it
// is installed, else the first installed one among fontconfig's substitutes for it ("Arial" gives
// "Liberation Sans" where that is installed). Qt searches every installed font for a stand-in for
// a missing family, once per script a text uses; naming the stand-in saves those searches and
// draws the same glyphs.
QString InstalledFamily(const QString &family);
