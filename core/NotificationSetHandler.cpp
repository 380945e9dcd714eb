#include "NotificationSetHandler.h"

#include "FileValues.h"
#include "Opcodes.h"
#include "SendableText.h"

#include <array>

namespace {

constexpr int kHelpNotification = 94;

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
    checkNotification(check, kEstablishedKeys, Established);
    checkNotification(check, kClosedKeys, Closed);
}

// A mode outside the list that the module reported and nobody changed is left out of the write, as the
// module holds it; one chosen or loaded must be one of the list.
void NotificationSetHandler::checkNotification(InputCheck& check, const FileKeys& keys,
                                               const Notification& held) const
{
    if (!held.Enabled || leftAsTheModuleHasIt(held))
        return;
    if (!modeInList(held.Mode))
        check.Fail(
            QString::fromLatin1(RowOf(keys.mode)->control),
            QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid notification mode")),
            QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "The field \"Notification mode\" must be selected")),
            kHelpNotification);
    if (!ModeUsesText(held.Mode))
        return;
    const SettingRow<NotificationSetHandler>& text = *RowOf(keys.text);
    const QString field = QString::fromLatin1(text.control);
    const QString title = QStringLiteral(QT_TRANSLATE_NOOP("CoreText", "Invalid notification text"));
    if (!text.range->Holds(textBytes(held.Text).size()))
        check.Fail(field, title,
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "CoreText", "The field \"Notification\" must be a string with 1-20 characters")),
                   kHelpNotification);
    if (const std::optional<QString> character = FirstUnsendableCharacter(held.Text))
        check.Fail(field, title, UnsendableCharacterMessage(*character), kHelpNotification);
}

bool NotificationSetHandler::leftAsTheModuleHasIt(const Notification& held)
{
    return held.Enabled && held.Mode > kModeTexts.size() - 1 && !held.ModeChosen;
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// Each notification's switch, then its mode (a mode of the module's own outside the list has no line)
// and its text while it is switched on.
template <NotificationSetHandler::Notification NotificationSetHandler::*held,
          const NotificationSetHandler::FileKeys& keys>
void NotificationSetHandler::addRows(std::vector<SettingRow<NotificationSetHandler>>& rows,
                                     const char* enabledControl, const char* modeControl,
                                     const char* textControl)
{
    using Self = NotificationSetHandler;
    static constexpr char kSection[] = "Notification settings";
    rows.push_back(
        {.section = kSection,
         .key = keys.enabled,
         .text = [](const Self& m) { return QString::fromLatin1((m.*held).Enabled ? "Yes" : "No"); },
         .load = [](Self& m, const SettingsFile& file,
                    std::string_view) { loadEnabled(file, keys, m.*held); },
         .control = enabledControl});
    rows.push_back(
        {.section = kSection,
         .key = keys.mode,
         .text =
             [](const Self& m) {
                 return (m.*held).Mode < kModeTexts.size() ? QString::fromLatin1(kModeTexts[(m.*held).Mode])
                                                           : QString::number((m.*held).Mode);
             },
         .load = [](Self& m, const SettingsFile& file, std::string_view) { loadMode(file, keys, m.*held); },
         .saved = [](const Self& m) { return (m.*held).Enabled && (m.*held).Mode < kModeTexts.size(); },
         .control = modeControl});
    rows.push_back(
        {.section = kSection,
         .key = keys.text,
         .text = [](const Self& m) { return (m.*held).Text; },
         .load = [](Self& m, const SettingsFile& file, std::string_view) { loadText(file, keys, m.*held); },
         .saved = [](const Self& m) { return (m.*held).Enabled != 0; },
         .range = ValueRange{1, 20},
         .control = textControl});
}

const std::vector<SettingRow<NotificationSetHandler>>& NotificationSetHandler::Rows()
{
    static const std::vector<SettingRow<NotificationSetHandler>> rows = [] {
        std::vector<SettingRow<NotificationSetHandler>> all;
        addRows<&NotificationSetHandler::Established, kEstablishedKeys>(
            all, "CheckBoxBTConnectedNotificationEnabled", "ComboBoxBTConnectedNotificationMode",
            "EditBTConnectedNotification");
        addRows<&NotificationSetHandler::Closed, kClosedKeys>(
            all, "CheckBoxBTDisconnectedNotificationEnabled", "ComboBoxBTDisconnectedNotificationMode",
            "EditBTDisconnectedNotification");
        return all;
    }();
    return rows;
}

PageOutcome NotificationSetHandler::SaveToFile(SettingsWriter& file)
{
    return SaveRows(file);
}

PageOutcome NotificationSetHandler::LoadFromFile(const SettingsFile& file)
{
    LoadRows(file);
    ShowHeldValues();
    return PageOutcome::Done;
}

// "Yes" takes the mode (an unknown text is 0) and the text; anything else turns the notification off.
// A notification switched on without a mode is off.
void NotificationSetHandler::loadEnabled(const SettingsFile& file, const FileKeys& keys, Notification& held)
{
    const std::optional<std::uint8_t> enabled = FileValues::YesOrNo(file, keys.enabled);
    if (!enabled)
        return;
    held.Enabled = *enabled;
    if (!*enabled)
        held.Mode = 0;
}

// The mode and the text come from a file that switches the notification on. Without a mode line, a mode
// of the module's own outside the list stays, and its text with it.
bool NotificationSetHandler::takesModeAndText(const SettingsFile& file, const FileKeys& keys,
                                              const Notification& held)
{
    if (LookupSetting(file, keys.enabled) != QStringLiteral("Yes"))
        return false;
    return LookupSetting(file, keys.mode) || !leftAsTheModuleHasIt(held);
}

void NotificationSetHandler::loadMode(const SettingsFile& file, const FileKeys& keys, Notification& held)
{
    if (!takesModeAndText(file, keys, held))
        return;
    if (const std::optional<int> mode = FileValues::ChoiceOr(file, keys.mode, kModeTexts, 0)) {
        held.Mode = static_cast<std::uint8_t>(*mode);
        held.ModeChosen = 1;
    }
}

void NotificationSetHandler::loadText(const SettingsFile& file, const FileKeys& keys, Notification& held)
{
    if (!takesModeAndText(file, keys, held))
        return;
    if (const auto text = LookupSetting(file, keys.text))
        held.Text = *text;
    if (held.Mode == 0)
        held.Enabled = 0;
}
