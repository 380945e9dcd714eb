#include "EndpSetHandler.h"

#include "AddressEdits.h"
#include "FileValues.h"
#include "GreyCaption.h"
#include "KeyFilter.h"
#include "Opcodes.h"
#include "PageLayout.h"
#include "SendableText.h"
#include "ui_EndpointPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <initializer_list>

namespace {

constexpr int kHelpAcceptAddress = 44;
constexpr int kHelpPasskey = 45;
constexpr int kHelpPairedDevice = 46;

constexpr std::uint8_t kModeConnecting = 1;
constexpr std::uint8_t kModeEndpoint = 2;
// What the module and its commands take as a passkey.
constexpr int kMaxPasskeyBytes = 16;

// The order is fixed: entry 0 stands for SecurityMode 1, entry 2 for SecurityMode 3. The texts
// also go into the settings file and are matched exactly on loading, so a reworded entry no longer
// matches files saved before.
constexpr std::array<const char*, 3> kSecurityModes{"No authentication", "Require passkey",
                                                    "Require paired device"};

// The device mode as the file holds it: this page's mode, then the Connecting page's.
constexpr std::array<const char*, 2> kDeviceModes{"Endpoint", "Connecting"};
const QString kEndpointText = QString::fromLatin1(kDeviceModes[0]);
const QString kConnectingText = QString::fromLatin1(kDeviceModes[1]);
const QString kAllowAll = QStringLiteral("Allow all");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

const QString kAcceptAddressTitle = QStringLiteral("Invalid endpoint accept address");
const QString kAcceptAddressMessage = QStringLiteral("The device is configured to accept connections from a "
                                                     "specific device but with an invalid accept address");

// The passkey as the module is sent it.
QByteArray passkeyBytes(const QString& passkey)
{
    // Both the length check and the write go through here, so the bytes counted are the bytes
    // sent.
    return SentBytes(passkey);
}
} // namespace

EndpSetHandler::EndpSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    ShareColumnWidths({ui->modeLayout, ui->passkeyLayout, ui->pairedLayout}, 1);
    RouteControlEvents(Page(), Page());
    InstallAddressEditing(AddressEdits(*ui->ea1, *ui->ea2, *ui->ea3, *ui->ea4, *ui->ea5, *ui->ea6),
                          KeyVerdict::Refuse);
    // The device mode is the window's to set: it tells both generation-3 pages.
    QObject::connect(ui->endpointRadio, &QRadioButton::clicked, Page(), [this] { TellDeviceModeChosen(); });
    QObject::connect(ui->endpFindButton, &QPushButton::clicked, Page(), [this] { findDevice(); });
    QObject::connect(ui->endpPairButton, &QPushButton::clicked, Page(), [this] { pairDevice(); });
}

EndpSetHandler::~EndpSetHandler() = default;

void EndpSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FirmwareKnown = capabilities.FirmwareKnown;
    SoftwareVersion = capabilities.SoftwareVersion;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

int EndpSetHandler::ReadFromDevice()
{
    std::uint8_t mode = 0;
    if (const int result = comm->GetDeviceMode(mode); result != COMM_OK)
        return ReportReadFailure(Opcode::GetDeviceMode, result);
    EndpointMode = mode == kModeConnecting ? 0 : 1;
    ProgressStep();

    if (const int result = comm->GetPairedDevice3(PairedDevice); result != COMM_OK)
        return ReportReadFailure(Opcode::GetPairedDevice3, result);
    ProgressStep();

    if (const int result = comm->GetAcceptAddress(AcceptAddress); result != COMM_OK)
        return ReportReadFailure(Opcode::GetAcceptAddress, result);
    AcceptAll = IsNoAddress(AcceptAddress) ? 1 : 0;
    ProgressStep();

    std::uint8_t encryption = 0;
    std::uint8_t authentication = 0;
    std::uint8_t passkeyRequired = 0;
    if (const int result = comm->GetSecurity(encryption, authentication, passkeyRequired); result != COMM_OK)
        return ReportReadFailure(Opcode::GetSecurity, result);
    SecurityMode = authentication == 0 ? 1 : passkeyRequired == 1 ? 2 : 3;
    RequireEncryption = encryption == 1 ? 1 : 0;
    ProgressStep();

    ModuleText<16> passkey;
    if (const int result = comm->GetPasskey3(passkey); result != COMM_OK)
        return ReportReadFailure(Opcode::GetPasskey3, result);
    const QByteArray bytes = passkey.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    Passkey = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    ProgressStep();
    return 1;
}

