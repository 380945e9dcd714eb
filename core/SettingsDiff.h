#pragma once
// Comparing two settings files key by key: a configuration in its canonical form is the settings file the
// pages save with every section included, so two configurations differ where these texts do, except in
// the settings of a feature that is off in both (DependentSettings.h): a write does not send those.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One key whose value differs between two settings files; a value is missing where that file lacks the key.
struct SettingDifference
{
    QString section; // the section title the key stands under ("Serial port settings")
    QString key;
    std::optional<QString> first;
    std::optional<QString> second;
};

// One side's value as the reports show it: "(missing)" where that file lacks the key.
QString ShownValue(const std::optional<QString>& value);

// Every key whose value differs, in the order of `first` (keys only `second` has come last). A key that
// occurs more than once is compared occurrence by occurrence. A setting of a feature that is off in both
// (DependentSettings) does not differ.
QList<SettingDifference> CompareSettings(const QByteArray& first, const QByteArray& second);
// The same for parts of two configurations (one page's sections): whether a feature is off is looked up in
// the part, and in the whole configuration it was taken from where the part lacks the key.
QList<SettingDifference> CompareSettings(const QByteArray& first, const QByteArray& second,
                                         const QByteArray& firstWhole, const QByteArray& secondWhole);

// One line "KEY: wrote VALUE, module reports VALUE" for every key whose value differs between the file the
// held values gave before the write and the one the module's values give after it, as CompareSettings
// finds them. A key missing on one side differs; its value there is shown as "(missing)".
QStringList SettingsDifferences(const QByteArray& wrote, const QByteArray& reported);

// The section titles of a settings file ("# title" lines without "# "), in the order of the file.
QStringList SectionTitles(const QByteArray& file);

// `file` with each difference's key set to its `second` value (a difference without one is passed over):
// the first line with that key takes the value; a key the file lacks is added at the end, under its
// section title. Lines end in CR LF, as SettingsWriter writes them.
QByteArray WithValues(const QByteArray& file, const QList<SettingDifference>& values);
