#pragma once
// The "Connection" page of generation-4 modules: the device mode (connecting master or endpoint slave),
// the remote address (the one to connect to as master, the accepted one as slave, in one row of edits),
// accepting all units as slave, the security and encryption modes, the passkey, the remote RFCOMM server
// channel used as master (an advanced setting), and the module's paired device for display.
//
// "Find device..." runs the generation-4 device search; the address picked there becomes the address the
// page is editing.

#include "InquiryHandler_v4_0.h"
#include "PageView.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace Ui {
class ConnectionPage;
}

class ConEpSetHandler final : public PageHandler<Ui::ConnectionPage>
{
public:
    explicit ConEpSetHandler(QWidget* parent = nullptr);
    ~ConEpSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;
    void TakeAdvancedShown(std::uint8_t shown) override { AdvancedShown = shown; }

    // "Find device...": the search, and the address picked there into the address being edited.
    void FindDevice();

    std::uint8_t AdvancedShown = 0;

    // The module's settings. They start as an endpoint with nothing set.
    std::uint8_t Master = 0;    // 1 connecting (master), 0 endpoint (slave)
    int SecurityMode = 0;       // 0 off, 1 non secure, 2 service, 3 link
    int EncryptionMode = 0;     // 0 off, 1 point to point, 2 point to point and broadcast
    BtAddress ConnectAddress{}; // the address to connect to as master
    BtAddress AcceptAddress{};  // the address accepted as slave
    std::uint8_t AcceptAll = 0; // as slave, any device is accepted (the accept address is sent all zero)
    BtAddress PairedDevice{};   // all zero: none
    std::uint8_t RfcommEnabled = 0;
    QString RfcommChannel; // the channel edit's text: as read, loaded or typed
    QString Passkey;       // plain text, 1 to 16 characters when sent

    InquiryHandler_v4_0& Search() { return search_; }

private:
    const BtAddress& editedAddress() const { return Master ? ConnectAddress : AcceptAddress; }
    BtAddress& editedAddress() { return Master ? ConnectAddress : AcceptAddress; }
    void checkPasskey(InputCheck& check) const;

    std::array<QLineEdit*, 6> addressEdits_{};
    int passkeyTypingLimit_ = 0;
    InquiryHandler_v4_0 search_;
};
