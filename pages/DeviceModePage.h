#pragma once
// What the two generation-3 device-mode pages, "Connecting" and "Endpoint", share. Exactly one of them is
// active: the module's device mode, which the window sets on both (ActivateMode, DeactivateMode) when the
// user chooses one page's radio button. Both show the module's paired device and hand it to each other.
// Each edits one address in six edits (the connect address, the accept address), with "Find device..."
// searching into that address and "Pair device..." running the pairing wizard for the paired device.
//
// A page names its own parts once, from its constructor (TakeParts); the reads, writes, loads and control
// events that both pages run in the same way are here.

#include "AddressEdits.h"
#include "FileValues.h"
#include "InquiryHandler.h"
#include "Opcodes.h"
#include "PairHandler.h"
#include "PageView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

// The device mode as the module holds it.
inline constexpr std::uint8_t kDeviceModeConnecting = 1;
inline constexpr std::uint8_t kDeviceModeEndpoint = 2;
// The device mode as the settings file holds it.
inline constexpr std::array<const char*, 2> kDeviceModeTexts{"Connecting", "Endpoint"};

template <class UiForm>
class DeviceModePage : public PageHandler<UiForm>
{
public:
    void ActivateMode() override { showMode(1); }
    void DeactivateMode() override { showMode(0); }
    std::optional<BtAddress> SharedPairedDevice() const override { return PairedDevice; }
    void TakePairedDevice(const BtAddress& address) override { PairedDevice = address; }

    BtAddress PairedDevice{}; // all zero: none

    InquiryHandler Search;
    PairHandler Pairing;

protected:
    // A page's own parts: its mode flag (1 while its device mode is the module's, or is to be), whether its
    // mode is the connecting one, the address its edits show, and its controls.
    struct Parts
    {
        std::uint8_t& mode;
        bool connecting;
        BtAddress& address;
        QRadioButton& modeRadio;
        AddressEditSet edits;
        QPushButton& findButton;
        QPushButton& pairButton;
        KeyVerdict refusal; // what the address edits do with a key they do not take
    };

    explicit DeviceModePage(QWidget* parent)
        : PageHandler<UiForm>(parent)
    {
    }

    // Routes the page's change events, installs the address editing and connects the mode radio button
    // (the window's to act on: it tells both pages) and the two dialog buttons.
    void TakeParts(const Parts& parts)
    {
        mode_ = &parts.mode;
        connecting_ = parts.connecting;
        address_ = &parts.address;
        modeRadio_ = &parts.modeRadio;
        edits_ = parts.edits;
        this->RouteControlEvents(this->Page(), this->Page());
        InstallAddressEditing(edits_, parts.refusal);
        QObject::connect(modeRadio_, &QRadioButton::clicked, this->Page(),
                         [this] { this->TellDeviceModeChosen(); });
        QObject::connect(&parts.findButton, &QPushButton::clicked, this->Page(), [this] { findDevice(); });
        QObject::connect(&parts.pairButton, &QPushButton::clicked, this->Page(), [this] { pairDevice(); });
    }

    const AddressEditSet& addressEdits() const { return edits_; }

    // The device mode (this page's mode on when it is the module's) and the paired device, one progress
    // step each. Returns 1, or -1 once a read has failed and been reported.
    int readModeAndPairedDevice()
    {
        std::uint8_t mode = 0;
        if (const int result = this->comm->GetDeviceMode(mode); result != COMM_OK)
            return this->ReportReadFailure(Opcode::GetDeviceMode, result);
        *mode_ = (mode == kDeviceModeConnecting) == connecting_ ? 1 : 0;
        this->ProgressStep();

        if (const int result = this->comm->GetPairedDevice3(PairedDevice); result != COMM_OK)
            return this->ReportReadFailure(Opcode::GetPairedDevice3, result);
        this->ProgressStep();
        return 1;
    }

