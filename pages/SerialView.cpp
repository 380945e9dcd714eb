#include "SerialView.h"

#include "KeyFilter.h"
#include "NotAvailable.h"
#include "PageLayout.h"
#include "SettingsFile.h"
#include "ui_SerialPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace {

constexpr int kMaxTypedDigits = 4;

const QString kNotAvailable = NotAvailableText();

// The value edit: digits and backspace only, at most four digits by typing; a key beyond the fourth is
// refused with a beep.
KeyVerdict baudValueKey(QChar typed, const QLineEdit& edit)
{
    if (!IsBackspaceKey(typed) && edit.text().size() >= kMaxTypedDigits)
        return KeyVerdict::RefuseWithBeep;
    if (!IsDigitKey(typed) && !IsBackspaceKey(typed))
        return KeyVerdict::Refuse;
    return KeyVerdict::Accept;
}

// The entries of a list, in the form's order, carry the held values `first`, `first` + 1, ...
void numberEntries(QComboBox* box, int first)
{
    for (int entry = 0; entry < box->count(); ++entry)
        box->setItemData(entry, first + entry);
}
} // namespace

SerialView::SerialView(SerSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    ShareColumnWidths({ui->settingsLayout, ui->userRateLayout}, 2);
    numberEntries(ui->ParityBox, 0);
    numberEntries(ui->dataBitsBox, 5);
    numberEntries(ui->stopBitsBox, 1);
    numberEntries(ui->flowBox, 0);
    RouteControlEvents(Page(), Page());
    InstallKeyFilter(ui->baudvalue, baudValueKey);
    model_.SetObserver(this);
}

SerialView::~SerialView()
{
    model_.SetObserver(nullptr);
}

// Setting the value edit's text or the check box's state from here raises their change events, which come
// back through ControlChanged as the view's own showing; the combo boxes' selections raise none.
void SerialView::UpdateView()
{
    const ShowingView showing(*this);
    ui->groupUserDefinedBaud->setVisible(model_.FirmwareKnown && model_.AdvancedShown);

    if (model_.UserBaudValue != 0) {
        ui->baudCap->setText(SerSetHandler::UserRateText(model_.UserBaudValue));
        ui->baudvalue->setText(QString::asprintf("%d", static_cast<int>(model_.UserBaudValue)));
    } else {
        ui->baudCap->setText(kNotAvailable);
    }

    ui->udbEnabled->setChecked(model_.UserBaudEnabled != 0);
    showUserRateControls(model_.UserBaudEnabled != 0);

    addHigherRates();
    selectBaudEntry();
    selectChoices();

    // The QZ300 family's flow control is fixed to on (the model holds it so).
    if (model_.FamilyQZ300) {
        ui->flowBox->setCurrentIndex(ui->flowBox->findData(1));
        ui->flowBox->setEnabled(false);
    }
}

// The higher rates go after the rates already listed, before a "User defined" entry if there is one.
void SerialView::addHigherRates()
{
    QStringList rates;
    if (model_.FamilyQZ300 && !ExtraRatesAdded) {
        for (int index = SerSetHandler::StandardRateCount + 1; index <= SerSetHandler::RateCount; ++index)
            rates << SerSetHandler::RateText(index);
    } else if (model_.ProductId5 && !ExtraRatesAdded) {
        rates << SerSetHandler::RateText(SerSetHandler::StandardRateCount + 1);
    }
    if (rates.isEmpty())
        return;
    ui->BaudrateBox->insertItems(rateEntryCount(), rates);
    if (UserBaudEntry != -1)
        UserBaudEntry += static_cast<int>(rates.size());
    ExtraRatesAdded = 1;
}

// The rates' entries stand at their baud index - 1.
void SerialView::selectBaudEntry()
{
    QComboBox* box = ui->BaudrateBox;
    const int baudIndex = model_.BaudIndex;
    const bool userEnabled = model_.UserBaudEnabled != 0;
    if (baudIndex >= 1 && baudIndex <= SerSetHandler::RateCount)
        box->setCurrentIndex(baudIndex - 1 < box->count() ? baudIndex - 1 : -1);
    if (userEnabled && UserBaudEntry == -1) {
        box->addItem(QCoreApplication::translate("SerialPage", "User defined"));
        UserBaudEntry = box->count() - 1;
        box->setCurrentIndex(UserBaudEntry);
    }
    if (!userEnabled && UserBaudEntry != -1) {
        box->removeItem(UserBaudEntry);
        UserBaudEntry = -1;
    }
    if (userEnabled)
        box->setCurrentIndex(UserBaudEntry);
}

int SerialView::rateEntryCount() const
{
    return ui->BaudrateBox->count() - (UserBaudEntry != -1 ? 1 : 0);
}

// A held value outside a box's entries leaves that box as it was.
void SerialView::selectChoices()
{
    auto select = [](QComboBox* box, int value) {
        if (const int entry = box->findData(value); entry >= 0)
            box->setCurrentIndex(entry);
    };
    select(ui->ParityBox, model_.Parity);
    select(ui->dataBitsBox, model_.DataBits);
    select(ui->stopBitsBox, model_.StopBits);
    select(ui->flowBox, model_.FlowControl);
}

void SerialView::showUserRateControls(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(ui->baudvalue), static_cast<QWidget*>(ui->udbLabel1),
                             static_cast<QWidget*>(ui->udbLabel2), static_cast<QWidget*>(ui->udbLabel3),
                             static_cast<QWidget*>(ui->ubdLabel4), static_cast<QWidget*>(ui->baudCap)})
        control->setEnabled(enabled);
}

void SerialView::ControlChanged(QObject* sender)
{
    // What the view's own showing raises marks the page as an edit would, and changes no held value.
    if (ShowingValues()) {
        if (sender == ui->udbEnabled || sender == ui->baudvalue)
            model_.Modified = 1;
        return;
    }
    // The value edit's text as a divisor: 0 when it is empty or not a number.
    auto typedValue = [this] { return static_cast<std::uint32_t>(StrToIntDef(ui->baudvalue->text(), 0)); };
    auto chosenValue = [](const QComboBox* box) { return box->currentData().toInt(); };

    if (sender == ui->udbEnabled) {
        model_.Modified = 1;
        model_.UserBaudEnabled = ui->udbEnabled->isChecked() ? 1 : 0;
        showUserRateControls(model_.UserBaudEnabled != 0);
        model_.UserBaudValue = typedValue();
        UpdateView();
    } else if (sender == ui->baudvalue) {
        model_.Modified = 1;
        model_.UserBaudValue = typedValue();
        UpdateView();
    } else if (sender == ui->BaudrateBox) {
        model_.Modified = 1;
        const int entry = ui->BaudrateBox->currentIndex();
        if (entry >= 0 && entry < rateEntryCount()) {
            model_.BaudIndex = entry + 1;
            model_.UserBaudEnabled = 0;
        }
        UpdateView();
    } else if (sender == ui->ParityBox) {
        model_.Modified = 1;
        model_.Parity = chosenValue(ui->ParityBox);
    } else if (sender == ui->dataBitsBox) {
        model_.Modified = 1;
        model_.DataBits = chosenValue(ui->dataBitsBox);
    } else if (sender == ui->stopBitsBox) {
        model_.Modified = 1;
        model_.StopBits = chosenValue(ui->stopBitsBox);
    } else if (sender == ui->flowBox) {
        model_.Modified = 1;
        model_.FlowControl = chosenValue(ui->flowBox);
    }
}
