#include "SynchronousConnectionSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"

#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr int kHelpInvalidInput = 94;
constexpr std::int64_t kMaxBandwidth = 0xFFFFFFFF;
constexpr std::int64_t kMinLatency = 4;
constexpr std::int64_t kMaxLatency = 65535;
constexpr std::int64_t kTwoTo32 = std::int64_t{1} << 32;

using Choice = SynchronousConnectionSetHandler::Choice;

constexpr std::array<Choice, 14> kPacketTypes{{
    {0x0001, "HV1 (SCO)"},
    {0x0002, "HV2 (SCO)"},
    {0x0004, "HV3 (SCO)"},
    {0x0007, "ALL SCO"},
    {0x0008, "EV3 (eSCO)"},
    {0x0010, "EV4 (eSCO)"},
    {0x0020, "EV5 (eSCO)"},
    {0x0038, "ALL eSCO"},
    {0x0040, "2-EV3 (EDR eSCO)"},
    {0x0080, "3-EV3 (EDR eSCO)"},
    {0x0100, "2-EV5 (EDR eSCO)"},
    {0x0200, "3-EV5 (EDR eSCO)"},
    {0x03C0, "ALL EDR eSCO"},
    {0x03FF, "ALL packet types"},
}};
constexpr int kAllPacketTypesEntry = 13;

constexpr std::array<Choice, 4> kVoiceSettings{{
    {0, "CVSD"},
    {1, "u-law"},
    {2, "A-law"},
    {3, "Transparent data"},
}};
constexpr int kUnknownVoiceEntry = 3;
constexpr std::array<Choice, 4> kEfforts{{
    {0, "No retransmissions"},
    {1, "At least one retransmission, optimize for power consumption"},
    {2, "At least one retransmission, optimize for link quality"},
    {SynchronousConnectionSetHandler::DontCareEffort, "Don't care"},
}};
constexpr int kDontCareEffortEntry = 3;

// The texts of a list's entries, in its order, as the settings file's reader looks them up.
template <std::size_t N>
constexpr std::array<const char*, N> textsOf(const std::array<Choice, N>& choices)
{
    std::array<const char*, N> texts{};
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = choices[i].text;
    return texts;
}
constexpr auto kPacketTypeTexts = textsOf(kPacketTypes);
constexpr auto kVoiceTexts = textsOf(kVoiceSettings);
constexpr auto kEffortTexts = textsOf(kEfforts);

// The entry of a list that holds `value`, or -1.
int entryOf(std::span<const Choice> choices, std::int32_t value)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return static_cast<int>(i);
    return -1;
}

// A number from the settings file: saved as a signed 32-bit decimal, so -1 is 0xFFFFFFFF; none for text
// that is not a number. A number outside 32 bits is held as it is (and refused before a write).
std::optional<std::int64_t> fileNumber(const QString& text)
{
    QByteArray digits = text.toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.cend())
        return std::nullopt;
    if (value < 0 && value >= -(kTwoTo32 / 2))
        return value + kTwoTo32;
    return value;
}

bool fitsBandwidth(std::int64_t value)
{
    return value >= 0 && value <= kMaxBandwidth;
}
} // namespace

// A connection that is off holds the values of its packet type from the start.
SynchronousConnectionSetHandler::SynchronousConnectionSetHandler()
{
    ApplyConnectionRules();
}

void SynchronousConnectionSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FamilyQZ300 = capabilities.FamilyQZ300;
    SyncCapable = capabilities.SyncCapable;
}

std::span<const Choice> SynchronousConnectionSetHandler::PacketTypes()
{
    return kPacketTypes;
}

std::span<const Choice> SynchronousConnectionSetHandler::VoiceSettings()
{
    return kVoiceSettings;
}

std::span<const Choice> SynchronousConnectionSetHandler::RetransmissionEfforts()
{
    return kEfforts;
}

QString SynchronousConnectionSetHandler::NumberText(std::int64_t value)
{
    if (value >= 0 && value <= kMaxBandwidth)
        return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return QString::number(value);
}

bool SynchronousConnectionSetHandler::ScoPacketType() const
{
    return PacketType == 0x0001 || PacketType == 0x0002 || PacketType == 0x0004 || PacketType == 0x0007;
}

