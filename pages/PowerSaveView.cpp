/*
 * Shows the sniff and park values of the model and takes the user's edits back. Ticking a box
 * stores the switch and runs UpdateView, which fills or empties the mode's fields and opens or
 * closes them; typing in a field stores only that value and leaves the page as it is. Beside the
 * numbers, the model's Blank flags record which fields are empty, and both paths must keep them
 * current.
 */
#include "PowerSaveView.h"

#include "KeyFilter.h"
#include "SettingsFile.h"
#include "ui_PowerSavePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace {
constexpr int kMaxTypedCharacters = 5;
} // namespace

PowerSaveView::PowerSaveView(PsSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    // The position here is the index into the model's Blank, so the order must match the model's:
    // the maximum stands before the minimum in both pairs.
    fields_ = {ui->sniffMaxInt,  ui->sniffMinInt, ui->sniffAttempt,
               ui->sniffTimeout, ui->parkBeaMax,  ui->parkBeaMin};
    RouteControlEvents(Page(), Page());
    for (QLineEdit* edit : fields_)
        InstallKeyFilter(edit, NumberKeys(kMaxTypedCharacters, true));
    model_.SetObserver(this);
}

PowerSaveView::~PowerSaveView()
{
    // The observer is cleared while the page still exists; the base class deletes it after this
    // body.
    model_.SetObserver(nullptr);
}

void PowerSaveView::UpdateView()
{
    const ShowingView showing(*this);
    showValues();

    ui->sniffModeEnabled->setChecked(model_.SniffEnabled != 0);
    // The labels are greyed along with their fields. The casts give the list's items one common
    // type, which the loop needs.
    for (QWidget* control :
         {static_cast<QWidget*>(ui->sniffLabel1), static_cast<QWidget*>(ui->sniffLabel2),
          static_cast<QWidget*>(ui->sniffLabel3), static_cast<QWidget*>(ui->sniffLabel4),
          static_cast<QWidget*>(ui->sniffLabel5), static_cast<QWidget*>(ui->sniffLabel6),
          static_cast<QWidget*>(ui->sniffMaxInt), static_cast<QWidget*>(ui->sniffMinInt),
          static_cast<QWidget*>(ui->sniffAttempt), static_cast<QWidget*>(ui->sniffTimeout)})
        control->setEnabled(model_.SniffEnabled != 0);

    ui->parkModeEnabled->setChecked(model_.ParkEnabled != 0);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->parkModeLabel1), static_cast<QWidget*>(ui->parkModeLabel2),
          static_cast<QWidget*>(ui->parkModeLabel3), static_cast<QWidget*>(ui->parkBeaMax),
          static_cast<QWidget*>(ui->parkBeaMin)})
        control->setEnabled(model_.ParkEnabled != 0);
}

// A mode that is off, or has no values yet, shows empty fields. The model learns which fields are empty.
void PowerSaveView::showValues()
{
    // Setting a text again would move the cursor to the end and drop the undo history, so an equal
    // text is left alone.
    auto show = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    const PsSetHandler& m = model_;
    // A maximum of -1 stands for the whole mode having no values: both park fields are then empty,
    // even with the mode on, and the minimum is not tested itself.
    const bool park = m.ParkEnabled && m.BeaconMaxInterval != -1;
    show(ui->parkBeaMax, park ? QString::asprintf("%d", m.BeaconMaxInterval) : QString());
    show(ui->parkBeaMin, park ? QString::asprintf("%d", m.BeaconMinInterval) : QString());
    const bool sniff = m.SniffEnabled && m.SniffMaxInterval != -1;
    show(ui->sniffMaxInt, sniff ? QString::asprintf("%d", m.SniffMaxInterval) : QString());
    show(ui->sniffMinInt, sniff ? QString::asprintf("%d", m.SniffMinInterval) : QString());
    show(ui->sniffAttempt, sniff ? QString::asprintf("%d", m.SniffAttempt) : QString());
    show(ui->sniffTimeout, sniff ? QString::asprintf("%d", m.SniffTimeout) : QString());
    // The flags are taken anew from all fields, because ControlChanged returns before it sets them
    // when the change comes from this showing.
    for (std::size_t field = 0; field < fields_.size(); ++field)
        model_.Blank[field] = fields_[field]->text().isEmpty();
}

void PowerSaveView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    // What the view's own showing raises changes no held value.
    if (ShowingValues())
        return;
    const auto field = std::find(fields_.cbegin(), fields_.cend(), sender);
    // An empty field and a typed "0" both give the number 0 below; this flag is what tells them
    // apart.
    if (field != fields_.cend())
        model_.Blank[static_cast<std::size_t>(field - fields_.cbegin())] = (*field)->text().isEmpty();
    auto typed = [](const QLineEdit* edit) { return StrToIntDef(edit->text(), 0); };
    if (sender == ui->sniffModeEnabled) {
        model_.SniffEnabled = ui->sniffModeEnabled->isChecked() ? 1 : 0;
        // Switching a mode off empties its fields but not the held numbers, since the resulting
        // text changes are ignored. A sniff maximum of 800 is therefore shown again when the box
        // is ticked once more.
        UpdateView();
    } else if (sender == ui->parkModeEnabled) {
        model_.ParkEnabled = ui->parkModeEnabled->isChecked() ? 1 : 0;
        UpdateView();
    } else if (model_.ParkEnabled && sender == ui->parkBeaMax) {
        // A field's number is stored only while its mode is on. The text is not rewritten here, so
        // "007" is held as 7 and stays as typed until the next UpdateView.
        model_.BeaconMaxInterval = typed(ui->parkBeaMax);
    } else if (model_.ParkEnabled && sender == ui->parkBeaMin) {
        model_.BeaconMinInterval = typed(ui->parkBeaMin);
    } else if (model_.SniffEnabled && sender == ui->sniffMaxInt) {
        model_.SniffMaxInterval = typed(ui->sniffMaxInt);
    } else if (model_.SniffEnabled && sender == ui->sniffMinInt) {
        model_.SniffMinInterval = typed(ui->sniffMinInt);
    } else if (model_.SniffEnabled && sender == ui->sniffAttempt) {
        model_.SniffAttempt = typed(ui->sniffAttempt);
    } else if (model_.SniffEnabled && sender == ui->sniffTimeout) {
        model_.SniffTimeout = typed(ui->sniffTimeout);
    }
}
