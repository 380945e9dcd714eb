#include "ConnectingView.h"

#include "AddressEdits.h"
#include "GreyCaption.h"
#include "KeyFilter.h"
#include "PageLayout.h"
#include "ui_ConnectingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

ConnectingView::ConnectingView(ConSetHandler& model, QWidget* parent)
    : DeviceModeView(model, parent)
    , model_(model)
{
    // The security list's entries carry the security mode they choose.
    ui->conSecBox->setItemData(0, 1); // "Connect without passkey"
    ui->conSecBox->setItemData(1, 3); // "Connect to paired device"
    ShareColumnWidths({ui->modeLayout, ui->pairedLayout}, 1);
    TakeParts({*ui->connectingRadio, AddressEdits(*ui->ca1, *ui->ca2, *ui->ca3, *ui->ca4, *ui->ca5, *ui->ca6),
               *ui->conFindDeviceButton, *ui->conPairDevButton, KeyVerdict::RefuseWithBeep});
    model_.SetObserver(this);
}

ConnectingView::~ConnectingView()
{
    model_.SetObserver(nullptr);
}

void ConnectingView::UpdateView()
{
    const ShowingView showing(*this);
    // Any security mode but connecting without passkey shows the paired device's entry.
    ui->conSecBox->setCurrentIndex(ui->conSecBox->findData(model_.SecurityMode == 1 ? 1 : 3));

    const bool connecting = model_.ConnectingMode != 0;
    ui->conSecBox->setEnabled(connecting);
    ui->conSecLabel->setEnabled(connecting);
    SetRadioChecked(*ui->connectingRadio, connecting);

    const bool noAuth = connecting && model_.SecurityMode == 1;
    SetCaptionGrey(ui->groupConNoAuth, !noAuth);
    setEnabled(
        {ui->connectToLabel, ui->ca1, ui->ca2, ui->ca3, ui->ca4, ui->ca5, ui->ca6, ui->conFindDeviceButton},
        noAuth);

    const bool paired = connecting && model_.SecurityMode == 3;
    SetCaptionGrey(ui->groupConToPaired, !paired);
    setEnabled({ui->conReqEncCheck, ui->conDevicePairedLabel, ui->conPairDev, ui->conPairDevButton}, paired);

    ui->groupConRFCServCH->hide();

    showAddresses(*ui->conPairDev);
    ui->conReqEncCheck->setChecked(model_.RequireEncryption != 0);
}

void ConnectingView::ControlChanged(QObject* sender)
{
    // The server channel is not served.
    if (!takeControlEvent(sender, {ui->conSecBox, ui->conReqEncCheck}))
        return;
    if (sender == ui->conSecBox) {
        if (const QVariant mode = ui->conSecBox->currentData(); mode.isValid())
            model_.SecurityMode = mode.toInt();
        UpdateView();
    } else if (sender == ui->conReqEncCheck) {
        model_.RequireEncryption = ui->conReqEncCheck->isChecked() ? 1 : 0;
    }
}
