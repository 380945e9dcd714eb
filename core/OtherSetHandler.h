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

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class OtherSetHandler final : public SetHandler, public TabledSettings<OtherSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;
    void TakeAdvancedShown(bool shown) override { AdvancedShown = shown; }
    std::optional<std::int32_t> OfferedLinkTimeout() const override { return LinkTimeoutValue(); }

    // The held link timeout in slots while it is enabled, else 0. Changes nothing.
    std::int32_t LinkTimeoutValue() const;

    // Flags set by the configuration: the advanced pages are shown (the section is saved only then), serial
    // handshake emulation exists (QZ300 family), quality of service exists (software 3.02 and later).
    bool AdvancedShown = false;
    bool FamilyQZ300 = false;
    bool Version302 = false;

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

    // What the page's controls show where a rule asks for it. The view keeps them as its controls are; a
    // read or a load sets them as the view will show it.
    // The type the emulation list shows (1 DTE, 2 DCE, 0 none): it counts while no type was chosen yet.
    // While emulation is on, the list shows the type chosen.
    int ListedEmulationType = 1;
    // Whether the latency field holds a number (it starts empty; a latency read or loaded is shown there,
    // unless it is negative).
    bool QosLatencyIsNumber = false;
    // Counts the reads and loads that replaced the class of device: after each, the hexadecimal field
    // shows the held value in full.
    unsigned ClassOfDeviceReplaced = 0;

    // The user's own edits.
    // The box of the link timeout: switched on after a write with it off (which leaves 0 held, the
    // module's "off"), the timeout starts at the bar's first position.
    void SetLinkTimeoutEnabled(bool enabled);
    // A move of the bar to `seconds` (1 and up) sets the timeout to that many whole seconds.
    void SetLinkTimeoutSeconds(int seconds);
    // A choice in the service, major or minor class list (entries as the lists number them; the minor
    // list's entries are those of the major entry `majorEntry`) re-encodes the class of device.
    void ChooseService(int entry);
    void ChooseMajor(int entry);
    void ChooseMinor(int majorEntry, int entry);
    // What is typed in the hexadecimal field is the class of device, exactly; text that starts with no
    // hexadecimal digit changes nothing.
    void TakeTypedClassOfDevice(const QString& text);

    // What the track bar and its label show for a timeout: whole seconds, rounded.
    static int LinkTimeoutSeconds(int slots);

    // The class of device as the lists show it, entries numbered as in the lists (-1: no entry shows it,
    // "Unknown"). The service entry shows one service bit alone, or none.
    static int ServiceEntryOf(std::uint32_t cod);
    static int MajorEntryOf(std::uint32_t cod);
    // The minor entry of major entry `majorEntry` (one with minor classes) that shows the minor class of
    // `cod`.
    static int MinorEntryOf(int majorEntry, std::uint32_t cod);
    // Whether major entry `majorEntry` has minor classes of its own, and their entries (none otherwise).
    static bool HasMinorClasses(int majorEntry);
    static std::span<const char* const> MinorEntriesOf(int majorEntry);
    // The hexadecimal field's text as a class of device: its leading hexadecimal digits, 0 for an empty
    // text, nothing for a text that starts with something else.
    static std::optional<std::uint32_t> TypedClassOfDevice(const QString& text);

    // The page's settings-file lines.
    static const std::vector<SettingRow<OtherSetHandler>>& Rows();

private:
    int emulationTypeToSend() const;
    void followEmulationType();
    void takeLatency(std::int32_t latency);
};
