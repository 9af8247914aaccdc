#pragma once

// Files written whole or not at all, one or several together, their failures in words.

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <vector>

// A file that is written whole or not at all: it goes to a temporary file beside the target,
// which takes the target's name only once everything is in (QSaveFile), so that a failure leaves
// no partial file and an earlier file of that name as it was. Every write, the size and the sync
// to the disk are checked here, not left to QSaveFile, whose commit() renames over the target
// even when the tail of its buffer could not be written. Each failure throws EError naming the
// file and the reason in words.
class SafeFile
{
    Q_DECLARE_TR_FUNCTIONS(SafeFile)

public:
    // Opens the temporary file after the checks of CheckName.
    explicit SafeFile(const QString &path);
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // What can be said of a target before anything is written: a name that is empty or has no
    // bytes of its own in the file system's encoding, and a target that exists but is not a
    // regular file (a device, a FIFO, a folder, a link that leads nowhere but round), which
    // QSaveFile would replace with a regular file.
    static void CheckName(const QString &path);

    // Runs the writer on the file and then makes sure all it wrote is on the disk; its failure,
    // or the device's, is reported with the file's name. The writer's device takes every piece
    // straight to the file.
    void Write(const std::function<void(QIODevice &device)> &write);
    // Puts the file in place; without it the destructor throws the written bytes away.
    void Commit();

    // The file the name leads to, links and `.`/`..` resolved, whether it exists yet or not:
    // two names of one file give the same key.
    static QString TargetKey(const QString &path);

    // The reason of a failed system call in words.
    static QString Reason(int error);
    // The failure of a file device that left no system error: its kind in words, the device's
    // own text only as a detail after it.
    static QString DeviceReason(const QFileDevice &file);

    // Tests put a write of their own here (a device of a fixed room); an empty one restores
    // ::write.
    using WriteCall = std::function<ssize_t(int fd, const char *data, size_t size)>;
    static void SetWriteCall(WriteCall call);

private:
    friend class SafeFileSet;
    [[noreturn]] void Fail(const QString &reason) const;
    [[noreturn]] static void FailFor(const QString &path, const QString &reason);

    QString path_;
    QSaveFile file_;
    bool written_ = false;
};

// Files that are written all or none: each is written whole to its temporary file first, and
// only then do they take their names, one after another; when one cannot, those that already
// replaced a file get the earlier file back and the new ones are taken away again.
class SafeFileSet
{
    Q_DECLARE_TR_FUNCTIONS(SafeFileSet)

public:
    // Opens the file; the writer runs at once.
    void Write(const QString &path, const std::function<void(QIODevice &device)> &write);
    void Commit();

    // Tests are called here before each file takes its name, to make that fail.
    using CommitHook = std::function<void(const QString &path)>;
    static void SetCommitHook(CommitHook hook);

private:
    std::vector<std::unique_ptr<SafeFile>> files_;
};
