#include "NotificationSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"
#include "SendableText.h"
#include "ui_NotificationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

constexpr int kHelpNotification = 94;
constexpr int kMaxTextLength = 20;

// The list's items stand for modes 1 to 3; the file also knows mode 0.
constexpr std::array<const char*, 4> kModeTexts{"Disabled", "Notification", "Remote Bluetooth address",
                                                "Notification + remote Bluetooth address"};
const QString kChooseMode = QStringLiteral("Choose mode");

bool modeInList(std::uint8_t mode)
{
    return mode >= 1 && mode <= 3;
}

bool modeUsesText(std::uint8_t mode)
{
    return mode == 1 || mode == 3;
}

// Where the module does not send a text, the commands carry one zero byte.
const QByteArray kNoText(1, '\0');

QByteArray textBytes(const QString& text)
{
    return SentBytes(text);
}

// The edit limits what is typed; a longer text from a file is shown whole, so that validation sees it as
// it is, and typing cannot make it longer still.
void showText(QLineEdit* edit, int typingLimit, const QString& text)
{
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(typingLimit, text.size())));
    edit->setText(text);
}

const char kEstablishedEnabled[] = "Connection established notification enabled";
const char kEstablishedMode[] = "Connection established notification mode";
const char kEstablishedText[] = "Connection established notification";
const char kClosedEnabled[] = "Connection closed notification enabled";
const char kClosedMode[] = "Connection closed notification mode";
const char kClosedText[] = "Connection closed notification";
} // namespace

NotificationSetHandler::NotificationSetHandler(QWidget* parent)
    : PageHandler(parent)
    , established_{ui->CheckBoxBTConnectedNotificationEnabled, ui->LabelNotificationModeEstablished,
                   ui->ComboBoxBTConnectedNotificationMode, ui->LabelNotificationEstablished,
                   ui->EditBTConnectedNotification}
    , closed_{ui->CheckBoxBTDisconnectedNotificationEnabled, ui->LabelNotificationModeClosed,
              ui->ComboBoxBTDisconnectedNotificationMode, ui->LabelNotificationClosed,
              ui->EditBTDisconnectedNotification}
{
    textTypingLimit_ = ui->EditBTConnectedNotification->maxLength();
    for (const Controls* controls : {&established_, &closed_})
        controls->mode->lineEdit()->setPlaceholderText(kChooseMode);
    RouteControlEvents(Page(), Page());
}

NotificationSetHandler::~NotificationSetHandler() = default;

void NotificationSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    WrittenToModule = capabilities.ProtocolVersion() == 4 && capabilities.FirmwareKnown ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

int NotificationSetHandler::ReadFromDevice()
{
    if (readNotification(true, Established) != 1)
        return -1;
    return readNotification(false, Closed);
}

// A notification is on when the module reports a mode other than 0; a mode outside the list is shown as
// no choice and kept as the module's own until the user or a file chooses one.
int NotificationSetHandler::readNotification(bool established, Notification& held)
{
    std::uint8_t mode = 0;
    ModuleText<20> text;
    const int result =
        established ? comm->GetConnectNotification(mode, text) : comm->GetDisconnectNotification(mode, text);
    if (result != COMM_OK)
        return ReportReadFailure(
            established ? Opcode::GetConnectNotification : Opcode::GetDisconnectNotification, result);
    const QByteArray bytes = text.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    held.Mode = mode;
    held.ModeChosen = 0;
    held.Enabled = mode != 0 ? 1 : 0;
    held.Text = mode == 0 ? QString() : QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    ProgressStep();
    return 1;
}

int NotificationSetHandler::WriteToDevice()
{
    if (writeNotification(true, Established) != 1)
        return -1;
    return writeNotification(false, Closed);
}

int NotificationSetHandler::writeNotification(bool established, const Notification& held)
{
    if (leftAsTheModuleHasIt(held)) {
        ProgressStep();
        return 1;
    }
    const std::uint8_t mode = held.Enabled ? held.Mode : 0;
    const QByteArray text = modeUsesText(mode) ? textBytes(held.Text) : kNoText;
    const int result =
        established ? comm->SetConnectNotification(mode, text) : comm->SetDisconnectNotification(mode, text);
    if (result != COMM_OK)
        return ReportWriteFailure(
            established ? Opcode::SetConnectNotification : Opcode::SetDisconnectNotification, result);
    ProgressStep();
    return 1;
}

void NotificationSetHandler::CheckInput(InputCheck& check) const
{
    if (!WrittenToModule)
        return;
    checkNotification(check, established_, Established);
    checkNotification(check, closed_, Closed);
}

