#pragma once

// What the program remembers between runs, and a form's geometry kept there.

#include <QString>
#include <QVariant>

// What the program remembers between runs: one INI file under the user's configuration folder
// (QSettings: `$XDG_CONFIG_HOME/ladder/ladder.ini`, `~/.config` by default). Nothing is read or
// written until the program turns it on, so that the windows made by tests and tools remember
// nothing unless they ask. A file that cannot be read is ignored: every value reads as unset and
// nothing is written. Of a damaged one only what passes each reader's check is taken (values of
// the wrong kind or out of range are not), and what the run changes is written over it.
namespace Settings {
// On: the file is read (again) now. Off: values read as unset and nothing is written.
void Enable(bool on);
bool Enabled();

// Invalid when unset, when off, or when the file is unusable; each reader checks what it gets.
QVariant Value(const QString &key);
void SetValue(const QString &key, const QVariant &value);
} // namespace Settings
