#include "SynchronousConnectionSetHandler.h"

#include "FileValues.h"
#include "GreyCaption.h"
#include "Opcodes.h"
#include "ui_SyncPage.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

constexpr int kHelpInvalidInput = 94;
constexpr std::int64_t kMaxBandwidth = 0xFFFFFFFF;
constexpr std::int64_t kMinLatency = 4;
constexpr std::int64_t kMaxLatency = 65535;
constexpr qsizetype kMaxLatencyDigits = 5;
constexpr std::int64_t kTwoTo32 = std::int64_t{1} << 32;
const QString kDontCareText = QStringLiteral("Don't care");

struct PacketTypeEntry
{
    std::int32_t value;
    const char* text; // the list's entry and the settings file's value
};
constexpr std::array<PacketTypeEntry, 14> kPacketTypes{{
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
constexpr std::array<const char*, kPacketTypes.size()> kPacketTypeTexts = [] {
    std::array<const char*, kPacketTypes.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = kPacketTypes[i].text;
    return texts;
}();

constexpr std::array<const char*, 4> kVoiceSettings{"CVSD", "u-law", "A-law", "Transparent data"};
constexpr int kUnknownVoiceEntry = 3;
// The efforts in the order of their list.
constexpr std::array<std::int32_t, 4> kEfforts{0, 1, 2, SynchronousConnectionSetHandler::DontCareEffort};
constexpr std::array<const char*, 4> kEffortTexts{
    "No retransmissions", "At least one retransmission, optimize for power consumption",
    "At least one retransmission, optimize for link quality", "Don't care"};
constexpr int kDontCareEffortEntry = 3;

int packetTypeEntry(std::int32_t value)
{
    for (std::size_t i = 0; i < kPacketTypes.size(); ++i)
        if (kPacketTypes[i].value == value)
            return static_cast<int>(i);
    return -1;
}

int effortEntry(std::int32_t effort)
{
    for (std::size_t i = 0; i < kEfforts.size(); ++i)
        if (kEfforts[i] == effort)
            return static_cast<int>(i);
    return -1;
}

// A 32-bit value as the page shows and saves it: signed, so the don't-care value 0xFFFFFFFF reads -1. A
// value beyond 32 bits (typed, or from a file) is shown and saved as it is.
QString numberText(std::int64_t value)
{
    if (value >= 0 && value <= kMaxBandwidth)
        return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return QString::number(value);
}

// What an edit holds: an unsigned decimal, or nothing when the text holds no number.
std::optional<std::int64_t> typedNumber(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.cend() ||
        value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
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

SynchronousConnectionSetHandler::SynchronousConnectionSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    CodecGains::SetUpBar(ui->TrackBarInputGain);
    CodecGains::SetUpBar(ui->TrackBarOutputGain);
    RouteControlEvents(Page(), Page());
    for (QLineEdit* edit : {ui->EditTxB, ui->EditRxB, ui->EditMaxLatency})
        InstallKeyFilter(edit,
                         [this](QChar typed, const QLineEdit& sender) { return FilterKey(sender, typed); });
    // A connection that is off holds the values of its packet type from the start.
    applyConnectionRules();
    UpdateView();
    Modified = 0;
}

SynchronousConnectionSetHandler::~SynchronousConnectionSetHandler() = default;

void SynchronousConnectionSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FamilyQZ300 = capabilities.FamilyQZ300;
    SyncCapable = capabilities.SyncCapable;
}

// Digits and backspace only, in the three edits. The latency takes five digits by typing; its edit has
// no length limit of its own, because it shows "Don't care" while the settings are left open.
KeyVerdict SynchronousConnectionSetHandler::FilterKey(const QLineEdit& sender, QChar key) const
{
    if (!IsDigitKey(key) && !IsBackspaceKey(key))
        return KeyVerdict::Refuse;
    const qsizetype kept = sender.text().size() - sender.selectedText().size();
    if (&sender == ui->EditMaxLatency && IsDigitKey(key) && kept >= kMaxLatencyDigits)
        return KeyVerdict::Refuse;
    return KeyVerdict::Accept;
}

GainControls SynchronousConnectionSetHandler::inputControls() const
{
    return {ui->TrackBarInputGain, ui->labelSyncInputGainMax, ui->labelSyncInputGainMin,
            ui->labelSyncInputGainValue};
}

GainControls SynchronousConnectionSetHandler::outputControls() const
{
    return {ui->TrackBarOutputGain, ui->labelSyncOutputGainMax, ui->labelSyncOutputGainMin,
            ui->labelSyncOutputGainValue};
}

// The four SCO types; every other value counts as eSCO.
bool SynchronousConnectionSetHandler::scoPacketType() const
{
    return PacketType == 0x0001 || PacketType == 0x0002 || PacketType == 0x0004 || PacketType == 0x0007;
}

// An SCO packet type fixes bandwidths, latency and effort; a connection that is off with an eSCO type
// leaves them open; "don't care" leaves them open in every case.
void SynchronousConnectionSetHandler::applyConnectionRules()
{
    if (scoPacketType()) {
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
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

// Five steps: the connection record and the four gain values.
int SynchronousConnectionSetHandler::ReadFromDevice()
{
    SyncConnectionSettings record;
    if (const int result = comm->GetSyncConnection(record); result != COMM_OK)
        return ReportReadFailure(Opcode::GetSyncConnection, result);
    Enabled = record.enabled == 1 ? 1 : 0;
    TransmitBandwidth = record.transmitBandwidth;
    ReceiveBandwidth = record.receiveBandwidth;
    MaxLatency = record.maxLatency;
    VoiceSetting = record.voiceSetting;
    RetransmissionEffort = record.retransmissionEffort;
    PacketType = record.packetType;
    DontCare = TransmitBandwidth == DontCareBandwidth && ReceiveBandwidth == DontCareBandwidth ? 1 : 0;
    applyConnectionRules();
    ProgressStep();

    std::uint8_t failed = 0;
    if (const int result = CodecGains::Read(*comm, Input, Output, failed, [this] { ProgressStep(); });
        result != COMM_OK)
        return ReportReadFailure(failed, result);
    return 1;
}

// Three steps, each also when nothing is sent for it. A connection that is off goes out as sixteen zero
// bytes.
int SynchronousConnectionSetHandler::WriteToDevice()
{
    if (!writes())
        return 1;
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
    if (const int result = comm->SetSyncConnection(record); result != COMM_OK)
        return ReportWriteFailure(Opcode::SetSyncConnection, result);
    ProgressStep();

    for (const GainChannel channel : {GainChannel::Output, GainChannel::Input}) {
        bool sent = false;
        const CodecGain& gain = channel == GainChannel::Output ? Output : Input;
        if (const int result = CodecGains::Write(*comm, channel, gain, sent); result != COMM_OK)
            return ReportWriteFailure(CodecGains::SetOpcode(channel), result);
        ProgressStep();
    }
    return 1;
}

// Only what a write would send is checked: nothing on a module the page does not write; the connection's
// settings while it is on; the gains where the module has them adjustable.
void SynchronousConnectionSetHandler::CheckInput(InputCheck& check) const
{
    if (!writes())
        return;
    if (Enabled) {
        const QString title = QStringLiteral("Invalid maximum latency");
        const std::pair<QComboBox*, QString> lists[] = {
            {ui->ComboBoxVoiceSetting, QStringLiteral("The field \"Voice setting\" must be selected")},
            {ui->ComboBoxRetEffort, QStringLiteral("The field \"Retransmission effort\" must be selected")},
            {ui->ComboBoxPacketType, QStringLiteral("The field \"Packet type\" must be selected")},
        };
        for (const auto& [list, message] : lists)
            if (ChosenEntry(list) == -1)
                check.Fail(list, title, message, kHelpInvalidInput);
        if (MaxLatency < kMinLatency || MaxLatency > kMaxLatency)
            check.Fail(ui->EditMaxLatency, title,
                       QStringLiteral("The field \"Maximum latency\" must be an integer between 4 - 65535"),
                       kHelpInvalidInput);
        if (!fitsBandwidth(TransmitBandwidth))
            check.Fail(
                ui->EditTxB, QStringLiteral("Invalid transmit bandwidth"),
                QStringLiteral("The field \"Transmit bandwidth\" must be an integer between 0 - 4294967295"),
                kHelpInvalidInput);
        if (!fitsBandwidth(ReceiveBandwidth))
            check.Fail(
                ui->EditRxB, QStringLiteral("Invalid receive bandwidth"),
                QStringLiteral("The field \"Receive bandwidth\" must be an integer between 0 - 4294967295"),
                kHelpInvalidInput);
    }
    const std::pair<GainChannel, QWidget*> bars[] = {{GainChannel::Output, ui->TrackBarOutputGain},
                                                     {GainChannel::Input, ui->TrackBarInputGain}};
    for (const auto& [channel, bar] : bars)
        if (const std::optional<GainFault> fault =
                CodecGains::Check(channel, channel == GainChannel::Output ? Output : Input))
            check.Fail(bar, fault->title, fault->message, CodecGains::kHelpContext);
}

// ---------------------------------------------------------------------------------------------------------
// The page

// Setting texts, states and bar positions here raises their change events, which change no held value
// (the page's own showing); the lists' selections raise none.
void SynchronousConnectionSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    if (VoiceSetting >= 0 && VoiceSetting < static_cast<int>(kVoiceSettings.size()))
        ui->ComboBoxVoiceSetting->setCurrentIndex(VoiceSetting);
    const int packetEntry = packetTypeEntry(PacketType);
    ui->ComboBoxPacketType->setCurrentIndex(packetEntry != -1 ? packetEntry : kAllPacketTypesEntry);

    CodecGains::Show(inputControls(), GainChannel::Input, Input);
    CodecGains::Show(outputControls(), GainChannel::Output, Output);
    showConnection();

    if (const int entry = effortEntry(RetransmissionEffort); entry != -1)
        ui->ComboBoxRetEffort->setCurrentIndex(entry);
}

void SynchronousConnectionSetHandler::showConnection()
{
    const bool on = Enabled != 0;
    const bool sco = scoPacketType();
    ui->CheckBoxSyncConnection->setChecked(on);
    ui->CheckBoxDontCare->setChecked(DontCare != 0);

    // The bandwidths, latency and effort can be chosen only on a connection with an eSCO packet type
    // whose settings are not left open.
    const bool parametersOpen = on && !sco && !DontCare;
    for (QWidget* control :
         {static_cast<QWidget*>(ui->LabelTxB), static_cast<QWidget*>(ui->EditTxB),
          static_cast<QWidget*>(ui->LabelRxB), static_cast<QWidget*>(ui->EditRxB),
          static_cast<QWidget*>(ui->LabelMaxLatency), static_cast<QWidget*>(ui->EditMaxLatency),
          static_cast<QWidget*>(ui->LabelRetEffort), static_cast<QWidget*>(ui->ComboBoxRetEffort)})
        control->setEnabled(parametersOpen);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->CheckBoxDontCare), static_cast<QWidget*>(ui->LabelVoiceSetting),
          static_cast<QWidget*>(ui->ComboBoxVoiceSetting), static_cast<QWidget*>(ui->LabelPktType),
          static_cast<QWidget*>(ui->ComboBoxPacketType)})
        control->setEnabled(on);
    SetCaptionGrey(ui->groupSyncCodecGains, !on);
    CodecGains::SetEnabled(inputControls(), on && Input.Adjustable());
    CodecGains::SetEnabled(outputControls(), on && Output.Adjustable());

    if (DontCare) {
        for (QLineEdit* edit : {ui->EditTxB, ui->EditRxB, ui->EditMaxLatency})
            edit->setText(kDontCareText);
    } else {
        ui->EditTxB->setText(numberText(TransmitBandwidth));
        ui->EditRxB->setText(numberText(ReceiveBandwidth));
        ui->EditMaxLatency->setText(numberText(MaxLatency));
    }
}