// A mode outside the list that the module reported and nobody changed is left out of the write, as the
// module holds it; one chosen or loaded must be one of the list.
void NotificationSetHandler::checkNotification(InputCheck& check, const Controls& controls,
                                               const Notification& held) const
{
    if (!held.Enabled || leftAsTheModuleHasIt(held))
        return;
    if (!modeInList(held.Mode))
        check.Fail(controls.mode, QStringLiteral("Invalid notification mode"),
                   QStringLiteral("The field \"Notification mode\" must be selected"), kHelpNotification);
    if (!modeUsesText(held.Mode))
        return;
    const QString title = QStringLiteral("Invalid notification text");
    const qsizetype length = textBytes(held.Text).size();
    if (length < 1 || length > kMaxTextLength)
        check.Fail(controls.text, title,
                   QStringLiteral("The field \"Notification\" must be a string with 1-20 characters"),
                   kHelpNotification);
    if (const std::optional<QString> character = FirstUnsendableCharacter(held.Text))
        check.Fail(controls.text, title, UnsendableCharacterMessage(*character), kHelpNotification);
}

bool NotificationSetHandler::leftAsTheModuleHasIt(const Notification& held)
{
    return held.Enabled && held.Mode > kModeTexts.size() - 1 && !held.ModeChosen;
}

// ---------------------------------------------------------------------------------------------------------
// The page

void NotificationSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    showNotification(established_, Established);
    showNotification(closed_, Closed);
}

void NotificationSetHandler::showNotification(const Controls& controls, const Notification& held)
{
    controls.enabled->setChecked(held.Enabled != 0);
    controls.mode->setCurrentIndex(modeInList(held.Mode) ? held.Mode - 1 : -1);
    showText(controls.text, textTypingLimit_, held.Text);
    enableControls(controls, held);
}

// The mode list follows the switch; the text edit also needs a mode that sends the text.
void NotificationSetHandler::enableControls(const Controls& controls, const Notification& held)
{
    const bool on = held.Enabled != 0;
    controls.modeLabel->setEnabled(on);
    controls.mode->setEnabled(on);
    controls.textLabel->setEnabled(on);
    controls.text->setEnabled(on && modeUsesText(held.Mode));
}

void NotificationSetHandler::ControlChanged(QObject* sender)
{
    if (!takeChange(sender, established_, Established))
        takeChange(sender, closed_, Closed);
}

// The switch leaves the mode as it is; a typed mode that matches no item is no mode.
bool NotificationSetHandler::takeChange(QObject* sender, const Controls& controls, Notification& held)
{
    if (sender != controls.enabled && sender != controls.mode && sender != controls.text)
        return false;
    Modified = 1;
    if (ShowingValues())
        return true;
    if (sender == controls.enabled) {
        held.Enabled = controls.enabled->isChecked() ? 1 : 0;
    } else if (sender == controls.mode) {
        held.Mode = static_cast<std::uint8_t>(ChosenEntry(controls.mode) + 1);
        held.ModeChosen = 1;
    } else {
        held.Text = controls.text->text();
        showText(controls.text, textTypingLimit_, held.Text);
    }
    enableControls(controls, held);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

int NotificationSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Notification settings");
    saveNotification(file, {kEstablishedEnabled, kEstablishedMode, kEstablishedText}, Established);
    saveNotification(file, {kClosedEnabled, kClosedMode, kClosedText}, Closed);
    file.EndSection();
    return 1;
}

void NotificationSetHandler::saveNotification(SettingsWriter& file, const FileKeys& keys,
                                              const Notification& held) const
{
    if (!held.Enabled) {
        file.Line(keys.enabled, QStringLiteral("No"));
        return;
    }
    file.Line(keys.enabled, QStringLiteral("Yes"));
    if (held.Mode < kModeTexts.size())
        file.Line(keys.mode, QString::fromLatin1(kModeTexts[held.Mode]));
    file.Line(keys.text, held.Text);
}

int NotificationSetHandler::LoadFromFile(const SettingsFile& file)
{
    loadNotification(file, {kEstablishedEnabled, kEstablishedMode, kEstablishedText}, Established);
    loadNotification(file, {kClosedEnabled, kClosedMode, kClosedText}, Closed);
    UpdateView();
    return 1;
}

// "Yes" takes the mode (an unknown text is 0) and the text; anything else turns the notification off.
// A notification switched on without a mode is off.
void NotificationSetHandler::loadNotification(const SettingsFile& file, const FileKeys& keys,
                                              Notification& held) const
{
    const std::optional<std::uint8_t> enabled = FileValues::YesOrNo(file, keys.enabled);
    if (!enabled)
        return;
    if (!*enabled) {
        held.Enabled = 0;
        held.Mode = 0;
        return;
    }
    held.Enabled = 1;
    // Without a mode line, a mode of the module's own outside the list stays, and its text with it.
    if (!LookupSetting(file, keys.mode) && leftAsTheModuleHasIt(held))
        return;
    if (const std::optional<int> mode = FileValues::ChoiceOr(file, keys.mode, kModeTexts, 0)) {
        held.Mode = static_cast<std::uint8_t>(*mode);
        held.ModeChosen = 1;
    }
    if (const auto text = LookupSetting(file, keys.text))
        held.Text = *text;
    if (held.Mode == 0)
        held.Enabled = 0;
}
