#include "TformPairLocal3.h"

#include "WizardPages.h"
#include "ui_TformPairLocal3.h"

TformPairLocal3::TformPairLocal3(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TformPairLocal3)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    connect(ui->textPinCode, &QLineEdit::textChanged, this, &TformPairLocal3::textPinCodeChange);
    connect(ui->pairButton, &QPushButton::clicked, this, [this] { MakeRequest(Pair); });
    connect(ui->backButton, &QPushButton::clicked, this, [this] { MakeRequest(Back); });
    connect(ui->cancelButton, &QPushButton::clicked, this, [this] { MakeRequest(Cancel); });
    connect(ui->finnishButton, &QPushButton::clicked, this, [this] { MakeRequest(Finish); });
    MakeFinishDefaultWhenEnabled(*ui->finnishButton, *ui->pairButton);
}

TformPairLocal3::~TformPairLocal3() = default;

void TformPairLocal3::textPinCodeChange()
{
    ui->pairButton->setEnabled(!ui->textPinCode->text().isEmpty() && !pairing_);
}

void TformPairLocal3::SetPairing(bool pairing)
{
    pairing_ = pairing;
}

QString TformPairLocal3::Passkey() const
{
    return ui->textPinCode->text();
}

void TformPairLocal3::ShowStatus(const QString& text)
{
    ui->pairStatus->setText(text);
}

void TformPairLocal3::SetPairEnabled(bool enabled)
{
    ui->pairButton->setEnabled(enabled);
}

void TformPairLocal3::SetFinishEnabled(bool enabled)
{
    ui->finnishButton->setEnabled(enabled);
}

void TformPairLocal3::SetCancelEnabled(bool enabled)
{
    ui->cancelButton->setEnabled(enabled);
}

void TformPairLocal3::ShowRemoteDevice(const QString& text)
{
    ui->labelRemoteDevice->setText(text);
}
