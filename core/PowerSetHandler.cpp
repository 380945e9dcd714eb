#include "PowerSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kHelpPowerTable = 84;
constexpr int kRecordSize = 11;
constexpr char kSection[] = "Power mode settings";

QString modeText(std::uint8_t mode)
{
    switch (mode) {
    case PowerSetHandler::ModeActive:
        return QStringLiteral("Active");
    case PowerSetHandler::ModeSniff:
        return QStringLiteral("Sniff");
    case PowerSetHandler::ModePassive:
        return QStringLiteral("Passive");
    default:
        return QStringLiteral("Disabled");
    }
}

std::uint16_t u16At(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void putU16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// The file's key of a state's setting: "Power state 2 - Min interval".
std::string keyOf(int state, const char* setting)
{
    return "Power state " + std::to_string(state) + " - " + setting;
}

constexpr const char* kValueKeys[] = {"Min interval", "Max interval", "Attempt", "Timeout", "Duration"};

// The modes as the file holds them, and what each is held as.
constexpr std::array<const char*, 4> kModeFileTexts{"Active", "Sniff", "Passive", "Disabled"};
constexpr std::array<std::uint8_t, 4> kModeOfEntry{PowerSetHandler::ModeActive, PowerSetHandler::ModeSniff,
                                                   PowerSetHandler::ModePassive,
                                                   PowerSetHandler::ModeDisabledRead};
constexpr int kDisabledFileText = 3; // a mode the file names otherwise is "Disabled"

// Whether the file holds a power table at all: its section title, the line of an empty table or any of a
// state's keys. A file without one (saved by a generation-3 module, or with the section cut out) leaves
// the table as it is; a table saved empty empties it.
bool holdsTable(const SettingsFile& file)
{
    if (file.HoldsSection(kSection))
        return true;
    for (const SettingsFile::FileLine& line : file.Lines()) {
        if (!line.setting && line.key == "No power states enabled")
            return true;
        if (line.setting && line.key.startsWith("Power state "))
            return true;
    }
    return false;
}
} // namespace

std::uint16_t& PowerSetHandler::ValueOf(PowerState& state, int column)
{
    switch (column) {
    case 0:
        return state.minInterval;
    case 1:
        return state.maxInterval;
    case 2:
        return state.attempt;
    case 3:
        return state.timeout;
    default:
        return state.duration;
    }
}

std::uint16_t PowerSetHandler::ValueOf(const PowerState& state, int column)
{
    PowerState copy = state;
    return ValueOf(copy, column);
}

QString PowerSetHandler::ValueFieldName(int index, int column)
{
    return QStringLiteral("Edit%1_%2").arg(index + 1).arg(column + 1);
}

QString PowerSetHandler::ModeFieldName(int index)
{
    return QStringLiteral("Box%1").arg(index + 1);
}

int PowerSetHandler::StatesInUse() const
{
    int count = 0;
    while (count < StateCount && States[static_cast<std::size_t>(count)].inUse)
        ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

// The answer is a count and that many records of 11 bytes; the count is the module's word only as far as
// the answer reaches. The page shows up to five states; a module holding more is told of in ReadNote.
PageOutcome PowerSetHandler::ReadFromDevice()
{
    PowerTableData table;
    if (const CommResult result = comm->GetPowerTable(table); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPowerTable, result);
    ProgressStep();

    States.fill(PowerState{});
    ReadNote.clear();
    const int count = table.length >= 1 ? table.bytes[0] : 0;
    const int held = std::min(count, (table.length - 1) / kRecordSize);
    const int records = std::min(held, static_cast<int>(StateCount));
    if (held > StateCount)
        ReadNote = QStringLiteral("The module's power table holds %1 power states; the Power mode page shows "
                                  "the first %2 and the table cannot be written back (at most %3 states)")
                       .arg(held)
                       .arg(StateCount)
                       .arg(MaxStatesInUse);
    for (int i = 0; i < records; ++i) {
        const std::uint8_t* record = table.bytes.data() + 1 + i * kRecordSize;
        PowerState& state = States[static_cast<std::size_t>(i)];
        state.inUse = 1;
        state.mode = record[0];
        state.minInterval = u16At(record + 1);
        state.maxInterval = u16At(record + 3);
        state.attempt = u16At(record + 5);
        state.timeout = u16At(record + 7);
        state.duration = u16At(record + 9);
    }
    ShowHeldValues();
    return PageOutcome::Done;
}

PageOutcome PowerSetHandler::WriteToDevice()
{
    const int count = StatesInUse();
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        const PowerState& state = States[static_cast<std::size_t>(i)];
        payload.push_back(state.mode);
        for (std::uint16_t value :
             {state.minInterval, state.maxInterval, state.attempt, state.timeout, state.duration})
            putU16(payload, value);
    }
    if (const CommResult result = comm->SetPowerTable(payload); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetPowerTable, result);
    ProgressStep();
    return PageOutcome::Done;
}

