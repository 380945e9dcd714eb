#pragma once
// A page's settings as one table: a row for every line the page saves or takes, in the order of its file
// (which is also the order the lines are taken in). A row names the setting's key and section, when the
// page saves it, the range its value must keep (where it has one), how the held value reads as the file's
// text, how a line of a file is taken back (by one of the load rules of FileValues.h), and the control of
// the page's view that shows it. Saving, loading, the view's change marks and reverts, and the page's
// range checks are loops over the rows, so that a new setting is one row and its control.
//
// Whether a setting is in effect (a write sends it) stays with DependentSettings.h, which every
// comparison of two configurations goes by; a row's `saved` says only whether its line is in the file.

#include "FileValues.h"
#include "SettingsFile.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// The values a setting may take, both ends included: a number's, or a text's length in bytes as the
// module takes it.
struct ValueRange
{
    qint64 min = 0;
    qint64 max = 0;

    bool Holds(qint64 value) const { return value >= min && value <= max; }
};

template <class Model>
struct SettingRow
{
    const char* section;
    const char* key;
    // The held value as the file's text, for every value the model may hold (also where the line is not
    // saved: the text then says what the row holds, for a revert).
    QString (*text)(const Model& model);
    // Takes the file's line for `key` by the page's load rule; none: the line is never taken (the module's
    // identity, saved for information only).
    void (*load)(Model& model, const SettingsFile& file, std::string_view key) = nullptr;
    // Whether the line is saved with the values held now; none: always.
    bool (*saved)(const Model& model) = nullptr;
    std::optional<ValueRange> range = std::nullopt;
    // The object name of the view's control that shows and edits the setting; none for a setting shown
    // read-only.
    const char* control = nullptr;
    // A second control that shows the setting (the other radio button of a choice of two).
    const char* alsoControl = nullptr;
    // A line of text without a key (`text` written as it stands, "No power states enabled"): never taken
    // back, and shown by no control.
    bool textOnly = false;
};

// The rows most settings are: a switch saved as "Yes" or "No" and taken by `rule` (FileValues::YesNo or
// YesOrNo), and a whole number saved in decimal and taken by FileValues::Number, both held in a member of
// the model.
template <class Model, auto held, auto rule>
SettingRow<Model> SwitchRow(const char* section, const char* key, const char* control,
                            bool (*saved)(const Model&) = nullptr)
{
    return {.section = section,
            .key = key,
            .text = [](const Model& m) { return QString::fromLatin1(m.*held ? "Yes" : "No"); },
            .load =
                [](Model& m, const SettingsFile& file, std::string_view line) {
                    if (const auto value = rule(file, line))
                        m.*held = *value;
                },
            .saved = saved,
            .control = control};
}

template <class Model, auto held>
SettingRow<Model> NumberRow(const char* section, const char* key, std::optional<ValueRange> range,
                            const char* control, bool (*saved)(const Model&) = nullptr)
{
    return {.section = section,
            .key = key,
            .text = [](const Model& m) { return QString::number(m.*held); },
            .load =
                [](Model& m, const SettingsFile& file, std::string_view line) {
                    if (const std::optional<int> value = FileValues::Number(file, line))
                        m.*held = *value;
                },
            .saved = saved,
            .range = range,
            .control = control};
}

// A row as the window sees it, without the model's type.
struct SettingControl
{
    QString section;
    QString key;
    QString control;
};

// What the window asks of a page whose settings are a table.
class SettingsRows
{
public:
    virtual ~SettingsRows() = default;
    // Every row that has a control, in the page's order.
    virtual std::vector<SettingControl> Controls() const = 0;
    // The row's text for what the page holds now (saved or not); a null text when the page has no such row.
    virtual QString RowText(std::string_view key) const = 0;
    // Gives the row of `key` the value `file` holds for it, by the row's load rule; where the file has no
    // line for it (a setting its configuration does not save), `missing` when given. False when the page
    // has no such row.
    virtual bool LoadRow(std::string_view key, const SettingsFile& file,
                         const QString* missing = nullptr) = 0;
};

// The page's part, for a model whose rows are `static const std::vector<SettingRow<Model>>& Rows()`.
template <class Model>
class TabledSettings : public SettingsRows
{
public:
    std::vector<SettingControl> Controls() const override
    {
        std::vector<SettingControl> controls;
        for (const SettingRow<Model>& row : Model::Rows())
            for (const char* control : {row.control, row.alsoControl})
                if (control)
                    controls.push_back({QString::fromLatin1(row.section), QString::fromLatin1(row.key),
                                        QString::fromLatin1(control)});
        return controls;
    }

    QString RowText(std::string_view key) const override
    {
        const SettingRow<Model>* row = RowOf(key);
        return row && !row->textOnly ? row->text(model()) : QString();
    }

    bool LoadRow(std::string_view key, const SettingsFile& file, const QString* missing = nullptr) override
    {
        const SettingRow<Model>* row = RowOf(key);
        if (!row)
            return false;
        if (!row->load)
            return true;
        if (missing && !file.Value(row->key))
            row->load(model(), withLine(file, row->key, *missing), row->key);
        else
            row->load(model(), file, row->key);
        return true;
    }

    static const SettingRow<Model>* RowOf(std::string_view key)
    {
        for (const SettingRow<Model>& row : Model::Rows())
            if (key == row.key)
                return &row;
        return nullptr;
    }
    // The range of the row of `key` (which has one).
    static const ValueRange& RangeOf(std::string_view key) { return *RowOf(key)->range; }

protected:
    // Each section title, then its rows that are saved now, then the section's end.
    PageOutcome SaveRows(SettingsWriter& file) const
    {
        const char* section = nullptr;
        for (const SettingRow<Model>& row : Model::Rows()) {
            if (!section || std::string_view(section) != row.section) {
                if (section)
                    file.EndSection();
                section = row.section;
                file.Section(section);
            }
            if (row.saved && !row.saved(model()))
                continue;
            if (row.textOnly)
                file.Text(row.text(model()).toLatin1().toStdString());
            else
                file.Line(row.key, row.text(model()));
        }
        if (section)
            file.EndSection();
        return PageOutcome::Done;
    }
    // Every row's line, in the order of the rows.
    void LoadRows(const SettingsFile& file)
    {
        for (const SettingRow<Model>& row : Model::Rows())
            if (row.load)
                row.load(model(), file, row.key);
    }

private:
    // The settings of `file` and the line "key: value" after them.
    static SettingsFile withLine(const SettingsFile& file, std::string_view key, const QString& value)
    {
        QByteArray bytes;
        for (const SettingsFile::FileLine& line : file.Lines())
            if (line.setting)
                bytes += line.key + ": " + line.value + "\r\n";
        bytes +=
            QByteArray(key.data(), static_cast<qsizetype>(key.size())) + ": " + value.toLatin1() + "\r\n";
        return SettingsFile(bytes);
    }

    Model& model() { return static_cast<Model&>(*this); }
    const Model& model() const { return static_cast<const Model&>(*this); }
};
