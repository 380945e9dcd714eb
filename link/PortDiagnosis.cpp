#include "PortDiagnosis.h"

#include "mSerial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace PortDiagnostics {
namespace {

std::function<PortFacts(const QString&)>& factsSource()
{
    static std::function<PortFacts(const QString&)> source;
    return source;
}

#ifdef Q_OS_UNIX
bool processExists(long long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The program's name: the first word of its command line, else the kernel's short name.
QString programOf(long long pid)
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QFile cmdline(proc + QStringLiteral("cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.read(4096).split('\0').value(0);
        if (!first.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    QFile comm(proc + QStringLiteral("comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return {};
}

// What a lock file says of its holder: the pid in text on its first line (Qt adds the program's name on
// the next), or in binary in the oldest form; nullopt when it names no pid at all (empty, garbage).
struct LockContent
{
    long long pid = 0;
    QString program;
};

std::optional<LockContent> lockContentOf(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const long long pid = lines.value(0).trimmed().toLongLong(&ok);
    if (ok && pid > 0)
        return LockContent{pid, QString::fromLocal8Bit(lines.value(1).trimmed())};
    if (content.size() == 4) {
        int binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        if (binary > 0)
            return LockContent{binary, {}};
    }
    return std::nullopt;
}

// A UUCP-style lock file, as serial programs (Qt's among them) leave in the lock folder, that names a
// running process.
std::optional<PortHolder> lockFileHolder(const QString& path)
{
    for (const QString& lockPath : LockFilePaths(path)) {
        QFile lock(lockPath);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const std::optional<LockContent> content = lockContentOf(lock.read(1024));
        if (!content || !processExists(content->pid))
            continue; // a stale lock holds nobody off
        QString program = programOf(content->pid);
        if (program.isEmpty())
            program = content->program;
        return PortHolder{content->pid, program};
    }
    return std::nullopt;
}

// Removes the lock file at `path` when it names no running process. The file is locked first, as Qt's own
// lock takes it while it writes its content (so that a lock being made is not taken for an empty one), and
// read again under that lock.
bool removeIfStale(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char bytes[1024];
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got >= 0) {
            const std::optional<LockContent> content =
                lockContentOf(QByteArray(bytes, static_cast<qsizetype>(got)));
            if (!content || !processExists(content->pid))
                removed = ::unlink(native.constData()) == 0;
        }
    }
    ::close(fd);
    return removed;
}

// Whether the device node is a terminal, from the kernel's class of its device number (Linux); true when
// the system does not tell. No device is opened for it: opening a serial port can raise its modem lines.
bool isTerminalNode(const struct stat& node)
{
    if (!S_ISCHR(node.st_mode))
        return false;
#ifdef Q_OS_LINUX
    const QString subsystem =
        QFileInfo(
            QStringLiteral("/sys/dev/char/%1:%2/subsystem").arg(major(node.st_rdev)).arg(minor(node.st_rdev)))
            .symLinkTarget();
    if (!subsystem.isEmpty())
        return QFileInfo(subsystem).fileName() == QLatin1String("tty");
#endif
    return true;
}

// A process with the device among its open files; another process before this one (which may hold the
// device for its own reasons, as a pseudo-terminal's server does).
std::optional<PortHolder> openFileHolder(const QString& path)
{
    const long long self = ::getpid();
    std::optional<PortHolder> ownProcess;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : pids) {
        bool ok = false;
        const long long pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds + u'/' + fd).symLinkTarget() != path)
                continue;
            if (pid != self)
                return PortHolder{pid, programOf(pid)};
            ownProcess = PortHolder{pid, programOf(pid)};
            break;
        }
    }
    return ownProcess;
}
#endif

QString holderText(const PortHolder& holder)
{
    return holder.program.isEmpty() ? QStringLiteral("pid %1").arg(holder.pid)
                                    : QStringLiteral("%1, pid %2").arg(holder.program).arg(holder.pid);
}

} // namespace

