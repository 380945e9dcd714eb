#include "ScoSetHandler.h"

#include "FileValues.h"
#include "GreyCaption.h"
#include "Opcodes.h"
#include "ui_AudioPage.h"

#include <QWidget>

#include <array>
#include <optional>

namespace {

constexpr int kHelpPacketType = 112;

// The packet types in the order of the list, and as the settings file names them.
constexpr std::array<std::int32_t, 4> kPacketTypes{ScoSetHandler::HV1, ScoSetHandler::HV2, ScoSetHandler::HV3,
                                                   ScoSetHandler::DV};
constexpr std::array<const char*, 4> kPacketTypeTexts{"HV1", "HV2", "HV3", "DV"};

std::optional<std::size_t> packetTypeEntry(std::int32_t packetType)
{
    for (std::size_t i = 0; i < kPacketTypes.size(); ++i)
        if (kPacketTypes[i] == packetType)
            return i;
    return std::nullopt;
}

// What the command sends: no packet type, or one of the four.
bool sendable(std::int32_t packetType)
{
    return packetType == 0 || packetTypeEntry(packetType).has_value();
}
} // namespace

ScoSetHandler::ScoSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    CodecGains::SetUpBar(ui->trackInputGain);
    CodecGains::SetUpBar(ui->trackOutputGain);
    RouteControlEvents(Page(), Page());
    // Every change shows the page again: the bars, labels and lists follow the check box and each other.
    SetViewFollowsChanges(true);
    UpdateView();
    Modified = 0;
}

ScoSetHandler::~ScoSetHandler() = default;

void ScoSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FamilyQZ300 = capabilities.FamilyQZ300;
    AudioCapable = capabilities.AudioCapable;
}

GainControls ScoSetHandler::inputControls() const
{
    return {ui->trackInputGain, ui->labelInputGainMax, ui->labelInputGainMin, ui->labelInputGainValue};
}

GainControls ScoSetHandler::outputControls() const
{
    return {ui->trackOutputGain, ui->labelOutputGainMax, ui->labelOutputGainMin, ui->labelOutputGainValue};
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

// The progress bar does not move while this page reads.
int ScoSetHandler::ReadFromDevice()
{
    if (!takesPart())
        return 1;
    std::uint8_t enabled = 0;
    std::uint16_t packetType = 0;
    if (const int result = comm->GetScoSettings(enabled, packetType); result != COMM_OK)
        return ReportReadFailure(Opcode::GetScoSettings, result);
    ScoEnabled = enabled != 0 ? 1 : 0;
    PacketType = packetType;

    std::uint8_t failed = 0;
    if (const int result = CodecGains::Read(*comm, Input, Output, failed); result != COMM_OK)
        return ReportReadFailure(failed, result);
    return 1;
}

// Three steps: the SCO settings, the output gain (also when it is not sent) and the input gain only when
// it is sent.
int ScoSetHandler::WriteToDevice()
{
    if (!takesPart())
        return 1;
    const auto packetType = static_cast<std::uint16_t>(sendable(PacketType) ? PacketType : 0xFFFF);
    const int result = ScoEnabled ? comm->SetScoSettings(1, packetType) : comm->SetScoSettings(0, 0);
    if (result != COMM_OK)
        return ReportWriteFailure(Opcode::SetScoSettings, result);
    ProgressStep();

    bool sent = false;
    if (const int r = CodecGains::Write(*comm, GainChannel::Output, Output, sent); r != COMM_OK)
        return ReportWriteFailure(CodecGains::SetOpcode(GainChannel::Output), r);
    ProgressStep();
    if (const int r = CodecGains::Write(*comm, GainChannel::Input, Input, sent); r != COMM_OK)
        return ReportWriteFailure(CodecGains::SetOpcode(GainChannel::Input), r);
    if (sent)
        ProgressStep();
    return 1;
}

// What the write would refuse is found here: a packet type the command does not know (from the module),
// and a gain outside 0 and the maximum the module reported (from a settings file), in the order they
// are written.
void ScoSetHandler::CheckInput(InputCheck& check) const
{
    if (!takesPart())
        return;
    if (ScoEnabled && !sendable(PacketType))
        check.Fail(ui->comboSCOPacketType, QStringLiteral("Invalid SCO packet type"),
                   QStringLiteral("The field \"SCO packet type\" must be HV1, HV2, HV3 or DV when "
                                  "audio (SCO) connection is enabled"),
                   kHelpPacketType);
    const std::pair<GainChannel, QWidget*> bars[] = {{GainChannel::Output, ui->trackOutputGain},
                                                     {GainChannel::Input, ui->trackInputGain}};
    for (const auto& [channel, bar] : bars)
        if (const std::optional<GainFault> fault =
                CodecGains::Check(channel, channel == GainChannel::Output ? Output : Input))
            check.Fail(bar, fault->title, fault->message, CodecGains::kHelpContext);
}

// ---------------------------------------------------------------------------------------------------------
// The page

// A track bar's position and a check box's state set here raise their change events, which change no
// held value (the page's own showing); the list's selection raises none.
void ScoSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    ui->checkEnableSCO->setChecked(ScoEnabled != 0);

    const bool on = ScoEnabled != 0;
    CodecGains::SetEnabled(outputControls(), on && Output.Adjustable());
    CodecGains::SetEnabled(inputControls(), on && Input.Adjustable());
    ui->labelSCOPacketType->setEnabled(on);
    ui->comboSCOPacketType->setEnabled(on);
    SetCaptionGrey(ui->groupCodecGains, !on);

    if (const std::optional<std::size_t> entry = packetTypeEntry(PacketType))
        ui->comboSCOPacketType->setCurrentIndex(static_cast<int>(*entry));

    CodecGains::Show(inputControls(), GainChannel::Input, Input);
    CodecGains::Show(outputControls(), GainChannel::Output, Output);
}

