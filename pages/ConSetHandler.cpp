/*
 * Holds what a module needs to connect out, either to a given address without passkey or to the
 * device it is paired with. Reading the module or a settings file fills the held fields and
 * UpdateView shows them; edits come back through ControlChanged, and writing and saving work from
 * the fields. The device mode is shared with the Endpoint page: ActivateMode and DeactivateMode
 * switch it here, and with the mode off WriteToDevice sends nothing and CheckInput tests nothing.
 * The code here sets SecurityMode to 1 (without passkey) or 3 (paired device).
 */
#include "ConSetHandler.h"

#include "AddressEdits.h"
#include "FileValues.h"
#include "GreyCaption.h"
#include "KeyFilter.h"
#include "Opcodes.h"
#include "PageLayout.h"
#include "ui_ConnectingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <initializer_list>

namespace {

constexpr int kHelpConnectAddress = 52;
constexpr int kHelpPairedDevice = 53;

constexpr std::uint8_t kModeConnecting = 1;

// The device mode as the file holds it: this page's mode, then the Endpoint page's.
constexpr std::array<const char*, 2> kDeviceModes{"Connecting", "Endpoint"};
const QString kConnectingText = QString::fromLatin1(kDeviceModes[0]);
const QString kEndpointText = QString::fromLatin1(kDeviceModes[1]);
// The order matters: LoadFromFile takes position 0 as SecurityMode 1 and position 1 as 3.
// SaveToFile takes its texts from this same table, so both sides keep one spelling.
constexpr std::array<const char*, 2> kSecurityModes{"Connect without passkey", "Connect to paired device"};
const QString kWithoutPasskey = QString::fromLatin1(kSecurityModes[0]);
const QString kToPaired = QString::fromLatin1(kSecurityModes[1]);
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QString kConnectAddressTitle = QStringLiteral("Invalid connecting address");
} // namespace

ConSetHandler::ConSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    ShareColumnWidths({ui->modeLayout, ui->pairedLayout}, 1);
    RouteControlEvents(Page(), Page());
    InstallAddressEditing(AddressEdits(*ui->ca1, *ui->ca2, *ui->ca3, *ui->ca4, *ui->ca5, *ui->ca6),
                          KeyVerdict::RefuseWithBeep);
    // The device mode is the window's to set: it tells both generation-3 pages.
    QObject::connect(ui->connectingRadio, &QRadioButton::clicked, Page(), [this] { TellDeviceModeChosen(); });
    QObject::connect(ui->conFindDeviceButton, &QPushButton::clicked, Page(), [this] { findDevice(); });
    QObject::connect(ui->conPairDevButton, &QPushButton::clicked, Page(), [this] { pairDevice(); });
}

ConSetHandler::~ConSetHandler() = default;

void ConSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    SoftwareVersion = capabilities.SoftwareVersion;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

int ConSetHandler::ReadFromDevice()
{
    // Four requests in a row, and the first failure ends the read. UpdateView is called here only
    // after the last one has succeeded, so values fetched before a failure are held but not shown
    // by this method.
    std::uint8_t mode = 0;
    if (const int result = comm->GetDeviceMode(mode); result != COMM_OK)
        return ReportReadFailure(Opcode::GetDeviceMode, result);
    // Any mode other than 1 counts as endpoint.
    ConnectingMode = mode == kModeConnecting ? 1 : 0;
    ProgressStep();

    if (const int result = comm->GetPairedDevice3(PairedDevice); result != COMM_OK)
        return ReportReadFailure(Opcode::GetPairedDevice3, result);
    ProgressStep();

    if (const int result = comm->GetConnectAddress(ConnectAddress); result != COMM_OK)
        return ReportReadFailure(Opcode::GetConnectAddress, result);
    ProgressStep();

    std::uint8_t encryption = 0;
    std::uint8_t authentication = 0;
    std::uint8_t passkeyRequired = 0;
    if (const int result = comm->GetSecurity(encryption, authentication, passkeyRequired); result != COMM_OK)
        return ReportReadFailure(Opcode::GetSecurity, result);
    // Authentication 1 selects the paired connection, any other value the one without passkey.
    // Encryption 1 with authentication 1 thus gives SecurityMode 3 and RequireEncryption 1.
    SecurityMode = authentication == 1 ? 3 : 1;
    RequireEncryption = encryption == 1 ? 1 : 0;
    UpdateView();
    return 1;
}

