#include "Backups.h"

#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace Backups {
namespace {

const QString kEnabledKey = QStringLiteral("Backups/Enabled");
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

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

std::optional<Entry> entryOf(const QFileInfo& file)
{
    static const QRegularExpression kName(
        QStringLiteral("^([0-9A-F]{12}|unknown)_(\\d{8}-\\d{6}-\\d{3})\\.bcf$"));
    const QRegularExpressionMatch match = kName.match(file.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(match.captured(2), kTimeFormat);
    if (!time.isValid())
        return std::nullopt;
    return Entry{file.absoluteFilePath(), addressText(match.captured(1)), time};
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
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The backup folder \"%1\" could not be created.").arg(folder);
        return std::nullopt;
    }
    const QString part = addressPart(address);
    // A name of its own even for two backups within one millisecond.
    QDateTime now = QDateTime::currentDateTime();
    QString path;
    do {
        path = QDir(folder).filePath(part + u'_' + now.toString(kTimeFormat) + QStringLiteral(".bcf"));
        now = now.addMSecs(1);
    } while (QFileInfo::exists(path));

    // The settings file as the pages saved it, written whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size() || !file.commit()) {
        if (error)
            *error =
                QStringLiteral("The backup could not be saved to \"%1\": %2.").arg(path, file.errorString());
        return std::nullopt;
    }

    QList<Entry> mine;
    for (const Entry& entry : List())
        if (addressPart(entry.address) == part)
            mine << entry;
    for (qsizetype i = kKeptPerModule; i < mine.size(); ++i)
        QFile::remove(mine[i].path);
    return path;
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
