#pragma once
// The "Connection" page of generation-4 modules: the device mode (connecting master or endpoint slave),
// the remote address (the one to connect to as master, the accepted one as slave, in one row of edits),
// accepting all units as slave, the security and encryption modes, the passkey, the remote RFCOMM server
// channel used as master (an advanced setting), and the module's paired device for display.
//
// The page's view runs the generation-4 device search ("Find device..."); the address picked there
// becomes the address the page is editing (EditedAddress).

#include "DeviceAddress.h"
#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <array>
#include <cstdint>

class ConEpSetHandler final : public SetHandler, public TabledSettings<ConEpSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }

    bool AdvancedShown = false;

    // The module's settings. They start as an endpoint with nothing set.
    bool Master = false;        // connecting (master), else endpoint (slave)
    int SecurityMode = 0;       // 0 off, 1 non secure, 2 service, 3 link
    int EncryptionMode = 0;     // 0 off, 1 point to point, 2 point to point and broadcast
    BtAddress ConnectAddress{}; // the address to connect to as master
    BtAddress AcceptAddress{};  // the address accepted as slave
    bool AcceptAll = false;     // as slave, any device is accepted (the accept address is sent all zero)
    BtAddress PairedDevice{};   // all zero: none
    bool RfcommEnabled = false;
    QString RfcommChannel; // the channel edit's text: as read, loaded or typed
    QString Passkey;       // plain text, 1 to 16 characters when sent

    // Which bytes of the edited address the user left empty (the held byte is 0 there): an address with
    // an empty byte is refused before a write. Showing the address fills every byte, so none is empty.
    EmptyAddressBytes AddressByteEmpty{};

    // The address the page is editing: the connect address as master, the accept address as slave.
    const BtAddress& EditedAddress() const { return Master ? ConnectAddress : AcceptAddress; }
    BtAddress& EditedAddress() { return Master ? ConnectAddress : AcceptAddress; }

    // The link the page reads and writes through, for the device search its view runs.
    Communicator* Link() const { return comm; }

    // The page's settings-file lines.
    static const std::vector<SettingRow<ConEpSetHandler>>& Rows();

private:
    void checkPasskey(InputCheck& check) const;
};
