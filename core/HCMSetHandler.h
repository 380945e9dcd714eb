#pragma once
// The "HCM" page of generation-4 modules: whether the module may switch to host controlled mode at once
// or only after all data received over its serial port (UART) has been sent out, or not at all.
//
// The command takes only the two allowed values. A module that reports another value ("not allowed")
// keeps it through a write as long as nobody changed the page (a file that says "No" changes nothing
// there); a "No" chosen by typing, or loaded over an allowed value, is found by the page's validation,
// before anything is written.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <array>
#include <cstdint>

class HCMSetHandler final : public SetHandler, public TabledSettings<HCMSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;

    // The two modes the command takes, in the order of the page's list, with their texts (the list's
    // entries and the settings file's values).
    static constexpr std::array<const char*, 2> ModeTexts{"Immediately",
                                                          "After all UART data has been sent out"};
    // The value held for "not allowed to switch".
    static constexpr std::uint8_t NotAllowed = 0xFF;
    static bool IsAllowedMode(std::uint8_t mode) { return mode < ModeTexts.size(); }

    // The user chose `mode` (NotAllowed for typed text that names no mode).
    void ChooseMode(std::uint8_t mode);

    // 0 immediately, 1 after all UART data has been sent out; any other value: not allowed to switch.
    std::uint8_t HcmMode = 0;
    // 1 when the value came from the user or a file, 0 when it is the module's own (or the start value).
    std::uint8_t HcmModeChosen = 0;
    // The page is written only to generation-4 modules with known firmware; only then is it checked.
    std::uint8_t WrittenToModule = 0;

    // The page's settings-file lines.
    static const std::vector<SettingRow<HCMSetHandler>>& Rows();

private:
    void loadMode(const SettingsFile& file, std::string_view key);
};