void SynchronousConnectionSetHandler::ControlChanged(QObject* sender)
{
    Modified = 1;
    if (ShowingValues())
        return;
    auto takeNumber = [](const QLineEdit* edit, std::int64_t& held) {
        if (const std::optional<std::int64_t> value = typedNumber(edit->text()))
            held = *value;
    };
    if (sender == ui->EditTxB) {
        takeNumber(ui->EditTxB, TransmitBandwidth);
        return;
    }
    if (sender == ui->EditRxB) {
        takeNumber(ui->EditRxB, ReceiveBandwidth);
        return;
    }
    if (sender == ui->EditMaxLatency) {
        takeNumber(ui->EditMaxLatency, MaxLatency);
        return;
    }

    if (sender == ui->CheckBoxSyncConnection) {
        Enabled = ui->CheckBoxSyncConnection->isChecked() ? 1 : 0;
        // The list shows "ALL packet types" for a value it has no entry for: switched on, that is taken.
        if (Enabled && packetTypeEntry(PacketType) == -1)
            PacketType = AllPacketTypes;
    } else if (sender == ui->CheckBoxDontCare) {
        DontCare = ui->CheckBoxDontCare->isChecked() ? 1 : 0;
    } else if (sender == ui->ComboBoxPacketType) {
        const int entry = ChosenEntry(ui->ComboBoxPacketType);
        if (entry >= 0 && entry < static_cast<int>(kPacketTypes.size()))
            PacketType = kPacketTypes[static_cast<std::size_t>(entry)].value;
    } else if (sender == ui->ComboBoxRetEffort) {
        const int entry = ChosenEntry(ui->ComboBoxRetEffort);
        if (entry >= 0 && entry < static_cast<int>(kEfforts.size()))
            RetransmissionEffort = kEfforts[static_cast<std::size_t>(entry)];
    } else if (sender == ui->ComboBoxVoiceSetting) {
        const int entry = ChosenEntry(ui->ComboBoxVoiceSetting);
        // Typed text that names no entry changes nothing, and stays in the box while it is typed.
        if (entry < 0 || entry >= static_cast<int>(kVoiceSettings.size()))
            return;
        VoiceSetting = entry;
    } else if (sender == ui->TrackBarInputGain) {
        Input.Gain = ui->TrackBarInputGain->value();
    } else if (sender == ui->TrackBarOutputGain) {
        Output.Gain = ui->TrackBarOutputGain->value();
    } else {
        return;
    }
    applyConnectionRules();
    UpdateView();
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

int SynchronousConnectionSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Synchronous connection settings");
    if (Enabled == 1) {
        file.Line("Synchronous connection enabled", QStringLiteral("Yes"));
        file.Line("Synchronous connection don't care",
                  DontCare == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
        file.Line("Synchronous connection transmit bandwidth", numberText(TransmitBandwidth));
        file.Line("Synchronous connection receive bandwidth", numberText(ReceiveBandwidth));
        file.Line("Synchronous connection max latency", numberText(MaxLatency));
        if (VoiceSetting >= 0 && VoiceSetting < static_cast<int>(kVoiceSettings.size()))
            file.Line("Synchronous connection voice setting",
                      QString::fromLatin1(kVoiceSettings[static_cast<std::size_t>(VoiceSetting)]));
        if (const int entry = effortEntry(RetransmissionEffort); entry != -1)
            file.Line("Synchronous connection retransmission effort",
                      QString::fromLatin1(kEffortTexts[static_cast<std::size_t>(entry)]));
        const int packetEntry = packetTypeEntry(PacketType);
        file.Line("Synchronous connection packet type",
                  packetEntry != -1
                      ? QString::fromLatin1(kPacketTypes[static_cast<std::size_t>(packetEntry)].text)
                      : QStringLiteral("Unknown"));
    } else {
        file.Line("Synchronous connection enabled", QStringLiteral("No"));
    }
    file.Line("Coded gain settings - Input gain", Input.Gain);
    file.Line("Coded gain settings - Output gain", Output.Gain);
    file.Line("Coded gain settings - Max input gain", Input.Max);
    file.Line("Coded gain settings - Max output gain", Output.Max);
    file.EndSection();
    return 1;
}

// Only a connection switched on takes its parameters from the file. The gains are taken as they stand
// (the check before a write refuses one above the module's maximum); the maxima written beside them
// describe the module the file came from and are not loaded.
int SynchronousConnectionSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    // A number that is not one is taken as 0.
    const auto number = [&file](std::string_view key, std::int64_t& held) {
        if (const auto text = LookupSetting(file, key)) {
            const std::optional<std::int64_t> value = fileNumber(*text);
            held = value.value_or(0);
            if (!value)
                NoteTakenAs(file, key, numberText(held));
        }
    };
    static constexpr const char* kEnabledOnlyKeys[] = {
        "Synchronous connection don't care",        "Synchronous connection transmit bandwidth",
        "Synchronous connection receive bandwidth", "Synchronous connection max latency",
        "Synchronous connection voice setting",     "Synchronous connection retransmission effort",
        "Synchronous connection packet type",
    };
    const std::optional<std::uint8_t> enabled = YesOrNo(file, "Synchronous connection enabled");
    if (enabled) {
        Enabled = *enabled;
        if (Enabled) {
            if (const std::optional<std::uint8_t> dontCare = YesOrNo(file, kEnabledOnlyKeys[0]))
                DontCare = *dontCare;
            number(kEnabledOnlyKeys[1], TransmitBandwidth);
            number(kEnabledOnlyKeys[2], ReceiveBandwidth);
            number(kEnabledOnlyKeys[3], MaxLatency);
            // An unknown voice setting is transparent data, an unknown effort "Don't care", an unknown
            // packet type every packet type: the last entry of each list.
            if (const std::optional<int> entry =
                    ChoiceOr(file, kEnabledOnlyKeys[4], kVoiceSettings, kUnknownVoiceEntry))
                VoiceSetting = *entry;
            if (const std::optional<int> entry =
                    ChoiceOr(file, kEnabledOnlyKeys[5], kEffortTexts, kDontCareEffortEntry))
                RetransmissionEffort = kEfforts[static_cast<std::size_t>(*entry)];
            if (const std::optional<int> entry =
                    ChoiceOr(file, kEnabledOnlyKeys[6], kPacketTypeTexts, kAllPacketTypesEntry))
                PacketType = kPacketTypes[static_cast<std::size_t>(*entry)].value;
        }
    }
    // The connection's settings are taken only from a file that enables it.
    if (!enabled || !*enabled)
        for (const char* key : kEnabledOnlyKeys)
            NotTakenHere(file, key);
    // A gain that is not a number is taken as 0.
    const auto gain = [&file](std::string_view key, std::int32_t& held) {
        if (const auto text = LookupSetting(file, key)) {
            const std::optional<int> given = WholeNumberOf(*text);
            held = given.value_or(0);
            if (!given)
                NoteTakenAs(file, key, QString::number(held));
        }
    };
    gain("Coded gain settings - Input gain", Input.Gain);
    gain("Coded gain settings - Output gain", Output.Gain);
    applyConnectionRules();
    UpdateView();
    return 1;
}