int ConSetHandler::WriteToDevice()
{
    if (!ConnectingMode)
        return 1; // the Endpoint page writes the mode
    if (const int result = comm->SetDeviceMode(kModeConnecting); result != COMM_OK)
        return ReportWriteFailure(Opcode::SetDeviceMode, result);
    ProgressStep();

    // Only this mode sends the address; for a paired connection the page leaves the module's
    // connect address alone. The security values all go out as 0, so a ticked encryption box has
    // no effect here.
    if (SecurityMode == 1) {
        if (const int result = comm->SetConnectAddress(ConnectAddress); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetConnectAddress, result);
        ProgressStep();
        if (const int result = comm->SetSecurity(0, 0, 0); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetSecurity, result);
        ProgressStep();
    }
    if (SecurityMode == 3) {
        // The second value, 1, is the authentication that ReadFromDevice turns into mode 3. With
        // encryption required the call is SetSecurity(1, 1, 0), without it SetSecurity(0, 1, 0).
        if (const int result = comm->SetSecurity(RequireEncryption, 1, 0); result != COMM_OK)
            return ReportWriteFailure(Opcode::SetSecurity, result);
        ProgressStep();
    }
    return 1;
}

void ConSetHandler::CheckInput(InputCheck& check) const
{
    if (!ConnectingMode)
        return;
    if (SecurityMode == 1) {
        const AddressEditSet address =
            AddressEdits(*ui->ca1, *ui->ca2, *ui->ca3, *ui->ca4, *ui->ca5, *ui->ca6);
        // The edits themselves are tested because an empty one is held as byte 0: "00 1A", an
        // empty edit and "DA 71 13" give a ConnectAddress that looks complete.
        if (AnyAddressEditEmpty(address))
            check.Fail(FirstEmptyOrFirst(address), kConnectAddressTitle,
                       QStringLiteral("The device is configured to connect without passkey but one "
                                      "or more of the address fields is empty"),
                       kHelpConnectAddress);
        if (IsNoAddress(ConnectAddress))
            check.Fail(FirstEmptyOrFirst(address), kConnectAddressTitle,
                       QStringLiteral("The device is configured to connect without passkey but one "
                                      "or more of the address value is invalid"),
                       kHelpConnectAddress);
        // The paired device does not matter without passkey, so the test below is for the paired
        // connection only.
        return;
    }
    if (IsNoAddress(PairedDevice))
        check.Fail(
            ui->conPairDev, QStringLiteral("Invalid connecting security setting"),
            QStringLiteral("The device is configured to connect to paired device, but the device is not "
                           "paired"),
            kHelpPairedDevice);
}

// ---------------------------------------------------------------------------------------------------------
// The page

void ConSetHandler::UpdateView()
{
    // While this object lives, ControlChanged returns before it takes over values. Otherwise a
    // change event from setting the list below would run UpdateView again from inside itself.
    const ShowingView showing(*this);
    ui->conSecBox->setCurrentIndex(SecurityMode == 1 ? 0 : 1);

    const bool connecting = ConnectingMode != 0;
    ui->conSecBox->setEnabled(connecting);
    ui->conSecLabel->setEnabled(connecting);
    SetRadioChecked(*ui->connectingRadio, connecting);

    // At most one of the two groups is usable: mode 1 enables the address group, mode 3 the paired
    // group, and with the connecting mode off both are disabled.
    const bool noAuth = connecting && SecurityMode == 1;
    SetCaptionGrey(ui->groupConNoAuth, !noAuth);
    for (QWidget* control : {static_cast<QWidget*>(ui->connectToLabel), static_cast<QWidget*>(ui->ca1),
                             static_cast<QWidget*>(ui->ca2), static_cast<QWidget*>(ui->ca3),
                             static_cast<QWidget*>(ui->ca4), static_cast<QWidget*>(ui->ca5),
                             static_cast<QWidget*>(ui->ca6), static_cast<QWidget*>(ui->conFindDeviceButton)})
        control->setEnabled(noAuth);

    const bool paired = connecting && SecurityMode == 3;
    SetCaptionGrey(ui->groupConToPaired, !paired);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->conReqEncCheck), static_cast<QWidget*>(ui->conDevicePairedLabel),
          static_cast<QWidget*>(ui->conPairDev), static_cast<QWidget*>(ui->conPairDevButton)})
        control->setEnabled(paired);

    ui->groupConRFCServCH->hide();

    ShowAddress(AddressEdits(*ui->ca1, *ui->ca2, *ui->ca3, *ui->ca4, *ui->ca5, *ui->ca6), ConnectAddress);
    ui->conPairDev->setText(PairedDeviceText(PairedDevice));
    ui->conReqEncCheck->setChecked(RequireEncryption != 0);
}

