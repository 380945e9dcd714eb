#pragma once
// The "Synchronous connection" page of generation 4: whether the module sets up a synchronous (SCO or
// eSCO) audio connection and with which parameters (bandwidths, maximum latency, voice setting,
// retransmission effort, packet type), or leaves them to the other side ("don't care"); and the input
// and output gain of its audio codec.
//
// Some parameters follow from others: an SCO packet type fixes the bandwidths at 8000 bytes per second,
// the latency at 65535 and no retransmissions; "don't care" leaves bandwidths, latency and effort open;
// a connection that is off keeps the fixed or open values of its packet type. The page applies these
// rules whenever a read, a load or the user changes one of those settings, never while it only shows
// them.
//
// The page is read on every generation-4 module with known software, and written only on modules of the
// QZ300 family that have synchronous connections. The gains' maxima are saved but come from the module
// only, never from a file.

#include "CodecGains.h"
#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>
#include <span>

class SynchronousConnectionSetHandler final : public SetHandler,
                                              public TabledSettings<SynchronousConnectionSetHandler>
{
public:
    SynchronousConnectionSetHandler();

    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;

    // The user's changes, as the page's view hands them over. Switched on, a packet type the list has no
    // entry for (it shows "ALL packet types" then) becomes every packet type.
    void SwitchConnection(std::uint8_t on);
    // Brings the bandwidths, latency and effort in line with the packet type, the switch and "don't care"
    // after any of them changed; the lists then show what they hold an entry for.
    void ApplyConnectionRules();
    // The four SCO packet types; every other value counts as eSCO.
    bool ScoPacketType() const;

    // A 32-bit value as the page shows and saves it: signed, so the don't-care value 0xFFFFFFFF reads -1.
    // A value beyond 32 bits (typed, or from a file) is shown and saved as it is.
    static QString NumberText(std::int64_t value);

    // One entry of the page's lists: the value held and its text (the list's entry and the settings
    // file's value).
    struct Choice
    {
        std::int32_t value;
        const char* text;
    };
    static std::span<const Choice> PacketTypes();
    static std::span<const Choice> VoiceSettings();
    static std::span<const Choice> RetransmissionEfforts();

    // Don't-care values and the values an SCO packet type fixes.
    static constexpr std::int64_t DontCareBandwidth = 0xFFFFFFFF;
    static constexpr std::int64_t DontCareLatency = 0xFFFF;
    static constexpr std::int32_t DontCareEffort = 0xFF;
    static constexpr std::int64_t ScoBandwidth = 8000;
    static constexpr std::int64_t ScoLatency = 65535;
    static constexpr std::int32_t AllPacketTypes = 0x03FF;

    // Capabilities the configuration copies from the General page before each full read.
    bool FamilyQZ300 = false;
    bool SyncCapable = false;

    // The module's settings. They start defined: no connection, nothing chosen.
    std::uint8_t Enabled = 0;
    std::uint8_t DontCare = 0;
    // Bytes per second. The command carries 32 bits; a typed or loaded value beyond them is held as it
    // is, so that the check before a write refuses it rather than sending it cut.
    std::int64_t TransmitBandwidth = 0;
    std::int64_t ReceiveBandwidth = 0;
    std::int64_t MaxLatency = 0;            // milliseconds, valid 4 to 65535
    std::int32_t VoiceSetting = -1;         // 0 CVSD, 1 u-law, 2 A-law, 3 transparent data; -1 none
    std::int32_t RetransmissionEffort = -1; // 0 none, 1 power, 2 link quality, 0xFF don't care; -1 none
    std::int32_t PacketType = 0;            // a 16-bit mask; 0: none chosen
    CodecGain Input;
    CodecGain Output;

    // Whether each list shows an entry, which a write of a connection that is on needs. A list shows the
    // last value it has an entry for and keeps it while the held value is one it lacks; the voice
    // setting's list shows none while the user's typing names no entry. The view sets these from its
    // lists; the model sets them where it takes a value the list has.
    bool VoiceSettingChosen = false;
    bool RetransmissionEffortChosen = false;
    bool PacketTypeChosen = true; // the list shows "ALL packet types" for a type it lacks

    // The page's settings-file lines.
    using Row = SettingRow<SynchronousConnectionSetHandler>;
    static const std::vector<Row>& Rows();

private:
    bool writes() const { return FamilyQZ300 && SyncCapable; }
};