int EndpSetHandler::WriteToDevice()
{
    if (!EndpointMode)
        return 1; // the Connecting page writes the mode
    if (const int result = comm->SetDeviceMode(kModeEndpoint); result != COMM_OK)
        return ReportWriteFailure(Opcode::SetDeviceMode, result);
    ProgressStep();

    if (SecurityMode == 1) {
        if (AcceptAll)
            AcceptAddress = BtAddress{};
        if (const int result = comm->SetAcceptAddress(AcceptAddress); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetAcceptAddress, result);
        ProgressStep();
        if (const int result = comm->SetSecurity(0, 0, 0); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetSecurity, result);
    }
    ProgressStep();

    if (SecurityMode == 2) {
        if (const int result = comm->SetPasskey3(passkeyBytes(Passkey)); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetPasskey3, result);
        ProgressStep();
        if (const int result = comm->SetSecurity(RequireEncryption, 1, 1); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetSecurity, result);
        ProgressStep();
    }
    if (SecurityMode == 3) {
        if (const int result = comm->SetSecurity(RequireEncryption, 1, 0); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetSecurity, result);
        ProgressStep();
    }
    return 1;
}

// Everything the write would have the module refuse is found here, before the mode goes out: a passkey
// must be 1 to 16 bytes as it is sent.
void EndpSetHandler::CheckInput(InputCheck& check) const
{
    if (!EndpointMode)
        return;
    const AddressEditSet accept = AddressEdits(*ui->ea1, *ui->ea2, *ui->ea3, *ui->ea4, *ui->ea5, *ui->ea6);
    if (SecurityMode == 1 && !AcceptAll && (AnyAddressEditEmpty(accept) || IsNoAddress(AcceptAddress)))
        check.Fail(FirstEmptyOrFirst(accept), kAcceptAddressTitle, kAcceptAddressMessage, kHelpAcceptAddress);
    if (SecurityMode == 2) {
        const QString title = QStringLiteral("Invalid PIN code");
        const qsizetype length = passkeyBytes(Passkey).size();
        if (length == 0)
            check.Fail(ui->pinCodeText, title,
                       QStringLiteral("When the device is configured to require PIN code, a PIN code must be "
                                      "entered"),
                       kHelpPasskey);
        if (length > kMaxPasskeyBytes)
            check.Fail(ui->pinCodeText, title, QStringLiteral("The PIN code can have at most 16 characters"),
                       kHelpPasskey);
        if (const std::optional<QString> character = FirstUnsendableCharacter(Passkey))
            check.Fail(ui->pinCodeText, title, UnsendableCharacterMessage(*character), kHelpPasskey);
    }
    if (SecurityMode == 3 && IsNoAddress(PairedDevice))
        check.Fail(
            ui->endpPairDev, QStringLiteral("Invalid endpoint security setting"),
            QStringLiteral("The device is configured to accept connection from a paired device, but the "
                           "device is not paired"),
            kHelpPairedDevice);
}

// ---------------------------------------------------------------------------------------------------------
// The page

// Setting the edits' texts and the check boxes' states raises their change events, which come back
// through ControlChanged as a user's edit would; the security list's selection raises none.
void EndpSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    const bool endpoint = EndpointMode != 0;
    ui->secLabel->setEnabled(endpoint);
    ui->secBox->setEnabled(endpoint);
    SetRadioChecked(*ui->endpointRadio, endpoint);

    ui->secBox->setCurrentIndex(SecurityMode >= 1 && SecurityMode <= 3 ? SecurityMode - 1 : -1);

    const bool noAuth = endpoint && SecurityMode == 1;
    SetCaptionGrey(ui->groupEndpNoAuth, !noAuth);
    ui->allowAllAddrCheck->setEnabled(noAuth);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->ea1), static_cast<QWidget*>(ui->ea2), static_cast<QWidget*>(ui->ea3),
          static_cast<QWidget*>(ui->ea4), static_cast<QWidget*>(ui->ea5), static_cast<QWidget*>(ui->ea6),
          static_cast<QWidget*>(ui->endAddrLabel), static_cast<QWidget*>(ui->endpFindButton)})
        control->setEnabled(noAuth && !AcceptAll);

    const bool passkey = endpoint && SecurityMode == 2;
    SetCaptionGrey(ui->groupEndpPasskey, !passkey);
    for (QWidget* control : {static_cast<QWidget*>(ui->reqEncCheck), static_cast<QWidget*>(ui->PinCodeLabel1),
                             static_cast<QWidget*>(ui->pinCodeText)})
        control->setEnabled(passkey);

    const bool paired = endpoint && SecurityMode == 3;
    SetCaptionGrey(ui->groupEndpPaired, !paired);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->pairReqEnc), static_cast<QWidget*>(ui->pairedLabel),
          static_cast<QWidget*>(ui->endpPairDev), static_cast<QWidget*>(ui->endpPairButton)})
        control->setEnabled(paired);

    ShowAddress(AddressEdits(*ui->ea1, *ui->ea2, *ui->ea3, *ui->ea4, *ui->ea5, *ui->ea6), AcceptAddress);
    ui->endpPairDev->setText(PairedDeviceText(PairedDevice));
    ui->allowAllAddrCheck->setChecked(AcceptAll != 0);
    ui->pairReqEnc->setChecked(RequireEncryption != 0);
    ui->reqEncCheck->setChecked(RequireEncryption != 0);
    // A longer passkey (from a file) is shown whole, so that validation sees it, not a cut one.
    ui->pinCodeText->setMaxLength(static_cast<int>(std::max<qsizetype>(kMaxPasskeyBytes, Passkey.size())));
    ui->pinCodeText->setText(Passkey);
}

