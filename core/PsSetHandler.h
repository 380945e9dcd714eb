#pragma once
// The "Power save" page of generation-3 modules: the sniff mode parameters (maximum and minimum interval,
// attempt, timeout) and the park mode beacon interval range the module uses on an idle link.
//
// A mode is off on the wire when all its values are 0; the page keeps the values last held while a mode is
// off. On software 4.0 and later the page sends nothing (the power mode table takes its place).

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <array>
#include <cstdint>

class PsSetHandler final : public SetHandler, public TabledSettings<PsSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override
    {
        SoftwareVersion = capabilities.SoftwareVersion;
    }
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }

    std::uint32_t SoftwareVersion = 0; // major byte first
    bool AdvancedShown = false;        // the section is saved only while the advanced pages are shown

    // Both modes start off, so that a page no module filled never stops a write.
    std::uint8_t SniffEnabled = 0;
    std::uint8_t ParkEnabled = 0;
    // Slots of 0.625 ms; -1: no value yet.
    int SniffMaxInterval = -1;
    int SniffMinInterval = 0;
    int SniffAttempt = 0; // (2 x value - 1) x 0.625 ms
    int SniffTimeout = 0;
    int BeaconMaxInterval = -1;
    int BeaconMinInterval = 0;

    // The page's value fields, in the order of the page.
    enum Field : int
    {
        SniffMaxField,
        SniffMinField,
        SniffAttemptField,
        SniffTimeoutField,
        BeaconMaxField,
        BeaconMinField,
        FieldCount
    };
    // The object name of a field's control, as the faults name it.
    static QString FieldName(Field field);
    // Which fields show no text: a field left empty has no value, whatever its number holds (an empty text
    // reads as 0). A read or a load sets them as the fields show the values, the view as the user types;
    // the page starts with every field empty.
    std::array<bool, FieldCount> Blank{true, true, true, true, true, true};

    // The page's settings-file lines.
    static const std::vector<SettingRow<PsSetHandler>>& Rows();

private:
    static const char* keyOf(Field field);
    static bool outOfRange(Field field, int value);
    bool sendsNothing() const;
    void noteFieldsShown();
};
