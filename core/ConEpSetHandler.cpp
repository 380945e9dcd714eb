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
constexpr int kMaxServerChannel = 255;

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
    if (value < 0 || value > kMaxServerChannel)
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
                 QStringLiteral("The field \"Passkey\" must be a string with 1-16 characters"));
}

void ConEpSetHandler::CheckInput(InputCheck& check) const
{
    const QString addressField = addressFieldOf(AddressByteEmpty);
    if (Master) {
        CheckConnectAddress(check, addressField, AddressByteEmpty, ConnectAddress);
        if (RfcommEnabled && !channelFrom(RfcommChannel))
            check.Fail(QStringLiteral("ConEpTextRFCServerCH"),
                       QStringLiteral("Invalid remote RFCOMM server channel"),
                       QStringLiteral("The field \"Server channel\" must have a value between 0 - "
                                      "255 when remote RFCOMM server channel mode is enabled"),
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

PageOutcome ConEpSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Connection settings");
    file.Line("Device mode", Master ? kMasterText : kSlaveText);
    file.Line("Connecting security mode", textOrLast(kSecurityModes, SecurityMode));
    file.Line("Encryption mode", textOrLast(kEncryptionModes, EncryptionMode));
    file.Line("Remote RFCOMM server channel enabled",
              RfcommEnabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    file.Line("Remote RFCOMM server channel", RfcommChannel);
    file.Line("Require passkey", Passkey);
    if (Master)
        file.Line("Select connect unit", AddressText(ConnectAddress));
    else if (AcceptAll)
        file.Line("Accept all units", QStringLiteral("Yes"));
    else
        file.Line("Select accepted unit", AddressText(AcceptAddress));
    file.EndSection();
    return PageOutcome::Done;
}

// A generation-3 file's device mode is neither text, so the page becomes an endpoint; its security texts
// are not recognised and leave the mode as it was. A channel that is not a number and an address that is
// not six hexadecimal numbers are ignored.
PageOutcome ConEpSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    // Any text but the master's is the endpoint.
    if (const std::optional<int> mode = ChoiceOr(file, "Device mode", kDeviceModes, 1))
        Master = *mode == 0 ? 1 : 0;
    if (const std::optional<int> mode = Choice(file, "Connecting security mode", kSecurityModes))
        SecurityMode = *mode;
    if (const std::optional<int> mode = Choice(file, "Encryption mode", kEncryptionModes))
        EncryptionMode = *mode;
    if (const std::optional<std::uint8_t> enabled = YesOrNo(file, "Remote RFCOMM server channel enabled"))
        RfcommEnabled = *enabled;
    if (const std::optional<int> channel = Number(file, "Remote RFCOMM server channel"))
        RfcommChannel = QString::number(*channel);
    if (const auto text = LookupSetting(file, "Require passkey"))
        Passkey = *text;
    const auto address = [&file](std::string_view key) -> std::optional<BtAddress> {
        const std::optional<QString> text = LookupSetting(file, key);
        if (!text)
            return std::nullopt;
        const std::optional<BtAddress> parsed = ParseExactAddressText(*text);
        if (!parsed)
            NoteNotTaken(file, key);
        return parsed;
    };
    // Only the chosen device mode's unit is taken.
    if (Master) {
        if (const std::optional<BtAddress> connect = address("Select connect unit"))
            ConnectAddress = *connect;
        NotTakenHere(file, "Accept all units");
        NotTakenHere(file, "Select accepted unit");
    } else {
        NotTakenHere(file, "Select connect unit");
        if (const std::optional<std::uint8_t> all = YesOrNo(file, "Accept all units"))
            AcceptAll = *all;
        if (const std::optional<BtAddress> accept = address("Select accepted unit")) {
            AcceptAddress = *accept;
            AcceptAll = 0;
        }
    }
    AddressByteEmpty = {};
    ShowHeldValues();
    return PageOutcome::Done;
}
