// Files written whole or not at all, one or several together, every system call checked.
#include "platform/SafeFile.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
SafeFile::WriteCall writeCall;
SafeFileSet::CommitHook commitHook;

// How deep QSaveFile follows a chain of links to the file it replaces.
constexpr int MostLinks = 128;

// Each piece straight to the file, every short write continued, the first failure kept with its
// errno: nothing is held back for a later flush that might fail unseen.
class DirectDevice final : public QIODevice
{
public:
    explicit DirectDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    int Error() const { return error_; }
    qint64 Written() const { return written_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (error_ != 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const size_t piece = size_t(size - done);
            const ssize_t count =
                writeCall ? writeCall(fd_, data + done, piece) : ::write(fd_, data + done, piece);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                // A write that takes nothing without saying why is a failing device.
                error_ = count < 0 ? errno : EIO;
                setErrorString(SafeFile::Reason(error_));
                return -1;
            }
            done += count;
        }
        written_ += done;
        return done;
    }

private:
    int fd_;
    int error_ = 0;
    qint64 written_ = 0;
};

// The file QSaveFile replaces for this name: the end of its chain of links.
QFileInfo FinalFile(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < MostLinks && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info;
}

// A name beside the target for a hard link to the earlier file; nothing of that name exists.
QString BackupName(const QString &target)
{
    const QFileInfo info(target);
    return info.dir().filePath(
        QStringLiteral(".%1.%2~")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}
} // namespace

SafeFile::SafeFile(const QString &path) : path_(path), file_(path)
{
    CheckName(path);
    // QSaveFile refuses a target it may not write before the system is asked.
    const QFileInfo target(path);
    if (target.exists() && !target.isWritable())
        Fail(Reason(EACCES));
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly)) {
        const int error = errno;
        Fail(error != 0 ? Reason(error) : DeviceReason(file_));
    }
}

void SafeFile::CheckName(const QString &path)
{
    if (path.isEmpty())
        FailFor(path, tr("Пустое имя файла"));
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.contains('\0') || QFile::decodeName(bytes) != path)
        FailFor(path, tr("Имя нельзя записать в кодировке имён файлов"));
    struct stat status = {};
    if (::stat(bytes.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            FailFor(path, Reason(EISDIR));
        if (!S_ISREG(status.st_mode))
            FailFor(path, tr("Это не обычный файл"));
    } else if (errno == ELOOP) {
        FailFor(path, tr("Это не обычный файл"));
    }
}

void SafeFile::Write(const std::function<void(QIODevice &device)> &write)
{
    DirectDevice device(file_.handle());
    try {
        write(device);
    } catch (const EError &error) {
        Fail(device.Error() != 0 ? Reason(device.Error()) : error.Message());
    }
    if (device.Error() != 0)
        Fail(Reason(device.Error()));
    const int fd = file_.handle();
    // A file system that cannot sync says so with EINVAL; there is nothing to wait for then.
    if (::fsync(fd) != 0 && errno != EINVAL)
        Fail(Reason(errno));
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        Fail(Reason(errno));
    if (status.st_size != device.Written())
        Fail(tr("Записано %1 байт из %2").arg(status.st_size).arg(device.Written()));
    written_ = true;
}

void SafeFile::Commit()
{
    if (!written_)
        Fail(tr("Файл не записан"));
    errno = 0;
    if (!file_.commit()) {
        const int error = errno;
        Fail(error != 0 ? Reason(error) : DeviceReason(file_));
    }
}

QString SafeFile::TargetKey(const QString &path)
{
    const QFileInfo info = FinalFile(path);
    struct stat status = {};
    if (::stat(QFile::encodeName(info.filePath()).constData(), &status) == 0)
        return QStringLiteral("inode %1:%2").arg(status.st_dev).arg(status.st_ino);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : QDir(folder).filePath(info.fileName());
}

