#include "ConnectionView.h"

#include "AddressEdits.h"
#include "GreyCaption.h"
#include "KeyFilter.h"
#include "PageLayout.h"
#include "ui_ConnectionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Each entry of a list carries the mode it stands for.
void numberEntries(QComboBox* box)
{
    for (int entry = 0; entry < box->count(); ++entry)
        box->setItemData(entry, entry);
}

// The mode of the entry the user chose, or -1 for none.
int chosenMode(const QComboBox* box)
{
    const int entry = box->currentIndex();
    return entry < 0 ? -1 : box->itemData(entry).toInt();
}

// A longer passkey from a file is shown whole, so that validation sees it as it is; typing cannot make it
// longer still.
void fitTypingLimit(QLineEdit* edit, int typingLimit, qsizetype length)
{
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(typingLimit, length)));
}
} // namespace

ConnectionView::ConnectionView(ConEpSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
    , addressEdits_{ui->ConEpca1, ui->ConEpca2, ui->ConEpca3, ui->ConEpca4, ui->ConEpca5, ui->ConEpca6}
{
    search_.SetDialogOwner(parent);
    passkeyTypingLimit_ = ui->ConEpPinCodeText->maxLength();
    numberEntries(ui->ConEpSecBox);
    numberEntries(ui->ConEpEncBox);
    ShareColumnWidths({ui->deviceModeLayout, ui->passkeyLayout, ui->rfcommLayout}, 1);
    InstallAddressEditing(addressEdits_, KeyVerdict::RefuseWithBeep);
    RouteControlEvents(Page(), Page());
    QObject::connect(ui->ConEpFindDeviceButton, &QPushButton::clicked, Page(),
                     [this] { RunDialog([this] { FindDevice(); }); });
    model_.SetObserver(this);
}

ConnectionView::~ConnectionView()
{
    model_.SetObserver(nullptr);
}

void ConnectionView::UpdateView()
{
    const ShowingView showing(*this);
    ui->ConEpSecBox->setCurrentIndex(ui->ConEpSecBox->findData(model_.SecurityMode));
    ui->ConEpEncBox->setCurrentIndex(ui->ConEpEncBox->findData(model_.EncryptionMode));

    ui->ConEpMaster->setChecked(model_.Master != 0);
    ui->ConEpSlave->setChecked(model_.Master == 0);
    ui->ConEpAccAll->setVisible(model_.Master == 0);
    ui->ConEpAccAll->setChecked(model_.AcceptAll != 0);

    const bool remoteActive = model_.Master || !model_.AcceptAll;
    SetCaptionGrey(ui->ConEpgroupRemote, !remoteActive);
    ui->ConEpconnectToLabel->setEnabled(remoteActive);
    for (QLineEdit* edit : addressEdits_)
        edit->setEnabled(remoteActive);
    ui->ConEpFindDeviceButton->setEnabled(remoteActive);

    const bool secure = model_.SecurityMode != 0;
    ui->ConEpEncLabel->setEnabled(secure);
    ui->ConEpEncBox->setEnabled(secure);
    ui->ConEpPinCodeLabel->setEnabled(secure);
    ui->ConEpPinCodeText->setEnabled(secure);

    const bool channelUsed = model_.Master && model_.RfcommEnabled;
    ui->groupConEpRFCServCH->setVisible(model_.AdvancedShown != 0);
    ui->ConEpCheckBoxRFCServerCHenable->setChecked(model_.RfcommEnabled != 0);
    SetCaptionGrey(ui->groupConEpRFCServCH, model_.Master == 0);
    ui->ConEpCheckBoxRFCServerCHenable->setEnabled(model_.Master != 0);
    ui->ConEpLabelRFCServerCH->setEnabled(channelUsed);
    ui->ConEpTextRFCServerCH->setEnabled(channelUsed);
    ui->ConEpTextRFCServerCH->setText(model_.RfcommChannel);

    fitTypingLimit(ui->ConEpPinCodeText, passkeyTypingLimit_, model_.Passkey.size());
    ui->ConEpPinCodeText->setText(model_.Passkey);
    ShowAddress(addressEdits_, model_.EditedAddress());
    model_.AddressByteEmpty = {}; // every edit shows its byte now
    ui->ConEpPairDev->setText(PairedDeviceText(model_.PairedDevice));
}

void ConnectionView::ControlChanged(QObject* sender)
{
    // Every control of the settings marks the page, also when the view's own showing raised the event;
    // showing changes no held value. The paired-device field only shows.
    if (sender == ui->ConEpPairDev)
        return;
    model_.Modified = 1;
    if (ShowingValues())
        return;
    if (sender == ui->ConEpSecBox) {
        model_.SecurityMode = chosenMode(ui->ConEpSecBox);
        UpdateView();
    } else if (sender == ui->ConEpEncBox) {
        model_.EncryptionMode = chosenMode(ui->ConEpEncBox);
    } else if (sender == ui->ConEpCheckBoxRFCServerCHenable) {
        model_.RfcommEnabled = ui->ConEpCheckBoxRFCServerCHenable->isChecked() ? 1 : 0;
        UpdateView();
    } else if (sender == ui->ConEpMaster || sender == ui->ConEpSlave) {
        model_.Master = ui->ConEpMaster->isChecked() ? 1 : 0;
        UpdateView();
    } else if (sender == ui->ConEpAccAll) {
        model_.AcceptAll = ui->ConEpAccAll->isChecked() ? 1 : 0;
        UpdateView();
    } else if (sender == ui->ConEpPinCodeText) {
        model_.Passkey = ui->ConEpPinCodeText->text();
        fitTypingLimit(ui->ConEpPinCodeText, passkeyTypingLimit_, model_.Passkey.size());
    } else if (sender == ui->ConEpTextRFCServerCH) {
        model_.RfcommChannel = ui->ConEpTextRFCServerCH->text();
    } else if (const int byte = AddressEditIndex(addressEdits_, sender); byte >= 0) {
        const QLineEdit& edit = *addressEdits_[static_cast<std::size_t>(byte)];
        model_.EditedAddress()[static_cast<std::size_t>(byte)] = AddressByteOf(edit);
        model_.AddressByteEmpty[static_cast<std::size_t>(byte)] = edit.text().isEmpty();
    }
}

void ConnectionView::FindDevice()
{
    search_.SearchInto(model_.Link(), model_.EditedAddress());
    UpdateView();
}
