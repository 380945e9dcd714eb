#pragma once
// The "Audio settings" page of generation 3: whether the module sets up an audio (SCO) connection, with
// which SCO packet type, and the input and output gain of its audio codec. It applies to modules of the
// QZ300 family with software 3.02 up to below 4.0; generation 4 has the synchronous connection page.
//
// Reading and writing take part only on such modules; the settings-file section is written and read on
// every module of the QZ300 family. The gains' maxima come from the module only, never from a file.

#include "CodecGains.h"
#include "SetHandler.h"
#include "SettingsTable.h"

#include <array>
#include <cstdint>

class ScoSetHandler final : public SetHandler, public TabledSettings<ScoSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;

    // The packet types as the module codes them (0: none chosen), and in the order the page's list and the
    // settings file name them.
    static constexpr std::int32_t HV1 = 0x20, HV2 = 0x40, HV3 = 0x80, DV = 0x100;
    static constexpr std::array<std::int32_t, 4> PacketTypes{HV1, HV2, HV3, DV};

    // The user switches the audio connection on or off; switched on with no packet type chosen, it takes
    // HV1.
    void SetScoEnabled(bool enabled);

    // Capabilities the configuration copies from the General page before each full read.
    bool FamilyQZ300 = false;
    bool AudioCapable = false;

    // The module's audio settings. They start defined: no audio connection, no packet type, no
    // adjustable gain.
    std::uint8_t ScoEnabled = 0;
    std::int32_t PacketType = 0;
    CodecGain Input;
    CodecGain Output;

    // The page's settings-file lines.
    static const std::vector<SettingRow<ScoSetHandler>>& Rows();

private:
    // Whether the module's audio commands apply: reading, checking and writing.
    bool takesPart() const { return FamilyQZ300 && AudioCapable; }
};
