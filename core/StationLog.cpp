#include "StationLog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

#ifdef _WIN32
int openForAppending(const QString& path)
{
    return ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                    _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long writeOnce(int fd, const char* data, qsizetype size)
{
    return ::_write(fd, data, static_cast<unsigned int>(size));
}
int flushToDisk(int fd)
{
    return ::_commit(fd);
}
void closeFile(int fd)
{
    ::_close(fd);
}
#else
int openForAppending(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}
long long writeOnce(int fd, const char* data, qsizetype size)
{
    return ::write(fd, data, static_cast<std::size_t>(size));
}
int flushToDisk(int fd)
{
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}
void closeFile(int fd)
{
    ::close(fd);
}
#endif

// Whether the file at `path` holds something and does not end with a line feed.
bool endsInsideLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    char last = '\n';
    return file.seek(file.size() - 1) && file.getChar(&last) && last != '\n';
}

} // namespace

StationLog::~StationLog()
{
    if (fd_ >= 0)
        closeFile(fd_);
}

bool StationLog::Open(const QString& path, QString* error)
{
    const std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        closeFile(fd_);
        fd_ = -1;
    }
    path_ = path;
    const int fd = openForAppending(path);
    if (fd < 0) {
        const int reason = errno;
        if (error)
            *error =
                QStringLiteral("The log file \"%1\" cannot be opened: %2.").arg(path, systemReason(reason));
        return false;
    }
    fd_ = fd;
    cut_ = endsInsideLine(path);
    return true;
}

bool StationLog::IsOpen() const
{
    return fd_ >= 0;
}

bool StationLog::Append(const QJsonObject& record, QString* error)
{
    QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact);
    line.append('\n');
    const std::lock_guard lock(mutex_);
    if (fd_ < 0) {
        if (error)
            *error = QStringLiteral("The log file is not open.");
        return false;
    }
    if (cut_)
        line.prepend('\n');
    // One write of the whole line: with O_APPEND it lands at the end in one piece, even beside another
    // process appending to the same file. Its rest is not written after a short write, as a second write
    // could land after someone else's line; the line stays cut, and the next record starts a line of its own.
    long long written = 0;
    do {
        written = writeOnce(fd_, line.constData(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        const int reason = errno;
        if (error)
            *error = QStringLiteral("The record could not be written to the log file \"%1\": %2.")
                         .arg(path_, systemReason(reason));
        return false;
    }
    if (written < line.size()) {
        // The disk or a size limit took only part of the line.
        cut_ = true;
        if (error)
            *error =
                QStringLiteral("The record could not be written whole to the log file \"%1\": only %2 of "
                               "its %3 bytes were taken.")
                    .arg(path_, QString::number(written), QString::number(line.size()));
        return false;
    }
    cut_ = false;
    if (flushToDisk(fd_) != 0) {
        const int reason = errno;
        if (error)
            *error = QStringLiteral("The log file \"%1\" could not be flushed to the disk: %2.")
                         .arg(path_, systemReason(reason));
        return false;
    }
    return true;
}

QList<QJsonObject> StationLog::Records(const QByteArray& contents)
{
    QList<QJsonObject> records;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf('\n', start);
        if (end < 0)
            end = contents.size();
        const QByteArray line = QByteArray::fromRawData(contents.constData() + start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError parsed{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &parsed);
        if (parsed.error == QJsonParseError::NoError && document.isObject())
            records.append(document.object());
    }
    return records;
}

QString StationTime()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}
