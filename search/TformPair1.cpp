#include "TformPair1.h"

#include "ui_TformPair1.h"

TformPair1::TformPair1(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TformPair1)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    connect(ui->radioLocalPair, &QRadioButton::clicked, this, &TformPair1::radioLocalPairClick);
    connect(ui->radioRemotePair, &QRadioButton::clicked, this, &TformPair1::radioRemotePairClick);
    connect(ui->buttonNext, &QPushButton::clicked, this, &TformPair1::buttonNextClick);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &TformPair1::buttonCancelClick);
}

TformPair1::~TformPair1() = default;

void TformPair1::Reset()
{
    // Buttons of one group cannot all be cleared while they exclude each other.
    ui->radioLocalPair->setAutoExclusive(false);
    ui->radioRemotePair->setAutoExclusive(false);
    ui->radioLocalPair->setChecked(false);
    ui->radioRemotePair->setChecked(false);
    ui->radioLocalPair->setAutoExclusive(true);
    ui->radioRemotePair->setAutoExclusive(true);
    ui->buttonNext->setEnabled(false);
    setWindowTitle(tr("Pair device wizard"));
    MayClose = 0;
}

bool TformPair1::LocalChosen() const
{
    return ui->radioLocalPair->isChecked();
}

void TformPair1::radioLocalPairClick()
{
    setWindowTitle(tr("Pair device wizard (Step 1/3)"));
    ui->buttonNext->setEnabled(true);
}

void TformPair1::radioRemotePairClick()
{
    setWindowTitle(tr("Pair device wizard (Step 1/2)"));
    ui->buttonNext->setEnabled(true);
}

void TformPair1::buttonNextClick()
{
    // Next is the same code for both ways of pairing, so the choice itself stays in the radio
    // buttons.
    if (ui->radioLocalPair->isChecked() || ui->radioRemotePair->isChecked())
        MakeRequest(Next);
}

void TformPair1::buttonCancelClick()
{
    MakeRequest(Cancel);
}
