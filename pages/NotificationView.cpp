#include "NotificationView.h"

#include "ui_NotificationPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// The list's entries stand for modes 1 to 3, each carrying its mode.
void numberModes(QComboBox* box)
{
    for (int entry = 0; entry < box->count(); ++entry)
        box->setItemData(entry, entry + 1);
}

// The edit limits what is typed; a longer text from a file is shown whole, so that validation sees it as
// it is, and typing cannot make it longer still.
void showText(QLineEdit* edit, int typingLimit, const QString& text)
{
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(typingLimit, text.size())));
    edit->setText(text);
}
} // namespace

NotificationView::NotificationView(NotificationSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
    , established_{ui->CheckBoxBTConnectedNotificationEnabled, ui->LabelNotificationModeEstablished,
                   ui->ComboBoxBTConnectedNotificationMode, ui->LabelNotificationEstablished,
                   ui->EditBTConnectedNotification}
    , closed_{ui->CheckBoxBTDisconnectedNotificationEnabled, ui->LabelNotificationModeClosed,
              ui->ComboBoxBTDisconnectedNotificationMode, ui->LabelNotificationClosed,
              ui->EditBTDisconnectedNotification}
{
    textTypingLimit_ = ui->EditBTConnectedNotification->maxLength();
    for (const Controls* controls : {&established_, &closed_}) {
        numberModes(controls->mode);
        controls->mode->lineEdit()->setPlaceholderText(
            QCoreApplication::translate("NotificationPage", "Choose mode"));
    }
    RouteControlEvents(Page(), Page());
    model_.SetObserver(this);
}

NotificationView::~NotificationView()
{
    model_.SetObserver(nullptr);
}

void NotificationView::UpdateView()
{
    const ShowingView showing(*this);
    showNotification(established_, model_.Established);
    showNotification(closed_, model_.Closed);
}

// A mode outside the list selects no entry.
void NotificationView::showNotification(const Controls& controls, const Notification& held)
{
    controls.enabled->setChecked(held.Enabled != 0);
    controls.mode->setCurrentIndex(controls.mode->findData(int{held.Mode}));
    showText(controls.text, textTypingLimit_, held.Text);
    enableControls(controls, held);
}

// The mode list follows the switch; the text edit also needs a mode that sends the text.
void NotificationView::enableControls(const Controls& controls, const Notification& held)
{
    const bool on = held.Enabled != 0;
    controls.modeLabel->setEnabled(on);
    controls.mode->setEnabled(on);
    controls.textLabel->setEnabled(on);
    controls.text->setEnabled(on && NotificationSetHandler::ModeUsesText(held.Mode));
}

void NotificationView::ControlChanged(QObject* sender)
{
    if (!takeChange(sender, established_, model_.Established))
        takeChange(sender, closed_, model_.Closed);
}

// The switch leaves the mode as it is; a typed mode that matches no item is no mode.
bool NotificationView::takeChange(QObject* sender, const Controls& controls, Notification& held)
{
    if (sender != controls.enabled && sender != controls.mode && sender != controls.text)
        return false;
    model_.Modified = 1;
    if (ShowingValues())
        return true;
    if (sender == controls.enabled) {
        held.Enabled = controls.enabled->isChecked() ? 1 : 0;
    } else if (sender == controls.mode) {
        const int entry = ChosenEntry(controls.mode);
        held.Mode = static_cast<std::uint8_t>(entry < 0 ? 0 : controls.mode->itemData(entry).toInt());
        held.ModeChosen = 1;
    } else {
        held.Text = controls.text->text();
        showText(controls.text, textTypingLimit_, held.Text);
    }
    enableControls(controls, held);
    return true;
}
