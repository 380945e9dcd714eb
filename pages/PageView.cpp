#include "PageView.h"

#include "CoreTexts.h"
#include "FieldMarks.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

void PageView::controlEvent(QObject* sender)
{
    ControlChanged(sender);
    // A change raised by the view's own showing needs no second showing: the view is being shown.
    if (viewFollowsChanges_ && !ShowingValues())
        UpdateView();
    if (!ShowingValues())
        unmarkMendedFields();
}

// ---------------------------------------------------------------------------------------------------------
// The marks of faulty fields

void PageView::MarkFaultyFields(const QWidget* left)
{
    if (closing_ || !model_.PrepareFieldCheck())
        return;
    showMarks(model_.Faults(), left);
}

// A field stays marked only while it still fails; no field is newly marked here.
void PageView::unmarkMendedFields()
{
    if (marked_.empty() || closing_)
        return;
    model_.PrepareFieldCheck();
    std::vector<InputFault> still;
    for (const InputFault& fault : model_.Faults()) {
        const bool wasMarked = std::any_of(marked_.cbegin(), marked_.cend(),
                                           [&fault](const InputFault& m) { return m.field == fault.field; });
        if (wasMarked)
            still.push_back(fault);
    }
    showMarks(std::move(still), nullptr);
}

QWidget* PageView::fieldNamed(const QString& name) const
{
    if (name.isEmpty() || !Page())
        return nullptr;
    return Page()->findChild<QWidget*>(name);
}

// Each field is marked with the first of its faults; fields no longer among them lose their mark.
void PageView::showMarks(std::vector<InputFault> faults, const QWidget* left)
{
    std::vector<InputFault> perField;
    for (InputFault& fault : faults) {
        const bool seen = std::any_of(perField.cbegin(), perField.cend(),
                                      [&fault](const InputFault& f) { return f.field == fault.field; });
        if (fieldNamed(fault.field) && !seen)
            perField.push_back(std::move(fault));
    }
    for (const InputFault& old : marked_) {
        const bool still = std::any_of(perField.cbegin(), perField.cend(),
                                       [&old](const InputFault& f) { return f.field == old.field; });
        if (!still)
            if (QWidget* field = fieldNamed(old.field))
                FieldMarks::Mark(*field, QString());
    }
    for (const InputFault& fault : perField)
        FieldMarks::Mark(*fieldNamed(fault.field), CoreTexts::ShownReason(fault));
    marked_ = std::move(perField);
    if (!window)
        return;
    const auto leftOne = std::find_if(marked_.cbegin(), marked_.cend(), [left](const InputFault& f) {
        return left && f.field == left->objectName();
    });
    const InputFault* shown = leftOne != marked_.cend() ? &*leftOne
                              : marked_.empty()         ? nullptr
                                                        : &marked_.front();
    window->FieldFaultsMarked(*this, shown);
}

namespace {
// Leaving a value control of a page (the focus goes elsewhere, not to the control's own list or to
// another window) runs the page's rules. The line edit inside a combo or spin box counts as its box.
class FieldLeaveWatcher final : public QObject
{
public:
    FieldLeaveWatcher(QObject* parent, std::function<void(QWidget*)> left)
        : QObject(parent)
        , left_(std::move(left))
    {
    }
    void Watch(QWidget* field)
    {
        fields_.insert(field, field);
        field->installEventFilter(this);
        for (QLineEdit* inner : field->findChildren<QLineEdit*>()) {
            fields_.insert(inner, field);
            inner->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* field = fields_.value(watched);
        const QWidget* now = QApplication::focusWidget();
        if (!field || (now && (now == field || field->isAncestorOf(now))))
            return false;
        left_(field);
        return false;
    }

private:
    std::function<void(QWidget*)> left_;
    QHash<QObject*, QWidget*> fields_;
};
} // namespace

void PageView::watchFieldsLeft(QWidget* page, QObject* context)
{
    auto* watcher = new FieldLeaveWatcher(context, [this](QWidget* field) { MarkFaultyFields(field); });
    for (QWidget* field : ValueControlsOf(page))
        watcher->Watch(field);
}

void PageView::RouteControlEvents(QWidget* page, QObject* context)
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
    watchFieldsLeft(page, context);
}

void PageView::RunDialog(const std::function<void()>& dialog)
{
    if (window)
        window->RunPageDialog(*this, dialog);
    else
        dialog();
}

void PageView::TellDeviceModeChosen()
{
    if (window)
        window->DeviceModeChosen(*this);
    else
        model_.ActivateMode();
}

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

QLineEdit* FirstEmptyOrFirst(std::span<QLineEdit* const> edits)
{
    for (QLineEdit* edit : edits)
        if (edit->text().isEmpty())
            return edit;
    return edits.empty() ? nullptr : edits.front();
}

int ChosenEntry(const QComboBox* box)
{
    if (!box->isEditable())
        return box->currentIndex();
    const int entry = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return entry;
}
