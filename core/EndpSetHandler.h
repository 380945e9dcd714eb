#pragma once
// The "Endpoint" page of generation-3 modules: whether the module is an endpoint (it accepts connections)
// and how an endpoint admits one: from one given device or any device without authentication, with a
// passkey, or only from its paired device. The "Connecting" page serves the other device mode; the two
// share the device mode and the paired device. Its view's "Find device..." button runs the device search
// into the accept address, its "Pair device..." button the pairing wizard.
//
// The settings file holds the device mode in a section of its own before this page's section.

#include "DeviceModeModel.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>

class EndpSetHandler final : public DeviceModeModel, public TabledSettings<EndpSetHandler>
{
public:
    EndpSetHandler();

    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;

    // The module's settings. They start at values that select nothing.
    bool EndpointMode = false; // the module is (to be) an endpoint
    int SecurityMode = 0;      // 1 no authentication, 2 require passkey, 3 require paired device
    bool AcceptAll = false;    // with no authentication: any device (the accept address all zero)
    BtAddress AcceptAddress{};
    std::uint8_t RequireEncryption = 0;
    QString Passkey; // plain text, as the module and the settings file hold it

    // What the module and its commands take as a passkey.
    static constexpr int kMaxPasskeyBytes = 16;

    // The page's settings-file lines.
    static const std::vector<SettingRow<EndpSetHandler>>& Rows();
};
