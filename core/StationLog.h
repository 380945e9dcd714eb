#pragma once
// The log of a production run: JSON Lines, one object per unit as it ends. Each record goes to the file in
// one write() of the whole line (its "\n" included) to a descriptor opened for appending, followed by
// fsync, so that a crash or a pulled plug loses no record that was finished. A write the crash cut short
// leaves at most the start of one line at the end; Records() skips it.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <mutex>

class StationLog
{
public:
    StationLog() = default;
    ~StationLog(); // closes the file
    StationLog(const StationLog&) = delete;
    StationLog& operator=(const StationLog&) = delete;

    // Opens (creating, mode 0644 before the umask) `path` for appending. False with `error` set to a
    // sentence with the system's reason.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const;
    const QString& Path() const { return path_; }
    // Appends `record` as one compact line; thread-safe (records from several workers never mix). False
    // with `error` set when the write or the fsync failed.
    bool Append(const QJsonObject& record, QString* error);

    // The records of a log's contents, in order; a line that is not a whole JSON object (the cut end of a
    // record a crash interrupted) is skipped.
    static QList<QJsonObject> Records(const QByteArray& contents);

private:
    QString path_;
    int fd_ = -1;
    // The file does not end with a whole line (a record cut short, here or by a crash before): the next
    // record starts on a line of its own, so that the cut one does not swallow it.
    bool cut_ = false;
    std::mutex mutex_; // one record at a time
};

// ISO 8601 in UTC with milliseconds, "2027-01-03T10:15:42.123Z", as the log's "time" field writes it.
QString StationTime();
