#pragma once
// The "Serial port" page: the module's own UART settings (baud rate, parity, data bits, stop bits, flow
// control) and, on modules with software 3.x or 4.x, a user-defined baud rate given as a divisor value.
//
// The rates a module takes grow with its capabilities (four higher rates on the QZ300 family, 230400 on
// product 5), and flow control is fixed to on for the QZ300 family: a read, a load or the capabilities
// set it so, whatever the module or the file said.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>

class SerSetHandler final : public SetHandler, public TabledSettings<SerSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }

    // Capabilities the configuration copies from the General page before each full read.
    bool FirmwareKnown = false;
    bool FamilyQZ300 = false;
    bool ProductId5 = false;
    // The advanced-settings state, which the configuration sets whenever it changes.
    bool AdvancedShown = false;

    // The module's settings as its commands code them. They start at values that select nothing.
    int BaudIndex = 0;    // 1 = 2400, 2 = 4800, ... 7 = 115200, 8 = 230400 ... 11 = 1382400 bit/s
    int Parity = -1;      // 0 none, 1 odd, 2 even
    int DataBits = 0;     // 5 to 8
    int StopBits = 0;     // 1 or 2
    int FlowControl = -1; // 0 off, 1 on (hardware handshake)
    int UserBaudEnabled = 0;
    std::uint32_t UserBaudValue = 0; // divisor, valid 1 to 6144: the rate is value x 244.140625 bit/s

    // Baud indexes 1 to 7 are the standard rates every module takes, 8 to 11 the higher ones.
    static constexpr int StandardRateCount = 7;
    static constexpr int RateCount = 11;
    // The rate of a baud index ("38400"), or an empty text for an index outside 1 to 11.
    static QString RateText(int baudIndex);
    // "%10.2f" of the rate a divisor value gives.
    static QString UserRateText(std::uint32_t value);

    // The page's settings-file lines.
    static const std::vector<SettingRow<SerSetHandler>>& Rows();

private:
    int highestBaudIndex() const;
    void fixFlowControl();
};
