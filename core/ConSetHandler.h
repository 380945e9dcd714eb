#pragma once
// The "Connecting" page of generation-3 modules: whether the module is the connecting side (it initiates
// connections) and how it connects: to one given address without a passkey, or to its paired device. It is
// the counterpart of the "Endpoint" page: the two share the device mode (exactly one of them is active) and
// show the same paired device. Its view's "Find device..." button runs the device search into the connect
// address, its "Pair device..." button the pairing wizard.

#include "DeviceModeModel.h"
#include "SettingsTable.h"

#include <cstdint>

class ConSetHandler final : public DeviceModeModel, public TabledSettings<ConSetHandler>
{
public:
    ConSetHandler();

    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }

    // The advanced-settings state the configuration hands over (the remote server channel group stays hidden
    // here: the generation-4 Connection page serves that setting).
    bool AdvancedShown = false;

    // The module's settings. They start at values that select nothing.
    bool ConnectingMode = false; // the module is (to be) the connecting side
    int SecurityMode = 0;        // 1 connect without passkey, 3 connect to the paired device
    BtAddress ConnectAddress{};
    std::uint8_t RequireEncryption = 0;

    // The page's settings-file lines.
    static const std::vector<SettingRow<ConSetHandler>>& Rows();
};
