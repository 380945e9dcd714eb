#pragma once
// What the models of the two generation-3 device-mode pages, "Connecting" and "Endpoint", share. Exactly
// one of them is active: the module's device mode, which the window sets on both (ActivateMode,
// DeactivateMode) when the user chooses one page's radio button. Both hold the module's paired device and
// hand it to each other. Each edits one address (the connect address, the accept address), byte by byte in
// six fields of its view.
//
// A model names its own parts once, from its constructor (TakeParts); the reads, writes, loads and checks
// that both pages run in the same way are here.

#include "DeviceAddress.h"
#include "FileValues.h"
#include "Opcodes.h"
#include "SetHandler.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The device mode as the module holds it.
inline constexpr std::uint8_t kDeviceModeConnecting = 1;
inline constexpr std::uint8_t kDeviceModeEndpoint = 2;
// The device mode as the settings file holds it.
inline constexpr std::array<const char*, 2> kDeviceModeTexts{"Connecting", "Endpoint"};

class DeviceModeModel : public SetHandler
{
public:
    // The window's choice: this page's mode on or off, shown at once.
    void ActivateMode() override { setMode(true); }
    void DeactivateMode() override { setMode(false); }
    std::optional<BtAddress> SharedPairedDevice() const override { return PairedDevice; }
    void TakePairedDevice(const BtAddress& address) override { PairedDevice = address; }

    BtAddress PairedDevice{}; // all zero: none

    // The address the page edits (the accept address, the connect address).
    BtAddress& EditedAddress() { return *address_; }
    // Which of its six bytes the user has left empty in the view (an empty byte counts as 00 in the
    // address); the view keeps this as its fields change. A byte shown from the held address is never
    // empty.
    EmptyAddressBytes AddressByteEmpty{};
    // The field that shows byte `index` of the edited address (its control's object name).
    QString AddressField(std::size_t index) const { return QString::fromLatin1(addressFields_.at(index)); }

    // The Communicator the page reads and writes through, for the dialogs its view runs.
    Communicator* Link() const { return comm; }
    // Where the page reports, for the dialogs its view runs.
    PageReports* Reports() const { return reports; }

protected:
    // A model's own parts: its mode flag (set while its device mode is the module's, or is to be), whether
    // its mode is the connecting one, the address it edits and the six fields that show that address.
    struct Parts
    {
        bool& mode;
        bool connecting;
        BtAddress& address;
        std::array<const char*, 6> addressFields;
    };

    void TakeParts(const Parts& parts)
    {
        mode_ = &parts.mode;
        connecting_ = parts.connecting;
        address_ = &parts.address;
        addressFields_ = parts.addressFields;
    }

    // The device mode (this page's mode on when it is the module's) and the paired device, one progress
    // step each. Returns Done, or Failed once a read has failed and been reported.
    PageOutcome readModeAndPairedDevice()
    {
        std::uint8_t mode = 0;
        if (const CommResult result = comm->GetDeviceMode(mode); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetDeviceMode, result);
        *mode_ = (mode == kDeviceModeConnecting) == connecting_ ? 1 : 0;
        ProgressStep();

        if (const CommResult result = comm->GetPairedDevice3(PairedDevice); result != CommResult::Ok)
            return ReportReadFailure(Opcode::GetPairedDevice3, result);
        ProgressStep();
        return PageOutcome::Done;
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
        const CommResult result =
            comm->GetSecurity(security.encryption, security.authentication, security.passkeyRequired);
        if (result != CommResult::Ok) {
            ReportReadFailure(Opcode::GetSecurity, result);
            return std::nullopt;
        }
        return security;
    }

    // This page's device mode to the module, one progress step.
    PageOutcome writeMode()
    {
        const std::uint8_t mode = connecting_ ? kDeviceModeConnecting : kDeviceModeEndpoint;
        return written(Opcode::SetDeviceMode, comm->SetDeviceMode(mode));
    }

    // A device-mode text that is neither mode's leaves the mode as it was (a file of the other protocol
    // generation holds other texts).
    void loadMode(const SettingsFile& file)
    {
        if (const std::optional<int> mode = FileValues::Choice(file, "Device mode", kDeviceModeTexts))
            *mode_ = (*mode == 0) == connecting_ ? 1 : 0;
    }

    // The field an address rule marks: the first empty byte's, else the first.
    QString addressFaultField() const { return AddressField(AddressFaultByte(AddressByteEmpty)); }

    // The rule of the security mode that admits the paired device only: the module must have one.
    void checkPairedDevice(InputCheck& check, const QString& field, const QString& title,
                           const QString& message, int helpContext) const
    {
        if (IsNoAddress(PairedDevice))
            check.Fail(field, title, message, helpContext);
    }

private:
    void setMode(bool on)
    {
        *mode_ = on;
        ShowHeldValues();
    }

    bool* mode_ = nullptr;
    bool connecting_ = false;
    BtAddress* address_ = nullptr;
    std::array<const char*, 6> addressFields_{};
};
