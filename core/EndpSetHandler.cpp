#include "EndpSetHandler.h"

#include "AddressText.h"
#include "FileValues.h"
#include "Opcodes.h"
#include "SendableText.h"

#include <array>

namespace {

constexpr int kHelpPairedDevice = 46;

constexpr std::array<const char*, 3> kSecurityModes{"No authentication", "Require passkey",
                                                    "Require paired device"};

const QString kConnectingText = QString::fromLatin1(kDeviceModeTexts[0]);
const QString kEndpointText = QString::fromLatin1(kDeviceModeTexts[1]);
const QString kAllowAll = QStringLiteral("Allow all");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
} // namespace

EndpSetHandler::EndpSetHandler()
{
    TakeParts({EndpointMode, false, AcceptAddress, {"ea1", "ea2", "ea3", "ea4", "ea5", "ea6"}});
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome EndpSetHandler::ReadFromDevice()
{
    if (readModeAndPairedDevice() != PageOutcome::Done)
        return PageOutcome::Failed;
    if (const CommResult result = comm->GetAcceptAddress(AcceptAddress); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetAcceptAddress, result);
    AcceptAll = IsNoAddress(AcceptAddress) ? 1 : 0;
    ProgressStep();

    const std::optional<Security> security = readSecurity();
    if (!security)
        return PageOutcome::Failed;
    SecurityMode = security->authentication == 0 ? 1 : security->passkeyRequired == 1 ? 2 : 3;
    RequireEncryption = security->encryption == 1 ? 1 : 0;
    ProgressStep();

    ModuleText<16> passkey;
    if (const CommResult result = comm->GetPasskey3(passkey); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetPasskey3, result);
    const QByteArray bytes = passkey.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    Passkey = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    ProgressStep();
    return PageOutcome::Done;
}

PageOutcome EndpSetHandler::WriteToDevice()
{
    if (!EndpointMode)
        return PageOutcome::Done; // the Connecting page writes the mode
    if (writeMode() != PageOutcome::Done)
        return PageOutcome::Failed;

    if (SecurityMode == 1) {
        if (AcceptAll)
            AcceptAddress = BtAddress{};
        if (written(Opcode::SetAcceptAddress, comm->SetAcceptAddress(AcceptAddress)) != PageOutcome::Done)
            return PageOutcome::Failed;
        if (const CommResult result = comm->SetSecurity(0, 0, 0); result != CommResult::Ok)
            return ReportWriteFailure(Opcode::SetSecurity, result);
    }
    ProgressStep();

    if (SecurityMode == 2) {
        if (written(Opcode::SetPasskey3, comm->SetPasskey3(SentBytes(Passkey))) != PageOutcome::Done)
            return PageOutcome::Failed;
        return written(Opcode::SetSecurity, comm->SetSecurity(RequireEncryption, 1, 1));
    }
    if (SecurityMode == 3)
        return written(Opcode::SetSecurity, comm->SetSecurity(RequireEncryption, 1, 0));
    return PageOutcome::Done;
}

// Everything the write would have the module refuse is found here, before the mode goes out: a passkey
// must be 1 to 16 bytes as it is sent.
void EndpSetHandler::CheckInput(InputCheck& check) const
{
    if (!EndpointMode)
        return;
    if (SecurityMode == 1 && !AcceptAll)
        CheckAcceptAddress(check, addressFaultField(), AddressByteEmpty, AcceptAddress);
    if (SecurityMode == 2)
        CheckPasskey(
            check, QStringLiteral("pinCodeText"), Passkey,
            QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The PIN code can have at most 16 characters")));
    if (SecurityMode == 3)
        checkPairedDevice(
            check, QStringLiteral("endpPairDev"),
            QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid endpoint security setting")),
            QStringLiteral(QT_TRANSLATE_NOOP(
                "CoreText", "The device is configured to accept connection from a paired device, but the "
                            "device is not paired")),
            kHelpPairedDevice);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The device mode stands in its own section; the paired device closes this page's section as a line
// without a key when there is none.
// An unknown security mode and encryption text leave their settings as they were, as do the device mode's
// (loadMode) and an address that is not six hexadecimal bytes. The paired device is the module's: it is
// saved and not read back, and so is the encryption repeated for a paired device.
const std::vector<SettingRow<EndpSetHandler>>& EndpSetHandler::Rows()
{
    using namespace FileValues;
    using Self = EndpSetHandler;
    static constexpr char kSection[] = "Endpoint settings";
    static const std::vector<SettingRow<Self>> rows{
        {.section = "Device mode",
         .key = "Device mode",
         .text = [](const Self& m) { return m.EndpointMode ? kEndpointText : kConnectingText; },
         .load = [](Self& m, const SettingsFile& file, std::string_view) { m.loadMode(file); }},
        {.section = kSection,
         .key = "Endpoint Security mode",
         .text =
             [](const Self& m) {
                 return m.SecurityMode >= 1 && m.SecurityMode <= 3
                            ? QString::fromLatin1(
                                  kSecurityModes[static_cast<std::size_t>(m.SecurityMode - 1)])
                            : QString::number(m.SecurityMode);
             },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kSecurityModes))
                     m.SecurityMode = *mode + 1;
             },
         .saved = [](const Self& m) { return m.SecurityMode >= 1 && m.SecurityMode <= 3; },
         .control = "secBox"},
        {.section = kSection,
         .key = "Accepted address",
         .text = [](const Self& m) { return m.AcceptAll ? kAllowAll : AddressText(m.AcceptAddress); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 const auto text = LookupSetting(file, key);
                 if (!text)
                     return;
                 if (*text == kAllowAll) {
                     m.AcceptAll = 1;
                 } else if (const std::optional<BtAddress> address = ParseAddressText(*text)) {
                     m.AcceptAddress = *address;
                     m.AcceptAll = 0;
                 } else {
                     NoteNotTaken(file, key);
                 }
             },
         .control = "allowAllAddrCheck"},
        SwitchRow<Self, &Self::RequireEncryption, &YesNo>(kSection, "Require encryption when require pincode",
                                                          "reqEncCheck"),
        {.section = kSection,
         .key = "Passkey",
         .text = [](const Self& m) { return m.Passkey; },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const auto text = LookupSetting(file, key))
                     m.Passkey = *text;
             },
         .control = "pinCodeText"},
        {.section = kSection,
         .key = "Require encryption when paired",
         .text = [](const Self& m) { return m.RequireEncryption ? kYes : kNo; }},
        {.section = kSection,
         .key = "Device not paired",
         .text = [](const Self&) { return QStringLiteral("Device not paired"); },
         .saved = [](const Self& m) { return IsNoAddress(m.PairedDevice); },
         .textOnly = true},
        {.section = kSection,
         .key = "Device paired with",
         .text = [](const Self& m) { return AddressText(m.PairedDevice); },
         .saved = [](const Self& m) { return !IsNoAddress(m.PairedDevice); }},
    };
    return rows;
}

PageOutcome EndpSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome EndpSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}
