#include "ConEpSetHandler.h"

#include "AddressText.h"
#include "FileValues.h"
#include "Opcodes.h"
#include "SendableText.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kHelpServerChannel = 94;

constexpr std::uint8_t kModeConnecting = 1;
constexpr std::uint8_t kModeEndpoint = 2;

constexpr std::array<const char*, 4> kSecurityModes{"Security off", "Non secure", "Service", "Link"};
constexpr std::array<const char*, 3> kEncryptionModes{"Encryption off", "Encryption point to point",
                                                      "Encryption point to point and broadcast"};
constexpr std::array<const char*, 2> kDeviceModes{"Connecting (master)", "Endpoint (slave)"};
const QString kMasterText = QString::fromLatin1(kDeviceModes[0]);
const QString kSlaveText = QString::fromLatin1(kDeviceModes[1]);

template <std::size_t N>
QString textOrLast(const std::array<const char*, N>& texts, int value)
{
    return QString::fromLatin1(texts[value >= 0 && value < static_cast<int>(N) ? value : N - 1]);
}

// The channel edit's text as a channel: a decimal number from 0 to 255.
std::optional<std::uint8_t> channelFrom(const QString& text)
{
    const int value = StrToIntDef(text, -1);
    if (!ConEpSetHandler::RangeOf("Remote RFCOMM server channel").Holds(value))
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// The address edit a fault of the address is shown on: the first empty one, else the first.
QString addressFieldOf(const EmptyAddressBytes& empty)
{
    return QStringLiteral("ConEpca%1").arg(AddressFaultByte(empty) + 1);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome ConEpSetHandler::ReadFromDevice()
{
    std::uint8_t mode = 0;
    if (const CommResult result = comm->GetDeviceMode(mode); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetDeviceMode, result);
    Master = mode == kModeConnecting ? 1 : 0;
    ProgressStep();

    if (const CommResult result = comm->GetPairedDevice4(PairedDevice); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPairedDevice4, result);
    ProgressStep();

    if (const CommResult result = comm->GetConnectAddress(ConnectAddress); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetConnectAddress, result);
    ProgressStep();

    std::uint8_t security = 0;
    std::uint8_t encryption = 0;
    if (const CommResult result = comm->GetSecurityMode(security, encryption); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetSecurityMode, result);
    SecurityMode = security;
    EncryptionMode = encryption;

    std::uint8_t enabled = 0;
    std::uint8_t channel = 0;
    if (const CommResult result = comm->GetRemoteServerChannel(enabled, channel); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetRemoteServerChannel, result);
    RfcommEnabled = enabled != 0 ? 1 : 0;
    RfcommChannel = QString::number(enabled != 0 ? channel : 0);
    ProgressStep();

    if (const CommResult result = comm->GetAcceptAddress(AcceptAddress); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetAcceptAddress, result);
    AcceptAll = IsNoAddress(AcceptAddress) ? 1 : 0;
    ProgressStep();
    ProgressStep();

    ModuleText<16> passkey;
    if (const CommResult result = comm->GetPasskey4(passkey); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPasskey4, result);
    const QByteArray bytes = passkey.toByteArray();
    Passkey = bytes.isEmpty() || bytes.front() == '\0' ? QString() : QString::fromLatin1(bytes);
    ProgressStep();

    AddressByteEmpty = {}; // the address is shown anew, every byte of it
    ShowHeldValues();
    return PageOutcome::Done;
}

PageOutcome ConEpSetHandler::WriteToDevice()
{
    if (Master) {
        if (written(Opcode::SetDeviceMode, comm->SetDeviceMode(kModeConnecting)) != PageOutcome::Done)
            return PageOutcome::Failed;
        const std::optional<std::uint8_t> channel = channelFrom(RfcommChannel);
        const CommResult result = RfcommEnabled && channel ? comm->SetRemoteServerChannel(1, *channel)
                                                           : comm->SetRemoteServerChannel(0, 0);
        if (written(Opcode::SetRemoteServerChannel, result) != PageOutcome::Done)
            return PageOutcome::Failed;
        if (written(Opcode::SetConnectAddress, comm->SetConnectAddress(ConnectAddress)) != PageOutcome::Done)
            return PageOutcome::Failed;
    } else {
        if (written(Opcode::SetDeviceMode, comm->SetDeviceMode(kModeEndpoint)) != PageOutcome::Done)
            return PageOutcome::Failed;
        if (AcceptAll)
            AcceptAddress = {};
        if (written(Opcode::SetAcceptAddress, comm->SetAcceptAddress(AcceptAddress)) != PageOutcome::Done)
            return PageOutcome::Failed;
    }
    if (SecurityMode > 1 &&
        written(Opcode::SetPasskey4, comm->SetPasskey4(SentBytes(Passkey))) != PageOutcome::Done)
        return PageOutcome::Failed;
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    return written(Opcode::SetSecurityMode, comm->SetSecurityMode(byte(SecurityMode), byte(EncryptionMode)));
}

// A passkey goes out whenever the security mode is above 1, as master and as slave: it must be what the
// command takes, 1 to 16 bytes, each one a character typed.
void ConEpSetHandler::checkPasskey(InputCheck& check) const
{
    if (SecurityMode <= 1)
        return;
    CheckPasskey(check, QStringLiteral("ConEpPinCodeText"), Passkey,
                 QStringLiteral(QT_TRANSLATE_NOOP(
                     "CoreText", "The field \"Passkey\" must be a string with 1-16 characters")));
}

void ConEpSetHandler::CheckInput(InputCheck& check) const
{
    const QString addressField = addressFieldOf(AddressByteEmpty);
    if (Master) {
        CheckConnectAddress(check, addressField, AddressByteEmpty, ConnectAddress);
        if (RfcommEnabled && !channelFrom(RfcommChannel))
            check.Fail(QStringLiteral("ConEpTextRFCServerCH"),
                       QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid remote RFCOMM server channel")),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "CoreText", "The field \"Server channel\" must have a value between 0 - "
                                       "255 when remote RFCOMM server channel mode is enabled")),
                       kHelpServerChannel);
        checkPasskey(check);
        return;
    }
    checkPasskey(check);
    if (SecurityMode <= 1 && !AcceptAll)
        CheckAcceptAddress(check, addressField, AddressByteEmpty, AcceptAddress);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// A generation-3 file's device mode is neither text, so the page becomes an endpoint; its security texts
// are not recognised and leave the mode as it was. A channel that is not a number and an address that is
// not six hexadecimal numbers are ignored. Only the chosen device mode's unit is saved and taken.
const std::vector<SettingRow<ConEpSetHandler>>& ConEpSetHandler::Rows()
{
    using namespace FileValues;
    using Self = ConEpSetHandler;
    static constexpr char kSection[] = "Connection settings";
    static constexpr auto address = [](const SettingsFile& file,
                                       std::string_view key) -> std::optional<BtAddress> {
        const std::optional<QString> text = LookupSetting(file, key);
        if (!text)
            return std::nullopt;
        const std::optional<BtAddress> parsed = ParseExactAddressText(*text);
        if (!parsed)
            NoteNotTaken(file, key);
        return parsed;
    };
    static const std::vector<SettingRow<Self>> rows{
        {.section = kSection,
         .key = "Device mode",
         .text = [](const Self& m) { return m.Master ? kMasterText : kSlaveText; },
         // Any text but the master's is the endpoint.
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = ChoiceOr(file, key, kDeviceModes, 1))
                     m.Master = *mode == 0 ? 1 : 0;
             },
         .control = "ConEpMaster",
         .alsoControl = "ConEpSlave"},
        {.section = kSection,
         .key = "Connecting security mode",
         .text = [](const Self& m) { return textOrLast(kSecurityModes, m.SecurityMode); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kSecurityModes))
                     m.SecurityMode = *mode;
             },
         .control = "ConEpSecBox"},
        {.section = kSection,
         .key = "Encryption mode",
         .text = [](const Self& m) { return textOrLast(kEncryptionModes, m.EncryptionMode); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kEncryptionModes))
                     m.EncryptionMode = *mode;
             },
         .control = "ConEpEncBox"},
        SwitchRow<Self, &Self::RfcommEnabled, &YesOrNo>(kSection, "Remote RFCOMM server channel enabled",
                                                        "ConEpCheckBoxRFCServerCHenable"),
        {.section = kSection,
         .key = "Remote RFCOMM server channel",
         .text = [](const Self& m) { return m.RfcommChannel; },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> channel = Number(file, key))
                     m.RfcommChannel = QString::number(*channel);
             },
         .range = ValueRange{0, 255},
         .control = "ConEpTextRFCServerCH"},
        {.section = kSection,
         .key = "Require passkey",
         .text = [](const Self& m) { return m.Passkey; },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const auto text = LookupSetting(file, key))
                     m.Passkey = *text;
             },
         .control = "ConEpPinCodeText"},
        {.section = kSection,
         .key = "Select connect unit",
         .text = [](const Self& m) { return AddressText(m.ConnectAddress); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (!m.Master)
                     NotTakenHere(file, key);
                 else if (const std::optional<BtAddress> connect = address(file, key))
                     m.ConnectAddress = *connect;
             },
         .saved = [](const Self& m) { return m.Master != 0; }},
        {.section = kSection,
         .key = "Accept all units",
         .text = [](const Self& m) { return QString::fromLatin1(m.AcceptAll ? "Yes" : "No"); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (m.Master)
                     NotTakenHere(file, key);
                 else if (const std::optional<std::uint8_t> all = YesOrNo(file, key))
                     m.AcceptAll = *all;
             },
         .saved = [](const Self& m) { return !m.Master && m.AcceptAll; },
         .control = "ConEpAccAll"},
        {.section = kSection,
         .key = "Select accepted unit",
         .text = [](const Self& m) { return AddressText(m.AcceptAddress); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (m.Master) {
                     NotTakenHere(file, key);
                 } else if (const std::optional<BtAddress> accept = address(file, key)) {
                     m.AcceptAddress = *accept;
                     m.AcceptAll = 0;
                 }
             },
         .saved = [](const Self& m) { return !m.Master && !m.AcceptAll; }},
    };
    return rows;
}

PageOutcome ConEpSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome ConEpSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    AddressByteEmpty = {};
    ShowHeldValues();
    return PageOutcome::Done;
}
