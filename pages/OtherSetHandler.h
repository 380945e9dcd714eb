#pragma once
// The "Other" page: five groups of module settings that have nothing else in common: the class of device
// the module announces (service, major and minor class lists, or a hexadecimal value typed by hand), serial
// handshake emulation (QZ300 family), the link supervision timeout on a track bar in whole seconds, the
// performance optimisation and, on software 3.02 and later, the quality of service with its latency.
//
// The class of device and the link timeout are shown as near as the lists and the bar can show them, and
// kept exactly as read or loaded: only the user's own choice in a list, typing in the hexadecimal field or
// a move of the bar changes them. The link timeout is offered to the power mode table, which checks its
// states against it.

#include "PageView.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace Ui {
class OtherPage;
}

class OtherSetHandler final : public PageHandler<Ui::OtherPage>
{
public:
    explicit OtherSetHandler(QWidget* parent = nullptr);
    ~OtherSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;
    void TakeAdvancedShown(std::uint8_t shown) override { AdvancedShown = shown; }
    std::optional<std::int32_t> OfferedLinkTimeout() const override { return LinkTimeoutValue(); }

    // The held link timeout in slots while it is enabled, else 0. Changes nothing.
    std::int32_t LinkTimeoutValue() const;

    // Flags set by the main window: the advanced pages are shown (the section is saved only then), serial
    // handshake emulation exists (QZ300 family), quality of service exists (software 3.02 and later).
    std::uint8_t AdvancedShown = 0;
    std::uint8_t FamilyQZ300 = 0;
    std::uint8_t Version302 = 0;

    // The module's settings. They start as the page's controls start, so that showing them before any read
    // changes no control.
    std::uint32_t ClassOfDevice = 0x00001F00; // bits 2-7 minor, 8-12 major, 13-23 service classes
    std::uint8_t PerformanceMode = 1;         // 1 throughput, 0 latency
    std::uint8_t SerialEmulationEnabled = 0;
    int SerialEmulationType = 0; // 1 DTE, 2 DCE, 0 not chosen yet
    std::uint8_t LinkTimeoutEnabled = 0;
    int LinkTimeout = 32000; // slots of 0.625 ms, 0 to 65535
    int QosMode = 0;         // 0 disabled, 1 best effort, 2 guaranteed
    int QosLatency = -1;     // microseconds; -1 when the field holds no number
    std::uint8_t ManualCod = 0;

    // What the track bar and its label show for a timeout: whole seconds, rounded.
    static int LinkTimeoutSeconds(int slots);

private:
    int emulationTypeToSend() const;
    void showClassOfDevice();
    void fillMinorList(int majorEntry);
    void chooseService(int entry);
    void chooseMajor(int entry);
    void chooseMinor(int entry);
    void takeTypedClassOfDevice();

    int minorListMajor_ = 0;    // the major entry the minor list was last filled for
    bool codTextStale_ = false; // the hexadecimal field shows the held value in full at the next view
};
