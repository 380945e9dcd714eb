#include "ScanOutputView.h"

#include "PageLayout.h"
#include "SettingsFile.h"
#include "ui_ScanOutputPage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

#include <initializer_list>

namespace {

// The longest texts typing makes: "-90" for a power, "4096" for a scan value.
constexpr int kMaxPowerCharacters = 3;
constexpr int kMaxScanCharacters = 4;

QString numberText(std::int32_t value)
{
    return QString::asprintf("%d", value);
}
} // namespace

ScanOutputView::ScanOutputView(SopSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    ShareColumnWidths({ui->inquiryLayout, ui->pageLayout, ui->powerLayout}, 2);
    RouteControlEvents(Page(), Page());
    for (QLineEdit* edit : {ui->inqScanInt, ui->inqScanWind, ui->pageScanInt, ui->pageScanWind,
                            ui->maxTxPower, ui->defaultTxPowerText})
        InstallKeyFilter(edit,
                         [this](QChar typed, const QLineEdit& sender) { return FilterKey(sender, typed); });
    model_.SetObserver(this);
    // The page shows its start values from the beginning, so that showing them later changes nothing.
    UpdateView();
    model_.Modified = 0;
}

ScanOutputView::~ScanOutputView()
{
    model_.SetObserver(nullptr);
}

// Setting an edit's text or a check box's state here raises its change event, which reaches
// ControlChanged as the page's own showing and changes no held value.
void ScanOutputView::UpdateView()
{
    const ShowingView showing(*this);
    auto showScan = [](bool enabled, std::int32_t interval, std::int32_t scanWindow, QLineEdit* intervalEdit,
                       QLineEdit* windowEdit) {
        intervalEdit->setText(enabled ? numberText(interval) : QString());
        windowEdit->setText(enabled ? numberText(scanWindow) : QString());
    };
    showScan(model_.InquiryScanEnabled, model_.InquiryScanInterval, model_.InquiryScanWindow, ui->inqScanInt,
             ui->inqScanWind);
    showScan(model_.PageScanEnabled, model_.PageScanInterval, model_.PageScanWindow, ui->pageScanInt,
             ui->pageScanWind);
    ui->defaultTxPowerText->setText(numberText(model_.DefaultTxPower));
    ui->maxTxPower->setText(numberText(model_.MaxTxPower));
    takeFieldTexts();

    ui->inqScanEnabled->setChecked(model_.InquiryScanEnabled != 0);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->inqScanLabel1), static_cast<QWidget*>(ui->inqScanLabel2),
          static_cast<QWidget*>(ui->inqScanLabel3), static_cast<QWidget*>(ui->inqScanInt),
          static_cast<QWidget*>(ui->inqScanWind)})
        control->setEnabled(model_.InquiryScanEnabled != 0);
    ui->pageScanBox->setChecked(model_.PageScanEnabled != 0);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->pageScanLabel1), static_cast<QWidget*>(ui->pageScanLabel2),
          static_cast<QWidget*>(ui->pageScanLabel3), static_cast<QWidget*>(ui->pageScanInt),
          static_cast<QWidget*>(ui->pageScanWind)})
        control->setEnabled(model_.PageScanEnabled != 0);
}

// The model's rules see what the edits hold: an empty field, a power that is no number.
void ScanOutputView::takeFieldTexts()
{
    using Text = SopSetHandler::FieldText;
    const struct
    {
        const QLineEdit* edit;
        Text& held;
    } fields[] = {
        {ui->inqScanInt, model_.InquiryIntervalText}, {ui->inqScanWind, model_.InquiryWindowText},
        {ui->pageScanInt, model_.PageIntervalText},   {ui->pageScanWind, model_.PageWindowText},
        {ui->maxTxPower, model_.MaxTxPowerText},      {ui->defaultTxPowerText, model_.DefaultTxPowerText},
    };
    for (const auto& field : fields)
        field.held = SopSetHandler::FieldTextOf(field.edit->text());
}

// Emptying the fields of a scan that is off leaves its held values, so switching it on shows them again.
void ScanOutputView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    if (ShowingValues())
        return;
    auto typed = [](const QLineEdit* edit) { return StrToIntDef(edit->text(), 0); };
    if (sender == ui->inqScanEnabled) {
        model_.InquiryScanEnabled = ui->inqScanEnabled->isChecked() ? 1 : 0;
        UpdateView();
        return;
    }
    if (sender == ui->pageScanBox) {
        model_.PageScanEnabled = ui->pageScanBox->isChecked() ? 1 : 0;
        UpdateView();
        return;
    }
    if (sender == ui->inqScanInt) {
        if (model_.InquiryScanEnabled)
            model_.InquiryScanInterval = typed(ui->inqScanInt);
    } else if (sender == ui->inqScanWind) {
        if (model_.InquiryScanEnabled)
            model_.InquiryScanWindow = typed(ui->inqScanWind);
    } else if (sender == ui->pageScanInt) {
        if (model_.PageScanEnabled)
            model_.PageScanInterval = typed(ui->pageScanInt);
    } else if (sender == ui->pageScanWind) {
        if (model_.PageScanEnabled)
            model_.PageScanWindow = typed(ui->pageScanWind);
    } else if (sender == ui->maxTxPower) {
        model_.MaxTxPower = typed(ui->maxTxPower);
    } else if (sender == ui->defaultTxPowerText) {
        model_.DefaultTxPower = typed(ui->defaultTxPowerText);
    }
    takeFieldTexts();
}

// Digits, backspace and '-' (8 is backspace). A power takes '-' only as its first character and at most
// three characters ("-90"); a scan value at most four. A key beyond the limit is refused with a beep.
KeyVerdict ScanOutputView::FilterKey(const QLineEdit& sender, QChar key) const
{
    const bool power = &sender == ui->maxTxPower || &sender == ui->defaultTxPowerText;
    if (!IsDigitKey(key) && !IsBackspaceKey(key) && key != u'-')
        return KeyVerdict::Refuse;
    if (power && key == u'-' && !sender.text().isEmpty())
        return KeyVerdict::Refuse;
    const int limit = power ? kMaxPowerCharacters : kMaxScanCharacters;
    if (sender.text().size() >= limit && !IsBackspaceKey(key))
        return KeyVerdict::RefuseWithBeep;
    return KeyVerdict::Accept;
}
