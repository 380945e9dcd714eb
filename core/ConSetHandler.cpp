#include "ConSetHandler.h"

#include "AddressText.h"
#include "FileValues.h"
#include "Opcodes.h"

#include <array>

namespace {

constexpr int kHelpPairedDevice = 53;

constexpr std::array<const char*, 2> kSecurityModes{"Connect without passkey", "Connect to paired device"};
const QString kWithoutPasskey = QString::fromLatin1(kSecurityModes[0]);
const QString kToPaired = QString::fromLatin1(kSecurityModes[1]);
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
} // namespace

ConSetHandler::ConSetHandler()
{
    TakeParts({ConnectingMode, true, ConnectAddress, {"ca1", "ca2", "ca3", "ca4", "ca5", "ca6"}});
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome ConSetHandler::ReadFromDevice()
{
    if (readModeAndPairedDevice() != PageOutcome::Done)
        return PageOutcome::Failed;
    if (const CommResult result = comm->GetConnectAddress(ConnectAddress); result != CommResult::Ok)
        return ReportReadFailure(Opcode::GetConnectAddress, result);
    ProgressStep();

    const std::optional<Security> security = readSecurity();
    if (!security)
        return PageOutcome::Failed;
    SecurityMode = security->authentication == 1 ? 3 : 1;
    RequireEncryption = security->encryption == 1 ? 1 : 0;
    ShowHeldValues();
    return PageOutcome::Done;
}

PageOutcome ConSetHandler::WriteToDevice()
{
    if (!ConnectingMode)
        return PageOutcome::Done; // the Endpoint page writes the mode
    if (writeMode() != PageOutcome::Done)
        return PageOutcome::Failed;
    if (SecurityMode == 1) {
        if (written(Opcode::SetConnectAddress, comm->SetConnectAddress(ConnectAddress)) != PageOutcome::Done)
            return PageOutcome::Failed;
        return written(Opcode::SetSecurity, comm->SetSecurity(0, 0, 0));
    }
    if (SecurityMode == 3)
        return written(Opcode::SetSecurity, comm->SetSecurity(RequireEncryption, 1, 0));
    return PageOutcome::Done;
}

void ConSetHandler::CheckInput(InputCheck& check) const
{
    if (!ConnectingMode)
        return;
    if (SecurityMode == 1) {
        CheckConnectAddress(check, addressFaultField(), AddressByteEmpty, ConnectAddress);
        return;
    }
    checkPairedDevice(
        check, QStringLiteral("conPairDev"),
        QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid connecting security setting")),
        QStringLiteral(QT_TRANSLATE_NOOP(
            "CoreText", "The device is configured to connect to paired device, but the device is not "
                        "paired")),
        kHelpPairedDevice);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The device mode is saved by the Endpoint page's section and taken here too (loadMode). Unknown texts of
// the keys leave their settings as they were, as does an address that is not six hexadecimal bytes.
const std::vector<SettingRow<ConSetHandler>>& ConSetHandler::Rows()
{
    using namespace FileValues;
    using Self = ConSetHandler;
    static constexpr char kSection[] = "Connecting settings";
    static const std::vector<SettingRow<Self>> rows{
        {.section = kSection,
         .key = "Device mode",
         .text =
             [](const Self& m) { return QString::fromLatin1(kDeviceModeTexts[m.ConnectingMode ? 0 : 1]); },
         .load = [](Self& m, const SettingsFile& file, std::string_view) { m.loadMode(file); },
         .saved = [](const Self&) { return false; }},
        {.section = kSection,
         .key = "Connecting security mode",
         .text = [](const Self& m) { return m.SecurityMode == 1 ? kWithoutPasskey : kToPaired; },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const std::optional<int> mode = Choice(file, key, kSecurityModes))
                     m.SecurityMode = *mode == 0 ? 1 : 3;
             },
         .control = "conSecBox"},
        {.section = kSection,
         .key = "Connect to address",
         .text = [](const Self& m) { return AddressText(m.ConnectAddress); },
         .load =
             [](Self& m, const SettingsFile& file, std::string_view key) {
                 if (const auto text = LookupSetting(file, key)) {
                     if (const std::optional<BtAddress> address = ParseAddressText(*text))
                         m.ConnectAddress = *address;
                     else
                         NoteNotTaken(file, key);
                 }
             }},
        SwitchRow<Self, &Self::RequireEncryption, &YesNo>(
            kSection, "Require encryption when connecting paired", "conReqEncCheck"),
    };
    return rows;
}

PageOutcome ConSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome ConSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}