void EndpSetHandler::ControlChanged(QObject* sender)
{
    const auto edits = AddressEdits(*ui->ea1, *ui->ea2, *ui->ea3, *ui->ea4, *ui->ea5, *ui->ea6);
    const int addressByte = AddressEditIndex(edits, sender);
    const bool edit = addressByte >= 0 || sender == ui->allowAllAddrCheck || sender == ui->reqEncCheck ||
                      sender == ui->pairReqEnc || sender == ui->pinCodeText || sender == ui->secBox;
    if (!edit)
        return; // the device-mode radio button reaches the window through its click
    Modified = 1;
    if (addressByte >= 0)
        ShowUpperCase(*edits[static_cast<std::size_t>(addressByte)]);
    // What the view's own showing raises marks the page as an edit would, and changes no held value.
    if (ShowingValues())
        return;

    if (sender == ui->secBox) {
        if (const int entry = ui->secBox->currentIndex(); entry >= 0 && entry < 3)
            SecurityMode = entry + 1;
        UpdateView();
    } else if (sender == ui->allowAllAddrCheck) {
        AcceptAll = ui->allowAllAddrCheck->isChecked() ? 1 : 0;
        UpdateView();
    } else if (addressByte >= 0) {
        AcceptAddress[static_cast<std::size_t>(addressByte)] =
            AddressByteOf(*edits[static_cast<std::size_t>(addressByte)]);
    } else if (sender == ui->reqEncCheck) {
        RequireEncryption = ui->reqEncCheck->isChecked() ? 1 : 0;
    } else if (sender == ui->pairReqEnc) {
        RequireEncryption = ui->pairReqEnc->isChecked() ? 1 : 0;
    } else if (sender == ui->pinCodeText) {
        Passkey = ui->pinCodeText->text();
    }
}

void EndpSetHandler::ActivateMode()
{
    EndpointMode = 1;
    SetRadioChecked(*ui->endpointRadio, true);
    UpdateView();
}

void EndpSetHandler::DeactivateMode()
{
    EndpointMode = 0;
    SetRadioChecked(*ui->endpointRadio, false);
    UpdateView();
}

// The search's and the wizard's handlers get the page's Communicator as it is when they run.
void EndpSetHandler::findDevice()
{
    RunDialog([this] {
        Search.SearchInto(comm, AcceptAddress);
        UpdateView();
    });
}

void EndpSetHandler::pairDevice()
{
    RunDialog([this] {
        Pairing.PairFrom(comm, PairedDevice);
        UpdateView();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The device mode stands in its own section; the paired device closes this page's section as a line
// without a key when there is none.
int EndpSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Device mode");
    file.Line("Device mode", EndpointMode ? kEndpointText : kConnectingText);
    file.EndSection();

    file.Section("Endpoint settings");
    // Without a valid mode the line is left out, and loading such a file leaves the mode as it
    // was.
    if (SecurityMode >= 1 && SecurityMode <= 3)
        file.Line("Endpoint Security mode",
                  QString::fromLatin1(kSecurityModes[static_cast<std::size_t>(SecurityMode - 1)]));
    file.Line("Accepted address", AcceptAll ? kAllowAll : AddressText(AcceptAddress));
    file.Line("Require encryption when require pincode", RequireEncryption ? kYes : kNo);
    file.Line("Passkey", Passkey);
    // The same value as under the passkey key above; LoadFromFile reads only that one.
    file.Line("Require encryption when paired", RequireEncryption ? kYes : kNo);
    if (IsNoAddress(PairedDevice))
        file.Text("Device not paired");
    else
        file.Line("Device paired with", AddressText(PairedDevice));
    file.EndSection();
    return 1;
}

// A device-mode text that is neither mode's leaves the mode as it was (a file of the other protocol
// generation holds other texts); so do an unknown security mode and encryption text, and an address that
// is not six hexadecimal bytes. The paired device is the module's: it is not read back.
int EndpSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    if (const std::optional<int> mode = Choice(file, "Device mode", kDeviceModes))
        EndpointMode = *mode == 0 ? 1 : 0;
    if (const std::optional<int> mode = Choice(file, "Endpoint Security mode", kSecurityModes))
        SecurityMode = *mode + 1;
    if (const auto text = LookupSetting(file, "Accepted address")) {
        if (*text == kAllowAll) {
            AcceptAll = 1;
        } else if (const std::optional<BtAddress> address = ParseAddressText(*text)) {
            AcceptAddress = *address;
            AcceptAll = 0;
        } else {
            NoteNotTaken(file, "Accepted address");
        }
    }
    if (const std::optional<std::uint8_t> required = YesNo(file, "Require encryption when require pincode"))
        RequireEncryption = *required;
    if (const auto text = LookupSetting(file, "Passkey"))
        Passkey = *text;
    UpdateView();
    return 1;
}
