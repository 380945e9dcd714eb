#include "NotificationSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"
#include "SendableText.h"

#include <array>

namespace {

constexpr int kHelpNotification = 94;
constexpr int kMaxTextLength = 20;

// The list's items stand for modes 1 to 3; the file also knows mode 0.
constexpr std::array<const char*, 4> kModeTexts{"Disabled", "Notification", "Remote Bluetooth address",
                                                "Notification + remote Bluetooth address"};
bool modeInList(std::uint8_t mode)
{
    return mode >= 1 && mode <= 3;
}

// Where the module does not send a text, the commands carry one zero byte.
const QByteArray kNoText(1, '\0');

QByteArray textBytes(const QString& text)
{
    return SentBytes(text);
}

const char kEstablishedEnabled[] = "Connection established notification enabled";
const char kEstablishedMode[] = "Connection established notification mode";
const char kEstablishedText[] = "Connection established notification";
const char kClosedEnabled[] = "Connection closed notification enabled";
const char kClosedMode[] = "Connection closed notification mode";
const char kClosedText[] = "Connection closed notification";
} // namespace

void NotificationSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    WrittenToModule = capabilities.ProtocolVersion() == 4 && capabilities.FirmwareKnown ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

PageOutcome NotificationSetHandler::ReadFromDevice()
{
    if (readNotification(true, Established) != PageOutcome::Done)
        return PageOutcome::Failed;
    return readNotification(false, Closed);
}

// A notification is on when the module reports a mode other than 0; a mode outside the list is shown as
// no choice and kept as the module's own until the user or a file chooses one.
PageOutcome NotificationSetHandler::readNotification(bool established, Notification& held)
{
    std::uint8_t mode = 0;
    ModuleText<20> text;
    const CommResult result =
        established ? comm->GetConnectNotification(mode, text) : comm->GetDisconnectNotification(mode, text);
    if (result != CommResult::Ok)
        return ReportReadFailure(
            established ? Opcode::GetConnectNotification : Opcode::GetDisconnectNotification, result);
    const QByteArray bytes = text.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    held.Mode = mode;
    held.ModeChosen = 0;
    held.Enabled = mode != 0 ? 1 : 0;
    held.Text = mode == 0 ? QString() : QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    ProgressStep();
    return PageOutcome::Done;
}

PageOutcome NotificationSetHandler::WriteToDevice()
{
    if (writeNotification(true, Established) != PageOutcome::Done)
        return PageOutcome::Failed;
    return writeNotification(false, Closed);
}

PageOutcome NotificationSetHandler::writeNotification(bool established, const Notification& held)
{
    if (leftAsTheModuleHasIt(held)) {
        ProgressStep();
        return PageOutcome::Done;
    }
    const std::uint8_t mode = held.Enabled ? held.Mode : 0;
    const QByteArray text = ModeUsesText(mode) ? textBytes(held.Text) : kNoText;
    const CommResult result =
        established ? comm->SetConnectNotification(mode, text) : comm->SetDisconnectNotification(mode, text);
    if (result != CommResult::Ok)
        return ReportWriteFailure(
            established ? Opcode::SetConnectNotification : Opcode::SetDisconnectNotification, result);
    ProgressStep();
    return PageOutcome::Done;
}

void NotificationSetHandler::CheckInput(InputCheck& check) const
{
    if (!WrittenToModule)
        return;
    checkNotification(check, {"ComboBoxBTConnectedNotificationMode", "EditBTConnectedNotification"},
                      Established);
    checkNotification(check, {"ComboBoxBTDisconnectedNotificationMode", "EditBTDisconnectedNotification"},
                      Closed);
}

// A mode outside the list that the module reported and nobody changed is left out of the write, as the
// module holds it; one chosen or loaded must be one of the list.
void NotificationSetHandler::checkNotification(InputCheck& check, const Fields& fields,
                                               const Notification& held) const
{
    if (!held.Enabled || leftAsTheModuleHasIt(held))
        return;
    if (!modeInList(held.Mode))
        check.Fail(QString::fromLatin1(fields.mode), QStringLiteral("Invalid notification mode"),
                   QStringLiteral("The field \"Notification mode\" must be selected"), kHelpNotification);
    if (!ModeUsesText(held.Mode))
        return;
    const QString title = QStringLiteral("Invalid notification text");
    const qsizetype length = textBytes(held.Text).size();
    if (length < 1 || length > kMaxTextLength)
        check.Fail(QString::fromLatin1(fields.text), title,
                   QStringLiteral("The field \"Notification\" must be a string with 1-20 characters"),
                   kHelpNotification);
    if (const std::optional<QString> character = FirstUnsendableCharacter(held.Text))
        check.Fail(QString::fromLatin1(fields.text), title, UnsendableCharacterMessage(*character),
                   kHelpNotification);
}

bool NotificationSetHandler::leftAsTheModuleHasIt(const Notification& held)
{
    return held.Enabled && held.Mode > kModeTexts.size() - 1 && !held.ModeChosen;
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

PageOutcome NotificationSetHandler::SaveToFile(SettingsWriter& file)
{
    file.Section("Notification settings");
    saveNotification(file, {kEstablishedEnabled, kEstablishedMode, kEstablishedText}, Established);
    saveNotification(file, {kClosedEnabled, kClosedMode, kClosedText}, Closed);
    file.EndSection();
    return PageOutcome::Done;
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

PageOutcome NotificationSetHandler::LoadFromFile(const SettingsFile& file)
{
    loadNotification(file, {kEstablishedEnabled, kEstablishedMode, kEstablishedText}, Established);
    loadNotification(file, {kClosedEnabled, kClosedMode, kClosedText}, Closed);
    ShowHeldValues();
    return PageOutcome::Done;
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
