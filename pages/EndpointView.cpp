#include "EndpointView.h"

#include "AddressEdits.h"
#include "GreyCaption.h"
#include "KeyFilter.h"
#include "PageLayout.h"
#include "ui_EndpointPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

EndpointView::EndpointView(EndpSetHandler& model, QWidget* parent)
    : DeviceModeView(model, parent)
    , model_(model)
{
    // The security list's entries carry the security mode they choose.
    ui->secBox->setItemData(0, 1); // "No authentication"
    ui->secBox->setItemData(1, 2); // "Require passkey"
    ui->secBox->setItemData(2, 3); // "Require paired device"
    ShareColumnWidths({ui->modeLayout, ui->passkeyLayout, ui->pairedLayout}, 1);
    TakeParts({*ui->endpointRadio, AddressEdits(*ui->ea1, *ui->ea2, *ui->ea3, *ui->ea4, *ui->ea5, *ui->ea6),
               *ui->endpFindButton, *ui->endpPairButton, KeyVerdict::Refuse});
    model_.SetObserver(this);
}

EndpointView::~EndpointView()
{
    model_.SetObserver(nullptr);
}

// Setting the edits' texts and the check boxes' states raises their change events, which come back
// through ControlChanged as a user's edit would; the security list's selection raises none.
void EndpointView::UpdateView()
{
    const ShowingView showing(*this);
    const bool endpoint = model_.EndpointMode != 0;
    ui->secLabel->setEnabled(endpoint);
    ui->secBox->setEnabled(endpoint);
    SetRadioChecked(*ui->endpointRadio, endpoint);

    // A security mode the list does not hold selects no entry.
    ui->secBox->setCurrentIndex(ui->secBox->findData(model_.SecurityMode));

    const int security = model_.SecurityMode;
    const bool noAuth = endpoint && security == 1;
    SetCaptionGrey(ui->groupEndpNoAuth, !noAuth);
    ui->allowAllAddrCheck->setEnabled(noAuth);
    setEnabled({ui->ea1, ui->ea2, ui->ea3, ui->ea4, ui->ea5, ui->ea6, ui->endAddrLabel, ui->endpFindButton},
               noAuth && !model_.AcceptAll);

    const bool passkey = endpoint && security == 2;
    SetCaptionGrey(ui->groupEndpPasskey, !passkey);
    setEnabled({ui->reqEncCheck, ui->PinCodeLabel1, ui->pinCodeText}, passkey);

    const bool paired = endpoint && security == 3;
    SetCaptionGrey(ui->groupEndpPaired, !paired);
    setEnabled({ui->pairReqEnc, ui->pairedLabel, ui->endpPairDev, ui->endpPairButton}, paired);

    showAddresses(*ui->endpPairDev);
    ui->allowAllAddrCheck->setChecked(model_.AcceptAll != 0);
    ui->pairReqEnc->setChecked(model_.RequireEncryption != 0);
    ui->reqEncCheck->setChecked(model_.RequireEncryption != 0);
    // A longer passkey (from a file) is shown whole, so that validation sees it, not a cut one.
    ui->pinCodeText->setMaxLength(
        static_cast<int>(std::max<qsizetype>(EndpSetHandler::kMaxPasskeyBytes, model_.Passkey.size())));
    ui->pinCodeText->setText(model_.Passkey);
}

void EndpointView::ControlChanged(QObject* sender)
{
    if (!takeControlEvent(
            sender, {ui->allowAllAddrCheck, ui->reqEncCheck, ui->pairReqEnc, ui->pinCodeText, ui->secBox}))
        return;
    if (sender == ui->secBox) {
        if (const QVariant mode = ui->secBox->currentData(); mode.isValid())
            model_.SecurityMode = mode.toInt();
        UpdateView();
    } else if (sender == ui->allowAllAddrCheck) {
        model_.AcceptAll = ui->allowAllAddrCheck->isChecked() ? 1 : 0;
        UpdateView();
    } else if (sender == ui->reqEncCheck) {
        model_.RequireEncryption = ui->reqEncCheck->isChecked() ? 1 : 0;
    } else if (sender == ui->pairReqEnc) {
        model_.RequireEncryption = ui->pairReqEnc->isChecked() ? 1 : 0;
    } else if (sender == ui->pinCodeText) {
        model_.Passkey = ui->pinCodeText->text();
    }
}
