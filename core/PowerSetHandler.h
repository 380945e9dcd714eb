#pragma once
// The "Power mode" page of generation-4 modules: a table of up to five power states that the module steps
// through on an idle link, each with its power mode (Active, Sniff, Passive) and timing values.
//
// The states in use are always the first ones: a state's mode list is open only when the state before it
// is in use with a duration, and "Disabled" takes that state and every later one out of use. The module
// takes at most four. The sniff intervals are checked against the link supervision timeout that the Other
// page holds, which the configuration hands over before the table is read and before every validation.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class PowerSetHandler final : public SetHandler, public TabledSettings<PowerSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override
    {
        (void)capabilities;
        ReadNote.clear(); // of the module read before
    }
    void TakeLinkTimeout(std::int32_t slots) override { LinkTimeout = slots; }

    static constexpr int StateCount = 5;
    static constexpr int MaxStatesInUse = 4; // what the module's table takes
    static constexpr std::uint8_t ModeActive = 0;
    static constexpr std::uint8_t ModeSniff = 1;
    static constexpr std::uint8_t ModePassive = 255;
    static constexpr std::uint8_t ModeDisabledRead = 3;     // a state reset by a read or loaded as "Disabled"
    static constexpr std::uint8_t ModeDisabledChosen = 254; // the user chose "Disabled"

    struct PowerState
    {
        std::uint8_t inUse = 0;
        std::uint8_t mode = ModeDisabledRead;
        std::uint16_t minInterval = 0; // slots of 0.625 ms
        std::uint16_t maxInterval = 0;
        std::uint16_t attempt = 0;
        std::uint16_t timeout = 0;
        std::uint16_t duration = 0; // the module's units
        bool operator==(const PowerState&) const = default;
    };

    // States 1 to 5; they start out of use with all values 0.
    std::array<PowerState, StateCount> States{};
    // The link supervision timeout in slots the intervals are checked against; 0 or less: no check.
    std::int32_t LinkTimeout = 0;

    // How many states a write sends: those in use from state 1 on.
    int StatesInUse() const;

    // The user chose a power mode for state `index` (0 to 4): Active and Passive put the state in use with
    // only its duration kept, Sniff puts it in use with its values, and ModeDisabledChosen takes it and
    // every later state out of use.
    void ChooseMode(int index, std::uint8_t mode);

    // A state's value by its column on the page: 0 min interval, 1 max interval, 2 attempt, 3 timeout,
    // 4 duration.
    static constexpr int ValueColumns = 5;
    static std::uint16_t& ValueOf(PowerState& state, int column);
    static std::uint16_t ValueOf(const PowerState& state, int column);
    // The object name of the control that shows a state's value (Edit2_1 is state 2's min interval) or
    // mode (Box2).
    static QString ValueFieldName(int index, int column);
    static QString ModeFieldName(int index);

    // After a read of a module whose table holds more states than the page shows: what the user must know
    // (the window shows it, the command-line tool prints it); empty otherwise.
    QString ReadNote;
    QStringList ReadNotes() const override
    {
        return ReadNote.isEmpty() ? QStringList() : QStringList{ReadNote};
    }

    // The page's settings-file lines.
    static const std::vector<SettingRow<PowerSetHandler>>& Rows();

private:
    static const char* rowName(int index, int column, bool control);
    template <int index>
    static void addStateRows(std::vector<SettingRow<PowerSetHandler>>& rows);
};
