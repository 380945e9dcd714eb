#pragma once
// The "Scan and Output power" page: how the module scans for inquiries and pages while it waits as an
// endpoint (interval and window of each scan, or the scan off), and its maximum and default radio output
// power. An advanced page; its settings-file section is written only while the advanced pages are shown.
//
// The module may apply another transmit power than the one asked for: the answer to each power command
// carries the applied value, which becomes the held one, so the page shows it after a write.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>

class SopSetHandler final : public SetHandler, public TabledSettings<SopSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }

    // The scans as the module's commands code them: slots of 0.625 ms, valid 18 to 4096, the window not
    // above the interval. A scan that is off keeps its last interval and window.
    std::uint8_t InquiryScanEnabled = 0;
    std::int32_t InquiryScanInterval = 2048;
    std::int32_t InquiryScanWindow = 18;
    std::uint8_t PageScanEnabled = 0;
    std::int32_t PageScanInterval = 2048;
    std::int32_t PageScanWindow = 18;
    // dBm, valid -90 to 20; after a write, the values the module applied.
    std::int32_t MaxTxPower = 0;
    std::int32_t DefaultTxPower = 0;

    // The advanced-settings state, which the configuration sets whenever it changes.
    bool AdvancedShown = false;

    // What an edit of the page holds besides the number taken from it, where the rules ask: a field left
    // empty, or a text that is no number (a lone "-"). The view sets these from its edits whenever it
    // shows the held values and whenever the user types; a page without a view holds numbers only.
    enum class FieldText : std::uint8_t
    {
        Number,
        Empty,
        NotANumber,
    };
    FieldText InquiryIntervalText = FieldText::Number;
    FieldText InquiryWindowText = FieldText::Number;
    FieldText PageIntervalText = FieldText::Number;
    FieldText PageWindowText = FieldText::Number;
    FieldText MaxTxPowerText = FieldText::Number;
    FieldText DefaultTxPowerText = FieldText::Number;
    // What an edit's text is to the rules.
    static FieldText FieldTextOf(const QString& text);

    // The page's settings-file lines.
    static const std::vector<SettingRow<SopSetHandler>>& Rows();

private:
    PageOutcome writeScan(bool inquiry);
};