QString SafeFile::Reason(int error)
{
    switch (error) {
    case ENOSPC:
        return tr("Нет места на диске");
    case EDQUOT:
        return tr("Превышена дисковая квота");
    case EFBIG:
        return tr("Файл больше, чем позволено");
    case EACCES:
    case EPERM:
        return tr("Нет прав на запись");
    case EROFS:
        return tr("Диск только для чтения");
    case ENOENT:
        return tr("Нет такой папки");
    case ENOTDIR:
        return tr("Часть пути не папка");
    case EISDIR:
        return tr("Это папка");
    case ENAMETOOLONG:
        return tr("Слишком длинное имя");
    case ELOOP:
        return tr("Слишком много ссылок в пути");
    case EMFILE:
    case ENFILE:
        return tr("Открыто слишком много файлов");
    case ENOMEM:
        return tr("Не хватает памяти");
    case EIO:
        return tr("Ошибка ввода-вывода");
    case ETXTBSY:
        return tr("Файл занят");
    default:
        return tr("Системная ошибка %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(strerror(error)));
    }
}

QString SafeFile::DeviceReason(const QFileDevice &file)
{
    QString kind;
    switch (file.error()) {
    case QFileDevice::OpenError:
        kind = tr("Файл не открыть");
        break;
    case QFileDevice::WriteError:
        kind = tr("Ошибка записи");
        break;
    case QFileDevice::ReadError:
        kind = tr("Ошибка чтения");
        break;
    case QFileDevice::ResourceError:
        kind = tr("Не хватает ресурсов системы");
        break;
    case QFileDevice::PermissionsError:
        kind = tr("Нет прав на запись");
        break;
    case QFileDevice::RenameError:
        kind = tr("Файл не переименовать");
        break;
    case QFileDevice::RemoveError:
        kind = tr("Файл не удалить");
        break;
    case QFileDevice::AbortError:
        kind = tr("Запись прервана");
        break;
    default:
        kind = tr("Ошибка файла");
        break;
    }
    const QString detail = file.errorString();
    return detail.isEmpty() ? kind : tr("%1 (%2)").arg(kind, detail);
}

void SafeFile::SetWriteCall(WriteCall call)
{
    writeCall = std::move(call);
}

void SafeFile::Fail(const QString &reason) const
{
    FailFor(path_, reason);
}

void SafeFile::FailFor(const QString &path, const QString &reason)
{
    throw EError(
        tr("Не удалось сохранить файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason));
}

void SafeFileSet::Write(const QString &path, const std::function<void(QIODevice &device)> &write)
{
    files_.push_back(std::make_unique<SafeFile>(path));
    files_.back()->Write(write);
}

void SafeFileSet::Commit()
{
    // The earlier file of each name, kept under a hidden name until all have been replaced;
    // empty where there was none. The last file to take its name has nothing after it to fail.
    std::vector<QString> targets, backups;
    const auto dropBackups = [&](size_t from) {
        for (size_t i = from; i < backups.size(); ++i) {
            if (!backups[i].isEmpty())
                ::unlink(QFile::encodeName(backups[i]).constData());
        }
    };
    for (size_t i = 0; i + 1 < files_.size(); ++i) {
        SafeFile &file = *files_[i];
        const QString target = FinalFile(file.path_).absoluteFilePath();
        targets.push_back(target);
        backups.emplace_back();
        if (!QFileInfo::exists(target))
            continue;
        QString backup;
        int error = EEXIST;
        while (error == EEXIST) {
            backup = BackupName(target);
            error = ::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(backup).constData()) == 0
                        ? 0
                        : errno;
        }
        // Where the file system has no hard links, a copy.
        QFile earlier(target);
        if (error != 0 && !earlier.copy(backup)) {
            dropBackups(0);
            file.Fail(tr("Прежний файл не сберечь: %1").arg(earlier.errorString()));
        }
        backups.back() = backup;
    }
    size_t committed = 0;
    // Those that took their names give them back. An earlier file that cannot go back to its
    // name stays where it was kept, and the message says where: nothing the user had is lost
    // without a word.
    const auto giveBack = [&] {
        QStringList kept;
        for (size_t i = 0; i < committed; ++i) {
            const QByteArray target = QFile::encodeName(targets[i]);
            if (backups[i].isEmpty())
                ::unlink(target.constData());
            else if (::rename(QFile::encodeName(backups[i]).constData(), target.constData()) != 0)
                kept << tr("прежний файл «%1» сохранён как «%2»").arg(targets[i], backups[i]);
        }
        dropBackups(committed);
        return kept;
    };
    try {
        for (; committed < files_.size(); ++committed) {
            if (commitHook)
                commitHook(files_[committed]->path_);
            files_[committed]->Commit();
        }
    } catch (const EError &failure) {
        const QStringList kept = giveBack();
        if (kept.isEmpty())
            throw;
        throw EError(failure.Message() + QStringLiteral("; ") + kept.join(QStringLiteral("; ")));
    } catch (...) {
        giveBack();
        throw;
    }
    dropBackups(0);
}

void SafeFileSet::SetCommitHook(CommitHook hook)
{
    commitHook = std::move(hook);
}
