#pragma once
// The "General" page: the module's identity (model, hardware and software versions, article number, own
// Bluetooth address), shown read-only, and the two names other devices see, which the user may edit.
//
// Its read is the first of every full read: from the product information it derives the capabilities
// that decide which other pages and commands apply, and the software version that decides the protocol
// generation. The configuration copies the capabilities into the handlers that need them.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <array>
#include <cstdint>

// The capabilities (ModuleCapabilities) are set by every successful product-information read.
class GenSetHandler final : public SetHandler, public ModuleCapabilities, public TabledSettings<GenSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;

    // The capabilities, as the configuration hands them to every page.
    const ModuleCapabilities& Capabilities() const { return *this; }

    // The texts the page shows and saves (Latin-1, one byte one character); empty before the first read.
    QString ModelText;           // "QZ310", ... or "N/A"
    QString HardwareVersionText; // "1234.05.01-02"
    QString SoftwareVersionText; // "3.02", "4.01.12"
    QString ArticleNumber;       // at most 20 characters, or "N/A"
    QString AddressText;         // "00 07 80 1A 2B 3C"
    QString DeviceName;          // 1 to 31 characters when valid
    QString ServiceName;         // 1 to 17 characters when valid
    // The article number is read only from a module whose software is known; the page shows it greyed
    // otherwise (and before the first read).
    bool ArticleNumberAvailable = false;

    // The decoding of the product information, shared with whoever shows it elsewhere.
    static QString HardwareVersionTextOf(const std::array<std::uint8_t, 12>& info);
    static QString SoftwareVersionTextOf(const std::array<std::uint8_t, 12>& info);
    // The capabilities of a module with this software version (major byte first) and family.
    static ModuleCapabilities CapabilitiesFor(std::uint32_t softwareVersion, bool familyQZ300,
                                              bool productId5);

    // The page's settings-file lines.
    static const std::vector<SettingRow<GenSetHandler>>& Rows();

private:
    static void takeText(const SettingsFile& file, std::string_view key, QString& held);
    void takeProductInfo(const std::array<std::uint8_t, 12>& info);
    void takeModel(int productNumber);
    void deriveCapabilities();
};
