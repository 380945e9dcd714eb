#include "Backups.h"

#include "CheckedFile.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Backups {
namespace {

const QString kEnabledKey = QStringLiteral("Backups/Enabled");
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
// Names tried, a millisecond apart, before a backup gives up.
constexpr int kNameAttempts = 1000;

// "00 07 80 1A 2B 3C" as a file name part: "0007801A2B3C". Anything else than twelve hex digits (a module
// read before its address) becomes "unknown".
QString addressPart(const QString& address)
{
    QString digits = address;
    digits.remove(u' ');
    static const QRegularExpression kHex(QStringLiteral("^[0-9A-F]{12}$"));
    return kHex.match(digits).hasMatch() ? digits : QStringLiteral("unknown");
}

QString addressText(const QString& part)
{
    if (part.size() != 12)
        return part;
    QString text;
    for (int i = 0; i < 12; i += 2)
        text += (i ? QStringLiteral(" ") : QString()) + part.mid(i, 2);
    return text;
}

const QRegularExpression& backupName()
{
    static const QRegularExpression kName(
        QStringLiteral("^([0-9A-F]{12}|unknown)_(\\d{8}-\\d{6}-\\d{3})\\.bcf$"));
    return kName;
}

std::optional<Entry> entryOf(const QFileInfo& file)
{
    const QRegularExpressionMatch match = backupName().match(file.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(match.captured(2), kTimeFormat);
    if (!time.isValid())
        return std::nullopt;
    return Entry{file.absoluteFilePath(), addressText(match.captured(1)), time};
}

// Whether the time part of a backup's name ("20260314-101500-123", digits as the name's pattern has them)
// is a local time that was: what List() takes, without its parser.
bool validTimePart(QStringView time)
{
    const auto number = [time](qsizetype from, qsizetype length) {
        int value = 0;
        for (const QChar digit : time.mid(from, length))
            value = value * 10 + digit.digitValue();
        return value;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime clock(number(9, 2), number(11, 2), number(13, 2), number(16, 3));
    // A time the clock skipped (the hour a summer time began) was never a backup's.
    return date.isValid() && clock.isValid() && QDateTime(date, clock).isValid();
}

// The module's backups beyond the newest kKeptPerModule are removed: those List() would show after them.
// The names' time stamps sort as the times do, so the names are sorted, not the times parsed.
void removeOldest(const QString& folder, const QString& part)
{
    QStringList mine;
    const QStringList names =
        QDir(folder).entryList({part + QStringLiteral("_*.bcf")}, QDir::Files, QDir::NoSort);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = backupName().match(name);
        if (match.hasMatch() && match.capturedView(1) == part && validTimePart(match.capturedView(2)))
            mine << name;
    }
    if (mine.size() <= kKeptPerModule)
        return;
    std::sort(mine.begin(), mine.end(), std::greater<>());
    const QDir dir(folder);
    for (qsizetype i = kKeptPerModule; i < mine.size(); ++i)
        QFile::remove(dir.filePath(mine[i]));
}

// The backups hold passkeys in clear, so their folder is the user's alone: the folders made for it are
// 0700 (a folder that exists is left as it is).
bool makePrivateFolder(const QString& folder, QString* reason)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0) {
        if (errno == ENOENT) {
            if (!makePrivateFolder(QFileInfo(folder).absolutePath(), reason))
                return false;
            if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST)
                return makePrivateFolder(folder, reason);
        }
        if (errno != EEXIST) {
            *reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        struct stat st
        {
        };
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
            return false;
        }
    }
    return true;
#else
    if (QDir().mkpath(folder))
        return true;
    *reason = QStringLiteral("a file is in its place, or the disk refuses it");
    return false;
#endif
}

// A backup folder that an older version made readable by others is closed to them.
void closeToOthers(const QString& folder)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(folder);
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

// The configuration program's own AppDataLocation (its application name, no organisation), spelt out so
// that kestrava-cli, another application, keeps its backups in the same place.
QString Folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kestrava-config/backups"));
}

bool Enabled()
{
    return ProgramSettings().value(kEnabledKey, true).toBool();
}

void SetEnabled(bool enabled)
{
    ProgramSettings().setValue(kEnabledKey, enabled);
}

std::optional<QString> Save(const QByteArray& settings, const QString& address, QString* error)
{
    const QString folder = Folder();
    QString reason;
    if (!makePrivateFolder(folder, &reason)) {
        if (error)
            *error = QStringLiteral("The backup folder \"%1\" could not be created: %2.").arg(folder, reason);
        return std::nullopt;
    }
    closeToOthers(folder);
    const QString part = addressPart(address);
    // Each backup is created under a name no other file has, even when another backup of the same module
    // is made in the same millisecond by this or another program: a name that is taken is never written,
    // the next millisecond's is tried.
    QDateTime now = QDateTime::currentDateTime();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, now = now.addMSecs(1)) {
        const QString path =
            QDir(folder).filePath(part + u'_' + now.toString(kTimeFormat) + QStringLiteral(".bcf"));
        switch (CheckedFile::CreateNew(path, settings, CheckedFile::Access::OwnerOnly, &reason)) {
        case CheckedFile::Created::Yes:
            removeOldest(folder, part);
            return path;
        case CheckedFile::Created::NameTaken:
            continue;
        case CheckedFile::Created::Failed:
            if (error)
                *error = QStringLiteral("The backup could not be saved to \"%1\": %2.").arg(path, reason);
            return std::nullopt;
        }
    }
    if (error)
        *error =
            QStringLiteral("The backup could not be saved in \"%1\": no free name was found.").arg(folder);
    return std::nullopt;
}

QList<Entry> List()
{
    QList<Entry> entries;
    const QFileInfoList files = QDir(Folder()).entryInfoList({QStringLiteral("*.bcf")}, QDir::Files);
    for (const QFileInfo& file : files)
        if (const std::optional<Entry> entry = entryOf(file))
            entries << *entry;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return entries;
}

} // namespace Backups
