#pragma once
// The "Audio settings" page of generation 3: whether the module sets up an audio (SCO) connection, with
// which SCO packet type, and the input and output gain of its audio codec. It applies to modules of the
// QZ300 family with software 3.02 up to below 4.0; generation 4 has the synchronous connection page.
//
// Reading and writing take part only on such modules; the settings-file section is written and read on
// every module of the QZ300 family. The gains' maxima come from the module only, never from a file.

#include "CodecGainControls.h"
#include "PageView.h"

#include <cstdint>

class QWidget;

namespace Ui {
class AudioPage;
}

class ScoSetHandler final : public PageHandler<Ui::AudioPage>
{
public:
    explicit ScoSetHandler(QWidget* parent = nullptr);
    ~ScoSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;

    // The packet types as the module codes them (0: none chosen).
    static constexpr std::int32_t HV1 = 0x20, HV2 = 0x40, HV3 = 0x80, DV = 0x100;

    // Capabilities the main window copies from the General page before each full read.
    std::uint8_t FamilyQZ300 = 0;
    std::uint8_t AudioCapable = 0;

    // The module's audio settings. They start defined: no audio connection, no packet type, no
    // adjustable gain.
    std::uint8_t ScoEnabled = 0;
    std::int32_t PacketType = 0;
    CodecGain Input;
    CodecGain Output;

private:
    // Whether the module's audio commands apply: reading, checking and writing.
    bool takesPart() const { return FamilyQZ300 && AudioCapable; }
    GainControls inputControls() const;
    GainControls outputControls() const;
};