PortFacts Gather(const QString& device)
{
    PortFacts facts;
#ifdef Q_OS_UNIX
    const QString path = mSerial::RealDeviceName(device);
    const QByteArray native = QFile::encodeName(path);
    struct stat node = {};
    if (::stat(native.constData(), &node) != 0) {
        facts.exists = false;
        return facts;
    }
    facts.accessible = ::geteuid() == 0 || ::access(native.constData(), R_OK | W_OK) == 0;
    if (const group* owner = ::getgrgid(node.st_gid))
        facts.group = QString::fromLocal8Bit(owner->gr_name);
    facts.groupCanUse = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    facts.terminal = isTerminalNode(node);
    if (const passwd* user = ::getpwuid(::geteuid()))
        facts.user = QString::fromLocal8Bit(user->pw_name);
    if (facts.user.isEmpty())
        facts.user = qEnvironmentVariable("USER");
    if (facts.accessible) {
        facts.holder = lockFileHolder(path);
        if (!facts.holder)
            facts.holder = openFileHolder(path);
    }
#else
    Q_UNUSED(device);
#endif
    return facts;
}

PortFault Classify(QSerialPort::SerialPortError error, const PortFacts& facts)
{
    if (error == QSerialPort::NoError)
        return PortFault::None;
    if (error == QSerialPort::DeviceNotFoundError || !facts.exists)
        return PortFault::NoSuchDevice;
    if (!facts.accessible)
        return PortFault::PermissionDenied;
    // Whoever else has such a node open (every shell has /dev/null) holds no serial port.
    if (!facts.terminal)
        return PortFault::NotSerialPort;
    // A lock file or the terminal's exclusive mode held by another program is reported as a permission
    // error too; the user may use the device, so somebody else has it.
    if (error == QSerialPort::PermissionError || facts.holder)
        return PortFault::Busy;
    return PortFault::Other;
}

QString Line(const QString& device, PortFault fault, const PortFacts& facts, const QString& reason)
{
    switch (fault) {
    case PortFault::None:
        return {};
    case PortFault::NoSuchDevice:
        return QStringLiteral("%1: no such device. Check that the adapter is plugged in and that the name is "
                              "right.")
            .arg(device);
    case PortFault::PermissionDenied: {
        const QString user = facts.user.isEmpty() ? QStringLiteral("$USER") : facts.user;
        if (!facts.group.isEmpty() && facts.groupCanUse && facts.group != QLatin1String("root"))
            return QStringLiteral("%1: permission denied. The device belongs to the group \"%2\": join it "
                                  "with \"sudo usermod -aG %2 %3\", then log out and log in again.")
                .arg(device, facts.group, user);
        return QStringLiteral("%1: permission denied. Only its owner may use the device: ask the "
                              "administrator for access.")
            .arg(device);
    }
    case PortFault::Busy:
        if (facts.holder)
            return QStringLiteral("%1: in use by another program (%2). Close that program and try again.")
                .arg(device, holderText(*facts.holder));
        return QStringLiteral("%1: in use by another program. Close that program and try again.").arg(device);
    case PortFault::NotSerialPort:
        return QStringLiteral("%1 is not a serial port. Check the device name.").arg(device);
    case PortFault::Other:
        break;
    }
    return reason.isEmpty() ? QStringLiteral("%1: the device could not be opened.").arg(device)
                            : QStringLiteral("%1: %2.").arg(device, reason);
}

PortDiagnosis Diagnose(const QString& device, QSerialPort::SerialPortError error, const QString& reason)
{
    const PortFacts facts = factsSource() ? factsSource()(device) : Gather(device);
    const PortFault fault = Classify(error, facts);
    return {fault, Line(device, fault, facts, reason)};
}

QStringList LockFilePaths(const QString& device)
{
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(u'/', u'_');
    const QString lockName = QStringLiteral("LCK..") + name;
    QStringList paths;
    for (const QString& folder :
         {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
          QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
          QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"), QDir::tempPath()}) {
        const QString path = folder + u'/' + lockName;
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

QStringList RemoveStaleLocks(const QString& device)
{
    QStringList removed;
#ifdef Q_OS_UNIX
    for (const QString& path : LockFilePaths(device))
        if (removeIfStale(path))
            removed << path;
#else
    Q_UNUSED(device);
#endif
    return removed;
}

std::optional<PortHolder> PidOnlyLockHolder(const QString& device)
{
#ifdef Q_OS_UNIX
    for (const QString& path : LockFilePaths(device)) {
        QFile lock(path);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const std::optional<LockContent> content = lockContentOf(lock.read(1024));
        if (content && content->program.isEmpty() && processExists(content->pid))
            return PortHolder{content->pid, programOf(content->pid)};
    }
#else
    Q_UNUSED(device);
#endif
    return std::nullopt;
}

void SetFactsForTesting(std::function<PortFacts(const QString&)> source)
{
    factsSource() = std::move(source);
}

} // namespace PortDiagnostics
