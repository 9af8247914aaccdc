// The settings' file, read once when turned on and written at every change.
#include "platform/Settings.h"

#include <QSettings>

#include <memory>

namespace {
std::unique_ptr<QSettings> store;
// Whether the file could be read; QSettings reads what it can of a damaged one.
bool usable = false;
} // namespace

namespace Settings {
void Enable(bool on)
{
    store.reset();
    usable = false;
    if (!on)
        return;
    store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("ladder"), QStringLiteral("ladder"));
    usable = store->status() == QSettings::NoError;
}

bool Enabled()
{
    return store != nullptr;
}

QVariant Value(const QString &key)
{
    if (!store || !usable)
        return {};
    return store->value(key);
}

void SetValue(const QString &key, const QVariant &value)
{
    if (!store || !usable)
        return;
    store->setValue(key, value);
    store->sync();
    // A file that could not be written is left alone from now on.
    usable = store->status() == QSettings::NoError;
}
} // namespace Settings
