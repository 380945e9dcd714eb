#include "SetHandler.h"

#include "TErrorForm.h"
#include "TProgForm.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWidget>

// Returns -1 in both cases, so a page can return it straight from its read or write and end there,
// as the serial page does.
int SetHandler::reportCommandFailure(bool writing, std::uint8_t opcode, int result)
{
    // A command held back by a stop is no failure of the module's: whoever asked for the stop says where
    // it ended.
    if (result == COMM_STOPPED)
        return -1;
    ErrorForm->Category = QStringLiteral("communication");
    ErrorForm->ErrorTitle =
        writing ? QStringLiteral("Could not write parameter") : QStringLiteral("Could not read parameter");
    // The high byte tells the direction and the low byte is the opcode: opcode 0x12 gives 0x0112
    // for a read and 0x0212 for a write.
    ErrorForm->ErrorCode = (writing ? 0x0200 : 0x0100) + opcode;
    ErrorForm->ClearDescription();
    ErrorForm->AddDescriptionLine(
        writing ? QStringLiteral("A communication error occured when writing information to the device.")
                : QStringLiteral("A communication error occured when reading information from the device."));
    ErrorForm->AddDescriptionLine(QStringLiteral("The reason was: ") + comm->ResultText(result));
    ErrorForm->ShowModal();
    return -1;
}

int SetHandler::ReportReadFailure(std::uint8_t opcode, int result)
{
    return reportCommandFailure(false, opcode, result);
}

int SetHandler::ReportWriteFailure(std::uint8_t opcode, int result)
{
    return reportCommandFailure(true, opcode, result);
}

int SetHandler::ReportInputError(const QString& title, const QString& message, std::optional<int> helpContext)
{
    // Zero stands here because no command was involved; the codes of failed commands start at
    // 0x0100.
    ErrorForm->Category = QStringLiteral("Invalid input value");
    ErrorForm->ErrorTitle = title;
    ErrorForm->ErrorCode = 0;
    if (helpContext)
        ErrorForm->ErrorHelpContext = *helpContext;
    ErrorForm->ClearDescription();
    ErrorForm->AddDescriptionLine(message);
    ErrorForm->ShowModal();
    return -1;
}

void SetHandler::ProgressStep()
{
    // Progress display is optional, so pages may report their steps without testing for it.
    if (progress)
        progress->Step();
}

void SetHandler::controlEvent(QObject* sender)
{
    ControlChanged(sender);
    // A change raised by the view's own showing needs no second showing: the view is being shown.
    if (viewFollowsChanges_ && !ShowingValues())
        UpdateView();
}

void SetHandler::RouteControlEvents(QWidget* page, QObject* context)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(edit->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue; // the line edit inside a combo box or a spin box belongs to that box
        QObject::connect(edit, &QLineEdit::textChanged, context, [this, edit] { controlEvent(edit); });
    }
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, context, [this, box] { controlEvent(box); });
    for (QRadioButton* button : page->findChildren<QRadioButton*>())
        QObject::connect(button, &QRadioButton::toggled, context, [this, button](bool checked) {
            if (checked)
                controlEvent(button);
        });
    for (QComboBox* box : page->findChildren<QComboBox*>()) {
        QObject::connect(box, &QComboBox::activated, context, [this, box] { controlEvent(box); });
        if (QLineEdit* typed = box->lineEdit()) {
            // What is typed chooses an entry only when it matches one (ChosenEntry); Return adds nothing.
            box->setInsertPolicy(QComboBox::NoInsert);
            QObject::connect(typed, &QLineEdit::textEdited, context, [this, box] { controlEvent(box); });
        }
    }
    for (QAbstractSlider* slider : page->findChildren<QAbstractSlider*>()) {
        if (qobject_cast<QScrollBar*>(slider))
            continue; // the scroll bars of lists and text views
        QObject::connect(slider, &QAbstractSlider::valueChanged, context,
                         [this, slider] { controlEvent(slider); });
    }
    for (QSpinBox* box : page->findChildren<QSpinBox*>())
        QObject::connect(box, &QSpinBox::valueChanged, context, [this, box] { controlEvent(box); });
}

void SetHandler::RunDialog(const std::function<void()>& dialog)
{
    // Without a window the dialog is simply run in place.
    if (window)
        window->RunPageDialog(*this, dialog);
    else
        dialog();
}

void SetHandler::TellDeviceModeChosen()
{
    if (window)
        window->DeviceModeChosen(*this);
    else
        ActivateMode();
}

// Lists the controls that hold a value, at any depth below the page. A combo or spin box appears
// once, as the box and not its inner line edit; scroll bars are left out although they are sliders
// too.
QList<QWidget*> ValueControlsOf(const QWidget* page)
{
    QList<QWidget*> controls;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(widget)) {
            if (!qobject_cast<QComboBox*>(widget->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
                controls << widget;
        } else if (qobject_cast<QAbstractSlider*>(widget)) {
            if (!qobject_cast<QScrollBar*>(widget))
                controls << widget;
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
                   qobject_cast<QComboBox*>(widget) || qobject_cast<QSpinBox*>(widget)) {
            controls << widget;
        }
    }
    return controls;
}

int ChosenEntry(const QComboBox* box)
{
    // In an editable box the current index need not follow what is typed, so the text decides.
    // With entries "100" and "200", typing "20" gives -1 even if "100" is still the current entry;
    // differing case does not match either.
    if (!box->isEditable())
        return box->currentIndex();
    const int entry = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return entry;
}
