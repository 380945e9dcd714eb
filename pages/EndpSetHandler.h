#pragma once
// The "Endpoint" page of generation-3 modules: whether the module is an endpoint (it accepts connections)
// and how an endpoint admits one: from one given device or any device without authentication, with a
// passkey, or only from its paired device. The "Connecting" page serves the other device mode; the two
// share the device mode and the paired device. Its "Find device..." button runs the device search, its
// "Pair device..." button the pairing wizard.
//
// The settings file holds the device mode in a section of its own before this page's section.

#include "DeviceModePage.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace Ui {
class EndpointPage;
}

class EndpSetHandler final : public DeviceModePage<Ui::EndpointPage>
{
public:
    explicit EndpSetHandler(QWidget* parent = nullptr);
    ~EndpSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    // The module's settings. They start at values that select nothing.
    std::uint8_t EndpointMode = 0; // 1: the module is (to be) an endpoint
    int SecurityMode = 0;          // 1 no authentication, 2 require passkey, 3 require paired device
    std::uint8_t AcceptAll = 0;    // with no authentication: any device (the accept address all zero)
    BtAddress AcceptAddress{};
    std::uint8_t RequireEncryption = 0;
    QString Passkey; // plain text, as the module and the settings file hold it
};
