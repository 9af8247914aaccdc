#include "platform/SafeFile.h"

#include "core/Errors.h"

#include <QDir>

SafeFile::SafeFile(const QString &path) : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly))
        Fail(file_.errorString());
}

void SafeFile::Write(const std::function<void(QIODevice &device)> &write)
{
    try {
        write(file_);
    } catch (const EError &error) {
        Fail(error.Message());
    }
}

void SafeFile::Commit()
{
    if (!file_.commit())
        Fail(file_.errorString());
}

void SafeFile::Fail(const QString &reason) const
{
    throw EError(QStringLiteral("Не удалось сохранить файл «%1»: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), reason));
}
