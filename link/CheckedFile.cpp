#include "CheckedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

#ifdef Q_OS_UNIX
// Hands all of `bytes` to the descriptor, past any buffer, so that each error comes with the system's own
// reason. Returns 0 or the error number.
int writeAllTo(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}
#endif

// All of `bytes` to the device and out of Qt's buffer, so that an error the system reports only for the
// last piece (a full disk, a file size limit) is seen here and not lost in close().
bool writeAllTo(QFileDevice& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace

CheckedFile::CheckedFile(QString path, Access access)
    : path_(std::move(path))
    , access_(access)
{
}

CheckedFile::~CheckedFile()
{
    if (open_)
        Cancel();
}

bool CheckedFile::fail(const QString& reason)
{
    if (reason_.isEmpty())
        reason_ = reason.isEmpty() ? systemReason(EIO) : reason;
    if (open_)
        Cancel();
    return false;
}

QString CheckedFile::RefusedLink(const QString& path)
{
#ifdef Q_OS_UNIX
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        struct stat link
        {
        };
        if (::lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return {};
        const QString folder = QFileInfo(current).absolutePath();
        struct stat dir
        {
        };
        if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
            (dir.st_mode & S_IWOTH) && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid)
            return QStringLiteral("\"%1\" is another user's symbolic link in the shared folder \"%2\", and "
                                  "such a link is not followed")
                .arg(current, folder);
        const QString target = QFile::symLinkTarget(current);
        if (target.isEmpty())
            return {};
        current = QDir(folder).absoluteFilePath(target);
    }
#else
    Q_UNUSED(path);
#endif
    return {};
}

bool CheckedFile::Open()
{
    if (Failed() || open_)
        return false;
    if (const QString refused = RefusedLink(path_); !refused.isEmpty())
        return fail(refused);
    const QFileInfo target(path_);
    if (target.isDir())
        return fail(systemReason(EISDIR));
    if (target.exists() && !target.isFile()) {
        inPlace_ = true;
        auto file = std::make_unique<QFile>(path_);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(file->errorString());
        file_ = std::move(file);
        open_ = true;
        return true;
    }
#ifdef Q_OS_UNIX
    const QByteArray nativePath = QFile::encodeName(path_);
    struct stat old
    {
    };
    replacing_ = ::stat(nativePath.constData(), &old) == 0;
    if (replacing_) {
        // A file the user may not write is not replaced, although the folder would allow the rename.
        if (::faccessat(AT_FDCWD, nativePath.constData(), W_OK, AT_EACCESS) != 0)
            return fail(systemReason(errno));
        oldUid_ = old.st_uid;
        oldGid_ = old.st_gid;
        oldMode_ = old.st_mode & 07777;
    }
#endif
    auto file = std::make_unique<QSaveFile>(path_);
    if (!file->open(QIODevice::WriteOnly))
        return fail(file->errorString());
    file_ = std::move(file);
    open_ = true;
#ifdef Q_OS_UNIX
    // Before the first byte: a file that will hold secrets is never readable by others, not even for a
    // moment.
    if (!replacing_ && access_ == Access::OwnerOnly && ::fchmod(file_->handle(), 0600) != 0)
        return fail(systemReason(errno));
#endif
    return true;
}

bool CheckedFile::writeBytes(const QByteArray& bytes)
{
    if (inPlace_)
        return writeAllTo(*file_, bytes) || fail(file_->errorString());
#ifdef Q_OS_UNIX
    if (const int error = writeAllTo(file_->handle(), bytes))
        return fail(systemReason(error));
    return true;
#else
    return writeAllTo(*file_, bytes) || fail(file_->errorString());
#endif
}

bool CheckedFile::Write(const QByteArray& bytes)
{
    if (Failed() || !open_)
        return false;
    return writeBytes(bytes);
}

bool CheckedFile::Commit()
{
    if (Failed() || !open_)
        return false;
    if (inPlace_) {
        file_->close();
        open_ = false;
        return true;
    }
#ifdef Q_OS_UNIX
    const int fd = file_->handle();
    if (replacing_) {
        // The owner first: changing it clears the set-user and set-group bits that the mode then restores.
        // Where the process may not give the file away, the new file is the user's own.
        if (oldUid_ != ::geteuid() || oldGid_ != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(fd, oldUid_, oldGid_);
        }
        if (::fchmod(fd, static_cast<mode_t>(oldMode_)) != 0)
            return fail(systemReason(errno));
    }
    // The data are on the disk before the rename makes them the file.
    if (::fsync(fd) != 0)
        return fail(systemReason(errno));
#endif
    auto* save = static_cast<QSaveFile*>(file_.get());
    open_ = false;
    if (!save->commit()) {
        reason_ = save->errorString();
        if (reason_.isEmpty())
            reason_ = systemReason(EIO);
        return false;
    }
    return true;
}

void CheckedFile::Cancel()
{
    if (!open_)
        return;
    open_ = false;
    if (inPlace_) {
        file_->close();
        return;
    }
    auto* save = static_cast<QSaveFile*>(file_.get());
    save->cancelWriting();
    save->commit(); // after cancelWriting only removes the temporary file
}

bool CheckedFile::WriteWhole(const QString& path, const QByteArray& bytes, Access access, QString* reason)
{
    CheckedFile file(path, access);
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    if (reason)
        *reason = file.Reason();
    return false;
}

CheckedFile::Created CheckedFile::CreateNew(const QString& path, const QByteArray& bytes, Access access,
                                            QString* reason)
{
    const auto failed = [&](const QString& why) {
        if (reason)
            *reason = why.isEmpty() ? systemReason(EIO) : why;
        return Created::Failed;
    };
    // Written whole under a temporary name beside it (QTemporaryFile makes it 0600), then given the name
    // only if the name is free: a hard link is refused when the name exists, atomically.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return failed(temporary.errorString());
#ifdef Q_OS_UNIX
    const int fd = temporary.handle();
    if (access == Access::UmaskDefault) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return failed(systemReason(errno));
    }
    if (const int error = writeAllTo(fd, bytes))
        return failed(systemReason(error));
    if (::fsync(fd) != 0)
        return failed(systemReason(errno));
    const QByteArray from = QFile::encodeName(temporary.fileName());
    if (::link(from.constData(), QFile::encodeName(path).constData()) != 0)
        return errno == EEXIST ? Created::NameTaken : failed(systemReason(errno));
    return Created::Yes; // the temporary name goes with `temporary`
#else
    Q_UNUSED(access);
    if (!writeAllTo(temporary, bytes))
        return failed(temporary.errorString());
    if (QFileInfo::exists(path))
        return Created::NameTaken;
    // QFile's rename never replaces an existing file.
    if (!temporary.rename(path))
        return QFileInfo::exists(path) ? Created::NameTaken : failed(temporary.errorString());
    temporary.setAutoRemove(false);
    return Created::Yes;
#endif
}
