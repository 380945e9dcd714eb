#pragma once
// The "Scan and Output power" page: how the module scans for inquiries and pages while it waits as an
// endpoint (interval and window of each scan, or the scan off), and its maximum and default radio output
// power. An advanced page; its settings-file section is written only while the advanced pages are shown.
//
// The module may apply another transmit power than the one asked for: the answer to each power command
// carries the applied value, which becomes the held one, so the page shows it after a write.

#include "KeyFilter.h"
#include "PageView.h"

#include <cstdint>

class QLineEdit;
class QWidget;

namespace Ui {
class ScanOutputPage;
}

class SopSetHandler final : public PageHandler<Ui::ScanOutputPage>
{
public:
    explicit SopSetHandler(QWidget* parent = nullptr);
    ~SopSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;
    void TakeAdvancedShown(std::uint8_t shown) override { AdvancedShown = shown; }

    // What a typed character does in one of the page's edits (the page's key filter).
    KeyVerdict FilterKey(const QLineEdit& sender, QChar key) const;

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

    // The main window's advanced-settings state, set whenever that changes.
    std::uint8_t AdvancedShown = 0;

private:
    int writeScan(bool inquiry);
};