// An SCO packet type fixes bandwidths, latency and effort; a connection that is off with an eSCO type
// leaves them open; "don't care" leaves them open in every case.
void SynchronousConnectionSetHandler::ApplyConnectionRules()
{
    if (ScoPacketType()) {
        RetransmissionEffort = 0;
        TransmitBandwidth = ReceiveBandwidth = ScoBandwidth;
        MaxLatency = ScoLatency;
    } else if (!Enabled) {
        RetransmissionEffort = DontCareEffort;
        TransmitBandwidth = ReceiveBandwidth = DontCareBandwidth;
        MaxLatency = ScoLatency;
    }
    if (DontCare) {
        TransmitBandwidth = ReceiveBandwidth = DontCareBandwidth;
        MaxLatency = DontCareLatency;
        RetransmissionEffort = DontCareEffort;
    }
    if (entryOf(kVoiceSettings, VoiceSetting) != -1)
        VoiceSettingChosen = true;
    if (entryOf(kEfforts, RetransmissionEffort) != -1)
        RetransmissionEffortChosen = true;
    PacketTypeChosen = true;
}

void SynchronousConnectionSetHandler::SwitchConnection(std::uint8_t on)
{
    Enabled = on ? 1 : 0;
    if (Enabled && entryOf(kPacketTypes, PacketType) == -1)
        PacketType = AllPacketTypes;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

// Five steps: the connection record and the four gain values.
PageOutcome SynchronousConnectionSetHandler::ReadFromDevice()
{
    SyncConnectionSettings record;
    if (const CommResult result = comm->GetSyncConnection(record); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetSyncConnection, result);
    Enabled = record.enabled == 1 ? 1 : 0;
    TransmitBandwidth = record.transmitBandwidth;
    ReceiveBandwidth = record.receiveBandwidth;
    MaxLatency = record.maxLatency;
    VoiceSetting = record.voiceSetting;
    RetransmissionEffort = record.retransmissionEffort;
    PacketType = record.packetType;
    DontCare = TransmitBandwidth == DontCareBandwidth && ReceiveBandwidth == DontCareBandwidth ? 1 : 0;
    ApplyConnectionRules();
    ProgressStep();

    std::uint8_t failed = 0;
    if (const CommResult result = CodecGains::Read(*comm, Input, Output, failed, [this] { ProgressStep(); });
        result != CommResult::Ok)
        return ReportReadFailure(failed, result);
    return PageOutcome::Done;
}

// Three steps, each also when nothing is sent for it. A connection that is off goes out as sixteen zero
// bytes.
PageOutcome SynchronousConnectionSetHandler::WriteToDevice()
{
    if (!writes())
        return PageOutcome::Done;
    SyncConnectionSettings record;
    if (Enabled) {
        record.enabled = 1;
        record.transmitBandwidth = static_cast<std::uint32_t>(TransmitBandwidth);
        record.receiveBandwidth = static_cast<std::uint32_t>(ReceiveBandwidth);
        record.maxLatency = static_cast<std::uint16_t>(MaxLatency);
        record.voiceSetting = static_cast<std::uint16_t>(VoiceSetting);
        record.retransmissionEffort = static_cast<std::uint8_t>(RetransmissionEffort);
        record.packetType = static_cast<std::uint16_t>(PacketType);
    }
    if (const CommResult result = comm->SetSyncConnection(record); result != CommResult::Ok)
        return ReportWriteFailure(Opcode::SetSyncConnection, result);
    ProgressStep();

    for (const GainChannel channel : {GainChannel::Output, GainChannel::Input}) {
        bool sent = false;
        const CodecGain& gain = channel == GainChannel::Output ? Output : Input;
        if (const CommResult result = CodecGains::Write(*comm, channel, gain, sent); result != CommResult::Ok)
            return ReportWriteFailure(CodecGains::SetOpcode(channel), result);
        ProgressStep();
    }
    return PageOutcome::Done;
}

// Only what a write would send is checked: nothing on a module the page does not write; the connection's
// settings while it is on; the gains where the module has them adjustable.
void SynchronousConnectionSetHandler::CheckInput(InputCheck& check) const
{
    if (!writes())
        return;
    if (Enabled) {
        const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid maximum latency"));
        const struct
        {
            QString list;
            bool chosen;
            QString message;
        } lists[] = {
            {QStringLiteral("ComboBoxVoiceSetting"), VoiceSettingChosen,
             QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The field \"Voice setting\" must be selected"))},
            {QStringLiteral("ComboBoxRetEffort"), RetransmissionEffortChosen,
             QStringLiteral(
                 QT_TRANSLATE_NOOP("CoreText", "The field \"Retransmission effort\" must be selected"))},
            {QStringLiteral("ComboBoxPacketType"), PacketTypeChosen,
             QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The field \"Packet type\" must be selected"))},
        };
        for (const auto& [list, chosen, message] : lists)
            if (!chosen)
                check.Fail(list, title, message, kHelpInvalidInput);
        if (const Row& latency = *RowOf("Synchronous connection max latency");
            !latency.range->Holds(MaxLatency))
            check.Fail(QString::fromLatin1(latency.control), title,
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Maximum latency\" must be an integer between 4 - 65535")),
                       kHelpInvalidInput);
        if (!fitsBandwidth(TransmitBandwidth))
            check.Fail(QStringLiteral("EditTxB"),
                       QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid transmit bandwidth")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText",
                           "The field \"Transmit bandwidth\" must be an integer between 0 - 4294967295")),
                       kHelpInvalidInput);
        if (!fitsBandwidth(ReceiveBandwidth))
            check.Fail(
                QStringLiteral("EditRxB"),
                QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid receive bandwidth")),
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "CoreText", "The field \"Receive bandwidth\" must be an integer between 0 - 4294967295")),
                kHelpInvalidInput);
    }
    const std::pair<GainChannel, QString> bars[] = {
        {GainChannel::Output, QStringLiteral("TrackBarOutputGain")},
        {GainChannel::Input, QStringLiteral("TrackBarInputGain")}};
    for (const auto& [channel, bar] : bars)
        if (const std::optional<GainFault> fault =
                CodecGains::Check(channel, channel == GainChannel::Output ? Output : Input))
            check.Fail(bar, fault->title, fault->message, CodecGains::kHelpContext);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// Only a connection switched on saves its parameters and takes them from a file. The gains are taken as
