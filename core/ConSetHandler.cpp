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
        check, QStringLiteral("conPairDev"), QStringLiteral("Invalid connecting security setting"),
        QStringLiteral("The device is configured to connect to paired device, but the device is not "
                       "paired"),
        kHelpPairedDevice);
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The device mode is written by the Endpoint page's section.
PageOutcome ConSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Connecting settings");
    file.Line("Connecting security mode", SecurityMode == 1 ? kWithoutPasskey : kToPaired);
    file.Line("Connect to address", AddressText(ConnectAddress));
    file.Line("Require encryption when connecting paired", RequireEncryption ? kYes : kNo);
    file.EndSection();
    return PageOutcome::Done;
}

// Unknown texts of the keys leave their settings as they were, as do the device mode's (loadMode) and an
// address that is not six hexadecimal bytes.
PageOutcome ConSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    loadMode(file);
    if (const std::optional<int> mode = Choice(file, "Connecting security mode", kSecurityModes))
        SecurityMode = *mode == 0 ? 1 : 3;
    if (const auto text = LookupSetting(file, "Connect to address")) {
        if (const std::optional<BtAddress> address = ParseAddressText(*text))
            ConnectAddress = *address;
        else
            NoteNotTaken(file, "Connect to address");
    }
    if (const std::optional<std::uint8_t> required = YesNo(file, "Require encryption when connecting paired"))
        RequireEncryption = *required;
    ShowHeldValues();
    return PageOutcome::Done;
}
