#pragma once
// The "Notification" page of generation-4 modules: what the module tells its serial host when a Bluetooth
// connection has been established and when it has been closed: a text of the user's choice, the remote
// device's address, or both; each notification with its own switch, mode and text.

#include "PageView.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class NotificationPage;
}

class NotificationSetHandler final : public PageHandler<Ui::NotificationPage>
{
public:
    explicit NotificationSetHandler(QWidget* parent = nullptr);
    ~NotificationSetHandler() override;

    int ReadFromDevice() override;
    int WriteToDevice() override;
    void CheckInput(InputCheck& check) const override;
    int SaveToFile(SettingsWriter& file) override;
    int LoadFromFile(const SettingsFile& file) override;
    void UpdateView() override;
    void ControlChanged(QObject* sender) override;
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

private:
    struct Controls
    {
        QCheckBox* enabled;
        QLabel* modeLabel;
        QComboBox* mode;
        QLabel* textLabel;
        QLineEdit* text;
    };
    struct FileKeys
    {
        const char* enabled;
        const char* mode;
        const char* text;
    };

    int readNotification(bool established, Notification& held);
    int writeNotification(bool established, const Notification& held);
    void checkNotification(InputCheck& check, const Controls& controls, const Notification& held) const;
    // An enabled notification whose mode is the module's own and outside the list: not written, not checked.
    static bool leftAsTheModuleHasIt(const Notification& held);
    void saveNotification(SettingsWriter& file, const FileKeys& keys, const Notification& held) const;
    void loadNotification(const SettingsFile& file, const FileKeys& keys, Notification& held) const;
    void showNotification(const Controls& controls, const Notification& held);
    void enableControls(const Controls& controls, const Notification& held);
    bool takeChange(QObject* sender, const Controls& controls, Notification& held);

    Controls established_;
    Controls closed_;
    int textTypingLimit_ = 0;
};
