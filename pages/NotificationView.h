#pragma once
// The view of the "Notification" page: for the established and the closed connection each, the switch,
// the mode list and the text edit, which follows the switch and a mode that sends the text.

#include "NotificationSetHandler.h"
#include "PageView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class NotificationPage;
}

class NotificationView final : public PageViewOf<Ui::NotificationPage>
{
public:
    explicit NotificationView(NotificationSetHandler& model, QWidget* parent = nullptr);
    ~NotificationView() override;

    void UpdateView() override;
    void ControlChanged(QObject* sender) override;

private:
    using Notification = NotificationSetHandler::Notification;
    struct Controls
    {
        QCheckBox* enabled;
        QLabel* modeLabel;
        QComboBox* mode;
        QLabel* textLabel;
        QLineEdit* text;
    };

    void showNotification(const Controls& controls, const Notification& held);
    void enableControls(const Controls& controls, const Notification& held);
    bool takeChange(QObject* sender, const Controls& controls, Notification& held);

    NotificationSetHandler& model_;
    Controls established_;
    Controls closed_;
    int textTypingLimit_ = 0;
};
