#include "SettingsDiff.h"

#include "DependentSettings.h"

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

    bool sameKey(const Setting& other) const { return key == other.key && occurrence == other.occurrence; }
};

// The lines of a file without their ends (LF or CR LF); no empty line for the end of the last one.
QList<QByteArray> linesOf(const QByteArray& file)
{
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
        const qsizetype colon = line.indexOf(':');
        if (line.isEmpty() || line.startsWith('#') || colon < 0)
            continue;
        QByteArray value = line.mid(colon + 1);
        if (value.startsWith(' '))
            value.remove(0, 1);
        const QString key = QString::fromLatin1(line.left(colon));
        settings.append(Setting{section, key, seen[key]++, QString::fromLatin1(value)});
    }
    return settings;
}

const Setting* find(const QList<Setting>& settings, const Setting& wanted)
{
    for (const Setting& setting : settings)
        if (setting.sameKey(wanted))
            return &setting;
    return nullptr;
}

// The first value of `key` in `settings`, else in `context` (the whole configuration a part was taken from).
std::optional<QString> valueIn(const QList<Setting>& settings, const QList<Setting>& context,
                               const QString& key)
{
    for (const QList<Setting>* list : {&settings, &context})
        for (const Setting& setting : *list)
            if (setting.key == key)
                return setting.value;
    return std::nullopt;
}

// A setting of a feature that is off in both configurations does not differ, whatever the values.
bool offInBoth(const Setting& setting, const QList<Setting>& first, const QList<Setting>& firstContext,
               const QList<Setting>& second, const QList<Setting>& secondContext)
{
    const DependentSetting* row = DependentSettingOf(setting.section, setting.key);
    if (!row)
        return false;
    const auto inEffectIn = [row](const QList<Setting>& settings, const QList<Setting>& context) {
        return InEffect(*row, [&](const QString& key) { return valueIn(settings, context, key); });
    };
    return !inEffectIn(first, firstContext) && !inEffectIn(second, secondContext);
}

} // namespace

QList<SettingDifference> CompareSettings(const QByteArray& first, const QByteArray& second)
{
    return CompareSettings(first, second, QByteArray(), QByteArray());
}

QList<SettingDifference> CompareSettings(const QByteArray& first, const QByteArray& second,
                                         const QByteArray& firstWhole, const QByteArray& secondWhole)
{
    const QList<Setting> before = settingsOf(first);
    const QList<Setting> after = settingsOf(second);
    const QList<Setting> beforeContext = settingsOf(firstWhole);
    const QList<Setting> afterContext = settingsOf(secondWhole);
    const auto counts = [&](const Setting& setting) {
        return !offInBoth(setting, before, beforeContext, after, afterContext);
    };
    QList<SettingDifference> differences;
    for (const Setting& setting : before) {
        const Setting* other = find(after, setting);
        if ((!other || other->value != setting.value) && counts(setting))
            differences << SettingDifference{setting.section, setting.key, setting.value,
                                             other ? std::optional<QString>(other->value) : std::nullopt};
    }
    for (const Setting& setting : after)
        if (!find(before, setting) && counts(setting))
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
        const auto given = std::find_if(lines.begin(), lines.end(), [&key](const QByteArray& line) {
            return !line.startsWith('#') && line.indexOf(':') == key.size() && line.startsWith(key);
        });
        if (given != lines.end()) {
            *given = setting;
        } else {
            lines << "# " + value.section.toLatin1();
            lines << setting;
        }
    }
    QByteArray result;
    for (const QByteArray& line : lines)
        result += line + "\r\n";
    return result;
}
