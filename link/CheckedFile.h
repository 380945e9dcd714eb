#pragma once
// CheckedFile: the one way the programs write a file of their own (settings files, backups, the traffic
// log's saves, the command line's trace). Every write and the flush are checked before the file is
// committed, so that a full disk or a file size limit is a failure with the system's reason and never a
// short or empty file:
// - a regular file (or a name that is free) is replaced by a complete new one that is on the disk, renamed
//   into place only on Commit(); until then, and after any failure, an existing file is left as it was;
// - a target that exists and is not a regular file (a terminal, /dev/null, a FIFO a reader waits on) is
//   written where it is, since replacing it would put a regular file in the place of the device or pipe;
// - a symbolic link that another user planted in a shared folder (world-writable and sticky, such as the
//   system's temporary folder) is refused, as the system refuses such a link to a plain open.
// An existing file keeps its permission bits and, where the process may set it, its owner. A new file
// follows the umask, or is the user's alone (0600) when it holds secrets.

#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;

class CheckedFile
{
public:
    enum class Access
    {
        UmaskDefault, // a new file as the umask makes it
        OwnerOnly,    // a new file readable and writable by its owner only
    };

    explicit CheckedFile(QString path, Access access = Access::UmaskDefault);
    ~CheckedFile(); // an uncommitted file is cancelled: the target stays as it was
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Each returns false on failure and sets Reason(); after a failure, Write() and Commit() do nothing
    // more and return false.
    bool Open();
    bool Write(const QByteArray& bytes);
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();

    bool Failed() const { return !reason_.isEmpty(); }
    // The system's reason for the first failure ("File too large"), without a final full stop.
    const QString& Reason() const { return reason_; }
    const QString& Path() const { return path_; }

    // Open, one Write and Commit. On failure sets `reason` (when given).
    static bool WriteWhole(const QString& path, const QByteArray& bytes, Access access,
                           QString* reason = nullptr);

    enum class Created
    {
        Yes,
        NameTaken, // a file of that name exists (it is left as it was)
        Failed,
    };
    // Creates a new file `path` holding `bytes`, whole or not at all, and only if no file of that name
    // exists, even when another process creates one at the same moment.
    static Created CreateNew(const QString& path, const QByteArray& bytes, Access access,
                             QString* reason = nullptr);

    // Why the programs will not write through `path`: another user's symbolic link in a shared folder
    // (anywhere along a chain of links). Empty when writing is allowed.
    static QString RefusedLink(const QString& path);

private:
    bool fail(const QString& reason);
    bool writeBytes(const QByteArray& bytes);

    QString path_;
    Access access_;
    QString reason_;
    bool inPlace_ = false;
    bool open_ = false;
    std::unique_ptr<QFileDevice> file_;
    // The file being replaced, if any: its owner and mode go to the new one.
    bool replacing_ = false;
    unsigned oldUid_ = 0;
    unsigned oldGid_ = 0;
    unsigned oldMode_ = 0;
};