void ScoSetHandler::ControlChanged(QObject* sender)
{
    Modified = 1;
    if (ShowingValues())
        return;
    if (sender == ui->checkEnableSCO) {
        ScoEnabled = ui->checkEnableSCO->isChecked() ? 1 : 0;
        if (ScoEnabled && PacketType == 0)
            PacketType = HV1;
    } else if (sender == ui->trackInputGain) {
        Input.Gain = ui->trackInputGain->value();
    } else if (sender == ui->trackOutputGain) {
        Output.Gain = ui->trackOutputGain->value();
    } else if (sender == ui->comboSCOPacketType) {
        const int entry = ui->comboSCOPacketType->currentIndex();
        if (entry >= 0 && entry < static_cast<int>(kPacketTypes.size()))
            PacketType = kPacketTypes[static_cast<std::size_t>(entry)];
    }
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// With the connection off only that is written; the gains only where the module has them adjustable.
int ScoSetHandler::SaveToFile(SettingsWriter& file)
{
    if (!FamilyQZ300)
        return 1;
    file.Section("Audio settings");
    if (ScoEnabled) {
        file.Line("SCO Connection enabled", QStringLiteral("Yes"));
        if (const std::optional<std::size_t> entry = packetTypeEntry(PacketType))
            file.Line("SCO Packet type", QString::fromLatin1(kPacketTypeTexts[*entry]));
        if (Input.Max > 0)
            file.Line("Codec input gain", QString::asprintf("%d", Input.Gain));
        if (Output.Max > 0)
            file.Line("Codec output gain", QString::asprintf("%d", Output.Gain));
    } else {
        file.Line("SCO Connection enabled", QStringLiteral("No"));
    }
    file.EndSection();
    return 1;
}

// Without the "SCO Connection enabled" line nothing else is read. The gains are taken as they stand (the
// check before a write refuses one above the module's maximum); the maxima are never loaded.
int ScoSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    if (!FamilyQZ300)
        return 1;
    if (const std::optional<std::uint8_t> enabled = YesOrNo(file, "SCO Connection enabled")) {
        ScoEnabled = *enabled;
        if (const std::optional<int> entry = Choice(file, "SCO Packet type", kPacketTypeTexts))
            PacketType = kPacketTypes[static_cast<std::size_t>(*entry)];
        auto gain = [&file](std::string_view key, std::int32_t& held) {
            if (const std::optional<int> value = Number(file, key))
                held = *value;
        };
        gain("Codec input gain", Input.Gain);
        gain("Codec output gain", Output.Gain);
    }
    UpdateView();
    return 1;
}
