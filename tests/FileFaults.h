#pragma once

// Faults of the file system made for a test without mounting anything: a file-size limit, the
// permissions an ordinary user meets, a device of a fixed room behind SafeFile's writes.

#include "platform/SafeFile.h"

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

// Keeps files from growing past `bytes`, for root too; a write beyond fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // The same in a child process between fork and exec, which keeps an ignored signal ignored.
    static void InChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// While it lives, this thread meets file permissions as an ordinary user does, even when the
// test runs as root, whom a read-only folder would not stop.
class OrdinaryUserFiles
{
public:
    OrdinaryUserFiles() : previous_(geteuid() == 0 ? setfsuid(NobodyId) : -1) {}
    ~OrdinaryUserFiles()
    {
        if (previous_ >= 0)
            setfsuid(previous_);
    }
    OrdinaryUserFiles(const OrdinaryUserFiles &) = delete;
    OrdinaryUserFiles &operator=(const OrdinaryUserFiles &) = delete;

private:
    static constexpr uid_t NobodyId = 65534;
    int previous_;
};

// While it lives, SafeFile's files are on a device with room for `bytes` more: a write takes
// what still fits and the next fails with ENOSPC, as on a nearly full disk.
class FixedRoom
{
public:
    explicit FixedRoom(qint64 bytes) : room_(bytes)
    {
        SafeFile::SetWriteCall([this](int fd, const char *data, size_t size) -> ssize_t {
            if (room_ <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t written = ::write(fd, data, std::min(size, size_t(room_)));
            if (written > 0)
                room_ -= written;
            return written;
        });
    }
    ~FixedRoom() { SafeFile::SetWriteCall({}); }
    FixedRoom(const FixedRoom &) = delete;
    FixedRoom &operator=(const FixedRoom &) = delete;

private:
    qint64 room_;
};
