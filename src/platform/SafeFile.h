#pragma once

#include <QSaveFile>
#include <QString>

#include <functional>

// A file that is written whole or not at all: it goes to a temporary file beside the target,
// which takes the target's name only once everything is in (QSaveFile), so that a failure leaves
// no partial file and an earlier file of that name as it was. Each failure throws EError naming
// the file and the reason.
class SafeFile
{
public:
    explicit SafeFile(const QString &path);

    // Runs the writer on the file; its failure is reported with the file's name.
    void Write(const std::function<void(QIODevice &device)> &write);
    // Puts the file in place; without it the destructor throws the written bytes away.
    void Commit();

private:
    [[noreturn]] void Fail(const QString &reason) const;

    QSaveFile file_;
};