void ConSetHandler::ControlChanged(QObject* sender)
{
    const auto edits = AddressEdits(*ui->ca1, *ui->ca2, *ui->ca3, *ui->ca4, *ui->ca5, *ui->ca6);
    const int addressByte = AddressEditIndex(edits, sender);
    // Past this test, a sender that is neither the list nor the check box is one of the six edits,
    // so the last branch below can use addressByte as an index from 0 to 5.
    if (addressByte < 0 && sender != ui->conSecBox && sender != ui->conReqEncCheck)
        return; // the radio button reaches the window through its click; the server channel is not served
    Modified = 1;
    if (addressByte >= 0)
        ShowUpperCase(*edits[static_cast<std::size_t>(addressByte)]);
    // What the view's own showing raises marks the page as an edit would, and changes no held value.
    if (ShowingValues())
        return;

    if (sender == ui->conSecBox) {
        SecurityMode = ui->conSecBox->currentIndex() == 0 ? 1 : 3;
        // The new mode changes which group is enabled, so the page is shown again; the encryption
        // box affects no other control and needs no refresh.
        UpdateView();
    } else if (sender == ui->conReqEncCheck) {
        RequireEncryption = ui->conReqEncCheck->isChecked() ? 1 : 0;
    } else {
        // Only the held byte changes, without UpdateView: that would rewrite a half-typed "1" as
        // "01" while the user is still typing. "1" is held as 0x01 and becomes 0x1A once the "A"
        // follows.
        ConnectAddress[static_cast<std::size_t>(addressByte)] =
            AddressByteOf(*edits[static_cast<std::size_t>(addressByte)]);
    }
}

void ConSetHandler::ActivateMode()
{
    // The field is set before UpdateView, which decides from it what is enabled. A click on the
    // radio button does not set it directly; it only tells the window.
    ConnectingMode = 1;
    SetRadioChecked(*ui->connectingRadio, true);
    UpdateView();
}

void ConSetHandler::DeactivateMode()
{
    // The address, security mode and encryption choice are kept, so activating the mode again
    // brings them back.
    ConnectingMode = 0;
    SetRadioChecked(*ui->connectingRadio, false);
    UpdateView();
}

void ConSetHandler::findDevice()
{
    RunDialog([this] {
        // The search works on the held address, not on the edits, so UpdateView must follow for a
        // picked address to appear in them.
        Search.SearchInto(comm, ConnectAddress);
        UpdateView();
    });
}

void ConSetHandler::pairDevice()
{
    RunDialog([this] {
        // PairedDevice is also what CheckInput tests for the paired connection, so a pairing made
        // here counts there without another read of the module.
        Pairing.PairFrom(comm, PairedDevice);
        UpdateView();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// The device mode is written by the Endpoint page's section.
int ConSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Connecting settings");
    // Address and encryption are saved whichever security mode is chosen, so the settings of the
    // unused one survive in the file. A SecurityMode other than 1 is written as the paired
    // connection.
    file.Line("Connecting security mode", SecurityMode == 1 ? kWithoutPasskey : kToPaired);
    file.Line("Connect to address", AddressText(ConnectAddress));
    file.Line("Require encryption when connecting paired", RequireEncryption ? kYes : kNo);
    file.EndSection();
    return 1;
}

// A device-mode text that is neither mode's leaves the mode as it was; so do unknown texts of the other
// keys, and an address that is not six hexadecimal bytes.
int ConSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    // Choice gives the position in the table: "Connecting" is 0 and switches this page's mode on,
    // "Endpoint" is 1 and switches it off.
    if (const std::optional<int> mode = Choice(file, "Device mode", kDeviceModes))
        ConnectingMode = *mode == 0 ? 1 : 0;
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
    // Shown once at the end, when the device mode, security mode, address and encryption have all
    // been taken, since what is enabled depends on the first two together.
    UpdateView();
    return 1;
}
