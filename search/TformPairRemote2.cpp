#include "TformPairRemote2.h"

#include "WizardPages.h"
#include "ui_TformPairRemote2.h"

TformPairRemote2::TformPairRemote2(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TformPairRemote2)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    // This must follow UseFixedDialogFrame, which replaces the whole set of window flags and would
    // drop the hint.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetCloseRequest(Cancel);
    connect(ui->textPinCode, &QLineEdit::textChanged, this, &TformPairRemote2::textPinCodeChange);
    connect(ui->pairButton, &QPushButton::clicked, this, [this] { MakeRequest(Pair); });
    connect(ui->backButton, &QPushButton::clicked, this, [this] { MakeRequest(Back); });
    connect(ui->cancelButton, &QPushButton::clicked, this, [this] { MakeRequest(Cancel); });
    connect(ui->finnishButton, &QPushButton::clicked, this, [this] { MakeRequest(Finish); });
    MakeFinishDefaultWhenEnabled(*ui->finnishButton, *ui->pairButton);
}

TformPairRemote2::~TformPairRemote2() = default;

void TformPairRemote2::textPinCodeChange()
{
    ui->pairButton->setEnabled(!ui->textPinCode->text().isEmpty() && !pairing_);
}

void TformPairRemote2::SetPairing(bool pairing)
{
    pairing_ = pairing;
}

QString TformPairRemote2::Passkey() const
{
    return ui->textPinCode->text();
}

void TformPairRemote2::ShowStatus(const QString& text)
{
    ui->pairStatus->setText(text);
}

void TformPairRemote2::SetPairEnabled(bool enabled)
{
    ui->pairButton->setEnabled(enabled);
}

void TformPairRemote2::SetFinishEnabled(bool enabled)
{
    ui->finnishButton->setEnabled(enabled);
}

void TformPairRemote2::SetCancelEnabled(bool enabled)
{
    ui->cancelButton->setEnabled(enabled);
}

void TformPairRemote2::SetBackEnabled(bool enabled)
{
    ui->backButton->setEnabled(enabled);
}
