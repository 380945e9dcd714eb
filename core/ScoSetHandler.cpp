#include "ScoSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <array>
#include <optional>
#include <utility>

namespace {

constexpr int kHelpPacketType = 112;

// The packet types as the settings file names them.
constexpr std::array<const char*, 4> kPacketTypeTexts{"HV1", "HV2", "HV3", "DV"};

std::optional<std::size_t> packetTypeEntry(std::int32_t packetType)
{
    for (std::size_t i = 0; i < ScoSetHandler::PacketTypes.size(); ++i)
        if (ScoSetHandler::PacketTypes[i] == packetType)
            return i;
    return std::nullopt;
}

// What the command sends: no packet type, or one of the four.
bool sendable(std::int32_t packetType)
{
    return packetType == 0 || packetTypeEntry(packetType).has_value();
}
} // namespace

void ScoSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FamilyQZ300 = capabilities.FamilyQZ300;
    AudioCapable = capabilities.AudioCapable;
}

void ScoSetHandler::SetScoEnabled(bool enabled)
{
    ScoEnabled = enabled ? 1 : 0;
    if (ScoEnabled && PacketType == 0)
        PacketType = HV1;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

// The progress bar does not move while this page reads.
PageOutcome ScoSetHandler::ReadFromDevice()
{
    if (!takesPart())
        return PageOutcome::Done;
    std::uint8_t enabled = 0;
    std::uint16_t packetType = 0;
    if (const CommResult result = comm->GetScoSettings(enabled, packetType); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetScoSettings, result);
    ScoEnabled = enabled != 0 ? 1 : 0;
    PacketType = packetType;

    std::uint8_t failed = 0;
    if (const CommResult result = CodecGains::Read(*comm, Input, Output, failed); result != CommResult::Ok)
        return ReportReadFailure(failed, result);
    return PageOutcome::Done;
}

// Three steps: the SCO settings, the output gain (also when it is not sent) and the input gain only when
// it is sent.
PageOutcome ScoSetHandler::WriteToDevice()
{
    if (!takesPart())
        return PageOutcome::Done;
    const auto packetType = static_cast<std::uint16_t>(sendable(PacketType) ? PacketType : 0xFFFF);
    const CommResult result = ScoEnabled ? comm->SetScoSettings(1, packetType) : comm->SetScoSettings(0, 0);
    if (result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetScoSettings, result);
    ProgressStep();

    bool sent = false;
    if (const CommResult r = CodecGains::Write(*comm, GainChannel::Output, Output, sent); r != CommResult::Ok)
        return ReportWriteFailure(CodecGains::SetOpcode(GainChannel::Output), r);
    ProgressStep();
    if (const CommResult r = CodecGains::Write(*comm, GainChannel::Input, Input, sent); r != CommResult::Ok)
        return ReportWriteFailure(CodecGains::SetOpcode(GainChannel::Input), r);
    if (sent)
        ProgressStep();
    return PageOutcome::Done;
}

// What the write would refuse is found here: a packet type the command does not know (from the module),
// and a gain outside 0 and the maximum the module reported (from a settings file), in the order they
// are written.
void ScoSetHandler::CheckInput(InputCheck& check) const
{
    if (!takesPart())
        return;
    if (ScoEnabled && !sendable(PacketType))
        check.Fail(QStringLiteral("comboSCOPacketType"), QStringLiteral("Invalid SCO packet type"),
                   QStringLiteral("The field \"SCO packet type\" must be HV1, HV2, HV3 or DV when "
                                  "audio (SCO) connection is enabled"),
                   kHelpPacketType);
    const std::pair<GainChannel, QString> bars[] = {{GainChannel::Output, QStringLiteral("trackOutputGain")},
                                                    {GainChannel::Input, QStringLiteral("trackInputGain")}};
    for (const auto& [channel, bar] : bars)
        if (const std::optional<GainFault> fault =
                CodecGains::Check(channel, channel == GainChannel::Output ? Output : Input))
            check.Fail(bar, fault->title, fault->message, CodecGains::kHelpContext);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// With the connection off only that is written; the gains only where the module has them adjustable.
PageOutcome ScoSetHandler::SaveToFile(SettingsWriter& file)
{
    if (!FamilyQZ300)
        return PageOutcome::Done;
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
    return PageOutcome::Done;
}

// Without the "SCO Connection enabled" line nothing else is read. The gains are taken as they stand (the
// check before a write refuses one above the module's maximum); the maxima are never loaded.
PageOutcome ScoSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    if (!FamilyQZ300)
        return PageOutcome::Done;
    if (const std::optional<std::uint8_t> enabled = YesOrNo(file, "SCO Connection enabled")) {
        ScoEnabled = *enabled;
        if (const std::optional<int> entry = Choice(file, "SCO Packet type", kPacketTypeTexts))
            PacketType = PacketTypes[static_cast<std::size_t>(*entry)];
        auto gain = [&file](std::string_view key, std::int32_t& held) {
            if (const std::optional<int> value = Number(file, key))
                held = *value;
        };
        gain("Codec input gain", Input.Gain);
        gain("Codec output gain", Output.Gain);
    }
    ShowHeldValues();
    return PageOutcome::Done;
}
