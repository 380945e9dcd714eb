#pragma once
// Automatic backups: before every write, the configuration read from the module is kept as a settings file
// in the user's data folder, named by the module's address and the time; the last 50 per module are kept.
// With the review choice, these are the only state the program keeps between runs.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace Backups {

inline constexpr int kKeptPerModule = 50;

struct Entry
{
    QString path;
    QString address; // "00 07 80 1A 2B 3C"
    QDateTime time;  // local time of the backup
};

// The folder the backups go to: "backups" in the configuration program's QStandardPaths::AppDataLocation
// (on Linux ~/.local/share/kestrava-config/backups), for kestrava-cli too.
QString Folder();
// Whether backups are made (a setting of the program, on until the user turns it off).
bool Enabled();
void SetEnabled(bool enabled);

// Saves `settings` as the backup of the module with `address` now; removes that module's oldest backups
// beyond kKeptPerModule. Returns the backup's path, or nullopt with `error` set.
std::optional<QString> Save(const QByteArray& settings, const QString& address, QString* error);
// Every backup, the newest first.
QList<Entry> List();

} // namespace Backups