// they stand (the check before a write refuses one above the module's maximum); the maxima written beside
// them describe the module the file came from and are not loaded.
const std::vector<SettingRow<SynchronousConnectionSetHandler>>& SynchronousConnectionSetHandler::Rows()
{
    using namespace FileValues;
    using Self = SynchronousConnectionSetHandler;
    static constexpr char kSection[] = "Synchronous connection settings";
    static constexpr char kEnabled[] = "Synchronous connection enabled";
    static constexpr auto on = [](const Self& m) { return m.Enabled == 1; };
    // The connection's settings are taken only from a file that enables it.
    static constexpr auto takenHere = [](const SettingsFile& file, std::string_view key) {
        if (LookupSetting(file, kEnabled) == QStringLiteral("Yes"))
            return true;
        NotTakenHere(file, key);
        return false;
    };
    // A number that is not one is taken as 0.
    const auto number = []<std::int64_t Self::*held>(const char* key, const char* control,
                                                     std::optional<ValueRange> range) {
        return Row{.section = kSection,
                   .key = key,
                   .text = [](const Self& m) { return NumberText(m.*held); },
                   .load =
                       [](Self& m, const SettingsFile& file, std::string_view line) {
                           if (!takenHere(file, line))
                               return;
                           if (const auto text = LookupSetting(file, line)) {
                               const std::optional<std::int64_t> value = fileNumber(*text);
                               m.*held = value.value_or(0);
                               if (!value)
                                   NoteTakenAs(file, line, NumberText(m.*held));
                           }
                       },
                   .saved = on,
                   .range = range,
                   .control = control};
    };
    // A gain that is not a number is taken as 0.
    const auto gain = []<CodecGain Self::*held>(const char* key, const char* control) {
        return Row{.section = kSection,
                   .key = key,
                   .text = [](const Self& m) { return QString::number((m.*held).Gain); },
                   .load =
                       [](Self& m, const SettingsFile& file, std::string_view line) {
                           if (const auto text = LookupSetting(file, line)) {
                               const std::optional<int> given = WholeNumberOf(*text);
                               (m.*held).Gain = given.value_or(0);
                               if (!given)
                                   NoteTakenAs(file, line, QString::number((m.*held).Gain));
                           }
                       },
                   .control = control};
    };
    static const std::vector<Row> rows{
        {.section = kSection,
         .key = kEnabled,
         .text = [](const Self& m) { return QString::fromLatin1(m.Enabled == 1 ? "Yes" : "No"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<std::uint8_t> enabled = YesOrNo(file, key))
                     m.Enabled = *enabled;
             },
         .control = "CheckBoxSyncConnection"},
        {.section = kSection,
         .key = "Synchronous connection don't care",
         .text = [](const Self& m) { return QString::fromLatin1(m.DontCare == 1 ? "Yes" : "No"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!takenHere(file, key))
                     return;
                 if (const std::optional<std::uint8_t> dontCare = YesOrNo(file, key))
                     m.DontCare = *dontCare;
             },
         .saved = on,
         .control = "CheckBoxDontCare"},
        number.template operator()<&Self::TransmitBandwidth>("Synchronous connection transmit bandwidth",
                                                             "EditTxB", std::nullopt),
        number.template operator()<&Self::ReceiveBandwidth>("Synchronous connection receive bandwidth",
                                                            "EditRxB", std::nullopt),
        number.template operator()<&Self::MaxLatency>("Synchronous connection max latency", "EditMaxLatency",
                                                      ValueRange{kMinLatency, kMaxLatency}),
        // An unknown voice setting is transparent data, an unknown effort "Don't care", an unknown packet
        // type every packet type: the last entry of each list.
        {.section = kSection,
         .key = "Synchronous connection voice setting",
         .text =
             [](const Self& m) {
                 const int entry = entryOf(kVoiceSettings, m.VoiceSetting);
                 return entry != -1 ? QString::fromLatin1(kVoiceTexts[static_cast<std::size_t>(entry)])
                                    : QString::number(m.VoiceSetting);
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!takenHere(file, key))
                     return;
                 if (const std::optional<int> entry = ChoiceOr(file, key, kVoiceTexts, kUnknownVoiceEntry))
                     m.VoiceSetting = kVoiceSettings[static_cast<std::size_t>(*entry)].value;
             },
         .saved =
             [](const Self& m) { return m.Enabled == 1 && entryOf(kVoiceSettings, m.VoiceSetting) != -1; },
         .control = "ComboBoxVoiceSetting"},
        {.section = kSection,
         .key = "Synchronous connection retransmission effort",
         .text =
             [](const Self& m) {
                 const int entry = entryOf(kEfforts, m.RetransmissionEffort);
                 return entry != -1 ? QString::fromLatin1(kEffortTexts[static_cast<std::size_t>(entry)])
                                    : QString::number(m.RetransmissionEffort);
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!takenHere(file, key))
                     return;
                 if (const std::optional<int> entry = ChoiceOr(file, key, kEffortTexts, kDontCareEffortEntry))
                     m.RetransmissionEffort = kEfforts[static_cast<std::size_t>(*entry)].value;
             },
         .saved =
             [](const Self& m) { return m.Enabled == 1 && entryOf(kEfforts, m.RetransmissionEffort) != -1; },
         .control = "ComboBoxRetEffort"},
        {.section = kSection,
         .key = "Synchronous connection packet type",
         .text =
             [](const Self& m) {
                 const int entry = entryOf(kPacketTypes, m.PacketType);
                 return entry != -1 ? QString::fromLatin1(kPacketTypes[static_cast<std::size_t>(entry)].text)
                                    : QStringLiteral("Unknown");
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!takenHere(file, key))
                     return;
                 if (const std::optional<int> entry =
                         ChoiceOr(file, key, kPacketTypeTexts, kAllPacketTypesEntry))
                     m.PacketType = kPacketTypes[static_cast<std::size_t>(*entry)].value;
             },
         .saved = on,
         .control = "ComboBoxPacketType"},
        gain.template operator()<&Self::Input>("Coded gain settings - Input gain", "TrackBarInputGain"),
        gain.template operator()<&Self::Output>("Coded gain settings - Output gain", "TrackBarOutputGain"),
        {.section = kSection,
         .key = "Coded gain settings - Max input gain",
         .text = [](const Self& m) { return QString::number(m.Input.Max); }},
        {.section = kSection,
         .key = "Coded gain settings - Max output gain",
         .text = [](const Self& m) { return QString::number(m.Output.Max); }},
    };
    return rows;
}

PageOutcome SynchronousConnectionSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome SynchronousConnectionSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ApplyConnectionRules();
    ShowHeldValues();
    return PageOutcome::Done;
}
