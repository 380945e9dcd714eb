/*
 * Takes the passkey for a pairing started by the remote device and passes the buttons on as
 * request codes. The codes are this page's own: Pair is 2 here but 1 on the local passkey page, so
 * a code means nothing without its page.
 */
#include "TformPairRemote2.h"

#include "WizardPages.h"
#include "ui_TformPairRemote2.h"

TformPairRemote2* formPairRemote2 = nullptr;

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
    ui->pairButton->setEnabled(!ui->textPinCode->text().isEmpty() && !Pairing);
}