// The states a write sends, in order. A state out of use is not sent and not checked.
void PowerSetHandler::CheckInput(InputCheck& check) const
{
    for (int i = 0; i < StatesInUse(); ++i) {
        const PowerState& state = States[static_cast<std::size_t>(i)];
        const QString maxInterval = ValueFieldName(i, 1);
        const QString attempt = ValueFieldName(i, 2);
        const QString timeout = ValueFieldName(i, 3);
        if (state.minInterval != 0 && state.maxInterval != 0 && state.minInterval >= state.maxInterval)
            check.Fail(maxInterval,
                       QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Min/Max parameter")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Max interval\" must be more than \" Min interval\"")),
                       kHelpPowerTable);
        if (state.mode == ModeSniff && !RangeOf(rowName(i, 2, false)).Holds(state.attempt))
            check.Fail(
                attempt, QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Attempt parameter")),
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "CoreText", "The field \"Attempt\" must be more than 0 and less or equal to 32767")),
                kHelpPowerTable);
        if (state.mode == ModeSniff && !RangeOf(rowName(i, 3, false)).Holds(state.timeout))
            check.Fail(timeout, QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Timeout parameter")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Timeout\" must be less or equal to 32767")),
                       kHelpPowerTable);
        // The maximum interval is what must stay below the timeout (the message has always named the
        // minimum).
        if (LinkTimeout > 0 && static_cast<std::int32_t>(state.maxInterval) >= LinkTimeout)
            check.Fail(maxInterval, QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid Minimum interval")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Minimum interval\" must be less than the \"Link "
                                       "Supervision Timeout\" value on the \"Other\" tab")),
                       kHelpPowerTable);
    }
    if (StatesInUse() > MaxStatesInUse)
        check.Fail(ModeFieldName(StateCount - 1),
                   QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Too many power states")),
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The module takes at most 4 power states: set the \"Power mode\" "
                                   "of state 5 to \"Disabled\"")),
                   kHelpPowerTable);
}

// ---------------------------------------------------------------------------------------------------------
// The user's choices

