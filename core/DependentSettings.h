#pragma once
// The settings that belong to a feature which can be off: the user baud value, the sniff and park fields,
// the scan windows, the QoS latency, the power states out of use, a notification's mode and text, the
// synchronous connection's record, the settings of the device mode not chosen. While the feature is off,
// a write does not send such a value, or sends zeros in its place, so what a configuration says about it
// has no effect on the module: two configurations that both have the feature off do not differ in it,
// whatever values they hold. Every comparison (the review, the dry run, verify, compare, diff, the tabs'
// counts) goes by this one table.

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// "KEY is one of VALUES" (or, with `unless`, is none of them), of the same configuration.
struct SettingCondition
{
    QString key;
    std::vector<QString> values;
    bool unless = false;
    // What a configuration without the key says: mostly nothing against the setting (the condition holds);
    // a power state without its mode line is out of use.
    bool holdsWhenAbsent = true;

    // Whether the condition holds in a configuration that gives `value` for `key`.
    bool HoldsFor(const std::optional<QString>& value) const;
};

// One setting that a write sends only while every condition holds.
struct DependentSetting
{
    QString section;
    QString key;
    std::vector<SettingCondition> inEffectWhen;
};

// The whole table, one row per key, grouped by page.
const std::vector<DependentSetting>& DependentSettings();

// The row of `key` in `section`, or nullptr for a setting that is always in effect.
const DependentSetting* DependentSettingOf(const QString& section, const QString& key);

// Whether `setting` is in effect in a configuration whose values `valueOf` gives (first line of a key).
bool InEffect(const DependentSetting& setting,
              const std::function<std::optional<QString>(const QString& key)>& valueOf);
