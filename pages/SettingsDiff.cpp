#include "SettingsDiff.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>

namespace {

struct Setting
{
    QString section;
    QString key;
    int occurrence = 0; // 0 for the first line with this key, 1 for the second, ...
    QString value;

    // The section takes no part in the match, so a key that stands under another section in the
    // other file is still the same setting.
    bool sameKey(const Setting& other) const { return key == other.key && occurrence == other.occurrence; }
};

// The lines of a file without their ends (LF or CR LF); no empty line for the end of the last one.
QList<QByteArray> linesOf(const QByteArray& file)
{
    // A final line feed leaves an empty last piece: "A: 1\r\nB: 2\r\n" splits into "A: 1\r", "B:
    // 2\r" and "". An empty file gives one empty piece and so ends up with no lines.
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The "key: value" lines of a file as SettingsWriter writes it; comment, section and empty lines are not
// settings.
QList<Setting> settingsOf(const QByteArray& file)
{
    QList<Setting> settings;
    QHash<QString, int> seen;
    QString section;
    for (const QByteArray& line : linesOf(file)) {
        if (line.startsWith("# "))
            section = QString::fromLatin1(line.mid(2));
        // The first colon ends the key, so a value may hold colons itself.
        const qsizetype colon = line.indexOf(':');
        if (line.isEmpty() || line.startsWith('#') || colon < 0)
            continue;
        // Only the one space that SettingsWriter puts after the colon goes; further spaces count
        // as part of the value.
        QByteArray value = line.mid(colon + 1);
        if (value.startsWith(' '))
            value.remove(0, 1);
        const QString key = QString::fromLatin1(line.left(colon));
        // A new key starts at 0 in the hash, and the count runs through the whole file, not per
        // section.
        settings.append(Setting{section, key, seen[key]++, QString::fromLatin1(value)});
    }
    return settings;
}

// The result points into `settings`, so that list must outlive it and stay unchanged.
const Setting* find(const QList<Setting>& settings, const Setting& wanted)
{
    for (const Setting& setting : settings)
        if (setting.sameKey(wanted))
            return &setting;
    return nullptr;
}

} // namespace

QList<SettingDifference> CompareSettings(const QByteArray& first, const QByteArray& second)
{
    const QList<Setting> before = settingsOf(first);
    const QList<Setting> after = settingsOf(second);
    QList<SettingDifference> differences;
    for (const Setting& setting : before) {
        const Setting* other = find(after, setting);
        if (!other || other->value != setting.value)
            differences << SettingDifference{setting.section, setting.key, setting.value,
                                             other ? std::optional<QString>(other->value) : std::nullopt};
    }
    for (const Setting& setting : after)
        if (!find(before, setting))
            differences << SettingDifference{setting.section, setting.key, std::nullopt, setting.value};
    return differences;
}

QString ShownValue(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("(missing)");
}

QStringList SettingsDifferences(const QByteArray& wrote, const QByteArray& reported)
{
    QStringList differences;
    for (const SettingDifference& difference : CompareSettings(wrote, reported))
        differences << QStringLiteral("%1: wrote %2, module reports %3")
                           .arg(difference.key, ShownValue(difference.first), ShownValue(difference.second));
    return differences;
}

QStringList SectionTitles(const QByteArray& file)
{
    QStringList titles;
    for (const QByteArray& line : linesOf(file)) {
        if (line.startsWith("# "))
            titles << QString::fromLatin1(line.mid(2));
    }
    return titles;
}

QByteArray WithValues(const QByteArray& file, const QList<SettingDifference>& values)
{
    QList<QByteArray> lines = linesOf(file);
    for (const SettingDifference& value : values) {
        if (!value.second)
            continue;
        const QByteArray key = value.key.toLatin1();
        const QByteArray setting = key + ": " + value.second->toLatin1();
        // Comparing the colon's position with the key's length rules out longer keys with the same
        // beginning: "AB" does not match "ABC: 1", whose colon is at 3.
        const auto given = std::find_if(lines.begin(), lines.end(), [&key](const QByteArray& line) {
            return !line.startsWith('#') && line.indexOf(':') == key.size() && line.startsWith(key);
        });
        if (given != lines.end()) {
            *given = setting;
        } else {
            // The added lines join `lines`, so a later difference with the same key finds and
            // overwrites this one.
            lines << "# " + value.section.toLatin1();
            lines << setting;
        }
    }
    QByteArray result;
    for (const QByteArray& line : lines)
        result += line + "\r\n";
    return result;
}
