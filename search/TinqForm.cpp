/*
 * Turns what the user does in the generation-3 search dialog into request codes, one small handler
 * for each control. The constructor prepares the columns and the timer's interval but starts
 * nothing. The close box makes the same request as the Cancel button, so the driver handles both
 * in one way.
 */
#include "TinqForm.h"

#include "ui_TinqForm.h"

TinqForm* inqForm = nullptr;

TinqForm::TinqForm(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TinqForm)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    FitDeviceListColumns(*ui->DeviceList);
    SearchTimer.setInterval(SearchLoop::kGeneration3Tick);

    connect(ui->buttonStopSearch, &QPushButton::clicked, this, &TinqForm::buttonStopSearchClick);
    connect(ui->buttonSearchAgain, &QPushButton::clicked, this, &TinqForm::buttonSearchAgainClick);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &TinqForm::buttonCancelClick);
    connect(ui->buttonOk, &QPushButton::clicked, this, &TinqForm::buttonOkClick);
    // Clearing a list with a selected row fires this too, so SelectionChanged can arrive with
    // SelectedRow at -1.
    connect(ui->DeviceList, &QTreeWidget::itemSelectionChanged, this, &TinqForm::DeviceListSelectItem);
}

TinqForm::~TinqForm() = default;

int TinqForm::SelectedRow() const
{
    return SelectedListRow(*ui->DeviceList);
}

void TinqForm::buttonStopSearchClick()
{
    MakeRequest(StopSearch);
}

void TinqForm::buttonSearchAgainClick()
{
    MakeRequest(SearchAgain);
}

void TinqForm::buttonCancelClick()
{
    MakeRequest(Cancel);
}

void TinqForm::DeviceListSelectItem()
{
    MakeRequest(SelectionChanged);
}

void TinqForm::buttonOkClick()
{
    MakeRequest(Ok);
}
