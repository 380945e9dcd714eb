#pragma once
// The "General" page: the module's identity (model, hardware and software versions, article number, own
// Bluetooth address), shown read-only, and the two names other devices see, which the user may edit.
//
// Its read is the first of every full read: from the product information it derives the capabilities
// that decide which other pages and commands apply, and the software version that decides the protocol
// generation. The main window copies the capabilities into the handlers that need them.

#include "SetHandler.h"

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace Ui {
class GeneralPage;
}

class GenSetHandler final : public PageHandler<Ui::GeneralPage>
{
public:
    explicit GenSetHandler(QWidget* parent = nullptr);
    ~GenSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    int ValidateInput() override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

    // 4 when the software version is 4.0 or later, else 3.
    int ProtocolVersion() const;
    // The capabilities below, as the main window hands them to every page.
    ModuleCapabilities Capabilities() const;

    // Capabilities, set by every successful product-information read.
    std::uint8_t FirmwareKnown = 0;    // software 3.x or 4.x
    std::uint8_t AudioCapable = 0;     // software 3.02 or later within 3.x, on a QZ300-family module
    std::uint8_t SyncCapable = 0;      // software 4.x on a QZ300-family module
    std::uint8_t FamilyQZ300 = 0;      // the product number is neither 1 nor 5
    std::uint8_t Version302 = 0;       // software 3.02 or later within 3.x, or any 4.x
    std::uint8_t ProductId5 = 0;       // the product number is 5
    std::uint32_t SoftwareVersion = 0; // major byte first

    // The texts the page shows and saves (Latin-1, one byte one character); empty before the first read.
    QString ModelText;           // "QZ310", ... or "N/A"
    QString HardwareVersionText; // "1234.05.01-02"
    QString SoftwareVersionText; // "3.02", "4.01.12"
    QString ArticleNumber;       // at most 20 characters, or "N/A"
    QString AddressText;         // "00 07 80 1A 2B 3C"
    QString DeviceName;          // 1 to 31 characters when valid
    QString ServiceName;         // 1 to 17 characters when valid

    // The decoding of the product information, shared with whoever shows it elsewhere.
    static QString HardwareVersionTextOf(const std::array<std::uint8_t, 12>& info);
    static QString SoftwareVersionTextOf(const std::array<std::uint8_t, 12>& info);
    static QString AddressTextOf(const BtAddress& address);

private:
    void takeProductInfo(const std::array<std::uint8_t, 12>& info);
    void takeModel(int productNumber);
    void deriveCapabilities();

    int deviceNameLimit_ = 0; // what the edits take by typing
    int serviceNameLimit_ = 0;
};