void PowerSetHandler::ChooseMode(int index, std::uint8_t mode)
{
    if (index < 0 || index >= StateCount)
        return;
    PowerState& state = States[static_cast<std::size_t>(index)];
    switch (mode) {
    case ModeActive:
    case ModePassive:
        state = {1, mode, 0, 0, 0, 0, state.duration};
        break;
    case ModeSniff:
        state.inUse = 1;
        state.mode = ModeSniff;
        break;
    case ModeDisabledChosen:
        for (int later = index; later < StateCount; ++later)
            States[static_cast<std::size_t>(later)] = {0, ModeDisabledChosen, 0, 0, 0, 0, 0};
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The keys and the controls of the states' rows: "Power state 2 - Min interval", "Edit2_1"; column 5 is
// the mode ("Power state 2 - Power mode", "Box2").
const char* PowerSetHandler::rowName(int index, int column, bool control)
{
    static const auto names = [] {
        std::array<std::array<std::array<std::string, 2>, ValueColumns + 1>, StateCount> all;
        for (int i = 0; i < StateCount; ++i) {
            for (int c = 0; c < ValueColumns; ++c)
                all[i][c] = {keyOf(i + 1, kValueKeys[c]), ValueFieldName(i, c).toStdString()};
            all[i][ValueColumns] = {keyOf(i + 1, "Power mode"), ModeFieldName(i).toStdString()};
        }
        return all;
    }();
    return names[static_cast<std::size_t>(index)][static_cast<std::size_t>(column)][control ? 1 : 0].c_str();
}

// The states in use, from state 1 on: each with its mode and its five values. A file without a table
// leaves the table as it is. A state whose mode line is missing is out of use, and so is every state
// after it: a write sends the states from state 1 on. A value that is not a number, or does not fit 16
// bits, keeps the value held.
template <int index>
void PowerSetHandler::addStateRows(std::vector<SettingRow<PowerSetHandler>>& rows)
{
    using Self = PowerSetHandler;
    constexpr auto inUse = [](const Self& m) { return index < m.StatesInUse(); };
    rows.push_back({.section = kSection,
                    .key = rowName(index, ValueColumns, false),
                    .text = [](const Self& m) { return modeText(m.States[index].mode); },
                    .load =
                        [](Self& m, const SettingsFile& file, std::string_view key) {
                            if (!holdsTable(file))
                                return;
                            PowerState& state = m.States[index];
                            // A mode that is not one of the list is "Disabled".
                            if (const std::optional<int> entry =
                                    FileValues::ChoiceOr(file, key, kModeFileTexts, kDisabledFileText)) {
                                state.inUse = index == 0 || m.States[index - 1].inUse ? 1 : 0;
                                state.mode = kModeOfEntry[static_cast<std::size_t>(*entry)];
                            } else {
                                state.inUse = 0;
                            }
                        },
                    .saved = inUse,
                    .control = rowName(index, ValueColumns, true)});
    const auto value = [&rows, inUse]<int column>(std::optional<ValueRange> range) {
        rows.push_back(
            {.section = kSection,
             .key = rowName(index, column, false),
             .text = [](const Self& m) { return QString::number(ValueOf(m.States[index], column)); },
             .load =
                 [](Self& m, const SettingsFile& file, std::string_view key) {
                     if (!holdsTable(file))
                         return;
                     if (const std::optional<int> number = FileValues::NumberWithin(file, key, 0, 0xFFFF))
                         ValueOf(m.States[index], column) = static_cast<std::uint16_t>(*number);
                 },
             .saved = inUse,
             .range = range,
             .control = rowName(index, column, true)});
    };
    value.template operator()<0>(std::nullopt);
    value.template operator()<1>(std::nullopt);
    value.template operator()<2>(ValueRange{1, 32767}); // a sniff state's attempt
    value.template operator()<3>(ValueRange{0, 32767}); // a sniff state's timeout
    value.template operator()<4>(std::nullopt);
}

const std::vector<SettingRow<PowerSetHandler>>& PowerSetHandler::Rows()
{
    static const std::vector<SettingRow<PowerSetHandler>> rows = [] {
        std::vector<SettingRow<PowerSetHandler>> all;
        addStateRows<0>(all);
        addStateRows<1>(all);
        addStateRows<2>(all);
        addStateRows<3>(all);
        addStateRows<4>(all);
        static_assert(StateCount == 5);
        // This line has no colon: the reader ends it at its line feed, so the next key is still found.
        all.push_back(
            {.section = kSection,
             .key = "No power states enabled",
             .text = [](const PowerSetHandler&) { return QStringLiteral("No power states enabled"); },
             .saved = [](const PowerSetHandler& m) { return m.StatesInUse() == 0; },
             .textOnly = true});
        return all;
    }();
    return rows;
}

PageOutcome PowerSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome PowerSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}
