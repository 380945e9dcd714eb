#pragma once
// The "Notification" page of generation-4 modules: what the module tells its serial host when a Bluetooth
// connection has been established and when it has been closed: a text of the user's choice, the remote
// device's address, or both; each notification with its own switch, mode and text.

#include "SetHandler.h"
#include "SettingsTable.h"

#include <QString>

#include <cstdint>

class NotificationSetHandler final : public SetHandler, public TabledSettings<NotificationSetHandler>
{
public:
    PageOutcome ReadFromDevice() override;
    PageOutcome WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    PageOutcome SaveToFile(SettingsWriter& file) override;
    PageOutcome LoadFromFile(const SettingsFile& file) override;
    void TakeCapabilities(const ModuleCapabilities& capabilities) override;

    // One notification. Both start disabled with an empty text.
    struct Notification
    {
        std::uint8_t Enabled = 0; // 1: the notification is sent
        std::uint8_t Mode = 0;    // 0 disabled, 1 text, 2 remote address, 3 text and remote address
        QString Text;             // the text of modes 1 and 3, 1 to 20 characters when valid
        // 1 when the mode came from the user or a file, 0 when it is the module's own (or the start value).
        std::uint8_t ModeChosen = 0;
    };
    Notification Established;
    Notification Closed;

    // The page is written only to generation-4 modules with known firmware; only then is it checked.
    std::uint8_t WrittenToModule = 0;

    // The mode that sends the notification's text (1 and 3).
    static bool ModeUsesText(std::uint8_t mode) { return mode == 1 || mode == 3; }

    // The page's settings-file lines.
    static const std::vector<SettingRow<NotificationSetHandler>>& Rows();

private:
    struct FileKeys
    {
        const char* enabled;
        const char* mode;
        const char* text;
    };
    static constexpr FileKeys kEstablishedKeys{"Connection established notification enabled",
                                               "Connection established notification mode",
                                               "Connection established notification"};
    static constexpr FileKeys kClosedKeys{"Connection closed notification enabled",
                                          "Connection closed notification mode",
                                          "Connection closed notification"};

    template <Notification NotificationSetHandler::*held, const FileKeys& keys>
    static void addRows(std::vector<SettingRow<NotificationSetHandler>>& rows, const char* enabledControl,
                        const char* modeControl, const char* textControl);

    PageOutcome readNotification(bool established, Notification& held);
    PageOutcome writeNotification(bool established, const Notification& held);
    void checkNotification(InputCheck& check, const FileKeys& keys, const Notification& held) const;
    // An enabled notification whose mode is the module's own and outside the list: not written, not checked.
    static bool leftAsTheModuleHasIt(const Notification& held);
    static void loadEnabled(const SettingsFile& file, const FileKeys& keys, Notification& held);
    static bool takesModeAndText(const SettingsFile& file, const FileKeys& keys, const Notification& held);
    static void loadMode(const SettingsFile& file, const FileKeys& keys, Notification& held);
    static void loadText(const SettingsFile& file, const FileKeys& keys, Notification& held);
};
