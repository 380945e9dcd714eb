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
        check.Fail(QStringLiteral("comboSCOPacketType"),
                   QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid SCO packet type")),
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"SCO packet type\" must be HV1, HV2, HV3 or DV when "
                                   "audio (SCO) connection is enabled")),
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
// Without the "SCO Connection enabled" line nothing else is read. The gains are taken as they stand (the
// check before a write refuses one above the module's maximum); the maxima are never loaded.
const std::vector<SettingRow<ScoSetHandler>>& ScoSetHandler::Rows()
{
    using namespace FileValues;
    using Self = ScoSetHandler;
    static constexpr char kSection[] = "Audio settings";
    static constexpr char kEnabled[] = "SCO Connection enabled";
    static constexpr auto withConnectionLine = [](const SettingsFile& file) {
        return LookupSetting(file, kEnabled);
    };
    static const std::vector<SettingRow<Self>> rows{
        {.section = kSection,
         .key = kEnabled,
         .text = [](const Self& m) { return QString::fromLatin1(m.ScoEnabled ? "Yes" : "No"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<std::uint8_t> enabled = YesOrNo(file, key))
                     m.ScoEnabled = *enabled;
             },
         .control = "checkEnableSCO"},
        {.section = kSection,
         .key = "SCO Packet type",
         .text =
             [](const Self& m) {
                 const std::optional<std::size_t> entry = packetTypeEntry(m.PacketType);
                 return entry ? QString::fromLatin1(kPacketTypeTexts[*entry]) : QString::number(m.PacketType);
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!withConnectionLine(file))
                     return;
                 if (const std::optional<int> entry = Choice(file, key, kPacketTypeTexts))
                     m.PacketType = PacketTypes[static_cast<std::size_t>(*entry)];
             },
         .saved = [](const Self& m) { return m.ScoEnabled && packetTypeEntry(m.PacketType); },
         .control = "comboSCOPacketType"},
        {.section = kSection,
         .key = "Codec input gain",
         .text = [](const Self& m) { return QString::asprintf("%d", m.Input.Gain); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!withConnectionLine(file))
                     return;
                 if (const std::optional<int> value = Number(file, key))
                     m.Input.Gain = *value;
             },
         .saved = [](const Self& m) { return m.ScoEnabled && m.Input.Max > 0; },
         .control = "trackInputGain"},
        {.section = kSection,
         .key = "Codec output gain",
         .text = [](const Self& m) { return QString::asprintf("%d", m.Output.Gain); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!withConnectionLine(file))
                     return;
                 if (const std::optional<int> value = Number(file, key))
                     m.Output.Gain = *value;
             },
         .saved = [](const Self& m) { return m.ScoEnabled && m.Output.Max > 0; },
         .control = "trackOutputGain"},
    };
    return rows;
}

// Only a module of the QZ300 family has the section.
PageOutcome ScoSetHandler::SaveToFile(SettingsWriter& file)
{
    return FamilyQZ300 ? SaveRows(file) : PageOutcome::Done;
}

PageOutcome ScoSetHandler::LoadFromFile(const SettingsFile& file)
{
    if (!FamilyQZ300)
        return PageOutcome::Done;
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}