    struct Security
    {
        std::uint8_t encryption = 0;
        std::uint8_t authentication = 0;
        std::uint8_t passkeyRequired = 0;
    };
    // The module's security settings, or nothing once the read has failed and been reported.
    std::optional<Security> readSecurity()
    {
        Security security;
        const int result =
            this->comm->GetSecurity(security.encryption, security.authentication, security.passkeyRequired);
        if (result != COMM_OK) {
            this->ReportReadFailure(Opcode::GetSecurity, result);
            return std::nullopt;
        }
        return security;
    }

    // A write command's result: 1 and a progress step when it went through, else the failure reported and
    // -1.
    int written(std::uint8_t opcode, int result)
    {
        if (result != COMM_OK)
            return this->ReportWriteFailure(opcode, result);
        this->ProgressStep();
        return 1;
    }

    // This page's device mode to the module, one progress step.
    int writeMode()
    {
        const std::uint8_t mode = connecting_ ? kDeviceModeConnecting : kDeviceModeEndpoint;
        return written(Opcode::SetDeviceMode, this->comm->SetDeviceMode(mode));
    }

    // A device-mode text that is neither mode's leaves the mode as it was (a file of the other protocol
    // generation holds other texts).
    void loadMode(const SettingsFile& file)
    {
        if (const std::optional<int> mode = FileValues::Choice(file, "Device mode", kDeviceModeTexts))
            *mode_ = (*mode == 0) == connecting_ ? 1 : 0;
    }

    // A change event of the address edits or of `others`: marks the page changed and shows typed address
    // digits in upper case; outside the view's own showing, an address edit's byte goes into the address.
    // Returns whether the page is still to take the event: not for other senders (the device-mode radio
    // button reaches the window through its click), not while the view shows its values, and not once an
    // address edit's byte is taken.
    bool takeControlEvent(const QObject* sender, std::initializer_list<const QObject*> others)
    {
        const int addressByte = AddressEditIndex(edits_, sender);
        if (addressByte < 0 && std::find(others.begin(), others.end(), sender) == others.end())
            return false;
        this->Modified = 1;
        QLineEdit* const edit = addressByte >= 0 ? edits_[static_cast<std::size_t>(addressByte)] : nullptr;
        if (edit)
            ShowUpperCase(*edit);
        // What the view's own showing raises marks the page as an edit would, and changes no held value.
        if (this->ShowingValues())
            return false;
        if (!edit)
            return true;
        (*address_)[static_cast<std::size_t>(addressByte)] = AddressByteOf(*edit);
        return false;
    }

    // The rule of the security mode that admits the paired device only: the module must have one.
    void checkPairedDevice(InputCheck& check, QWidget* field, const QString& title, const QString& message,
                           int helpContext) const
    {
        if (IsNoAddress(PairedDevice))
            check.Fail(field, title, message, helpContext);
    }

    // The address in its edits, and the paired device (or "Device not paired") in `paired`.
    void showAddresses(QLineEdit& paired)
    {
        ShowAddress(edits_, *address_);
        paired.setText(PairedDeviceText(PairedDevice));
    }

    static void setEnabled(std::initializer_list<QWidget*> controls, bool enabled)
    {
        for (QWidget* control : controls)
            control->setEnabled(enabled);
    }

private:
    void showMode(std::uint8_t on)
    {
        *mode_ = on;
        SetRadioChecked(*modeRadio_, on != 0);
        this->UpdateView();
    }

    // The search's and the wizard's handlers get the page's Communicator as it is when they run.
    void findDevice()
    {
        this->RunDialog([this] {
            Search.SearchInto(this->comm, *address_);
            this->UpdateView();
        });
    }

    void pairDevice()
    {
        this->RunDialog([this] {
            Pairing.PairFrom(this->comm, PairedDevice);
            this->UpdateView();
        });
    }

    std::uint8_t* mode_ = nullptr;
    bool connecting_ = false;
    BtAddress* address_ = nullptr;
    QRadioButton* modeRadio_ = nullptr;
    AddressEditSet edits_{};
};
