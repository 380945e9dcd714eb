/*
 * Turns the widgets' signals into request codes sent through MakeRequest, and passes the widgets
 * to the SearchLoop functions that change what is shown. The buttons do not alter the display
 * themselves: it changes when the Show functions are called or when the search given to Follow
 * reports.
 */
#include "TinqForm.h"

#include "ui_TinqForm.h"

TinqForm::TinqForm(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TinqForm)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    FitDeviceListColumns(*ui->DeviceList);

    connect(ui->buttonStopSearch, &QPushButton::clicked, this, [this] { MakeRequest(StopSearch); });
    connect(ui->buttonSearchAgain, &QPushButton::clicked, this, [this] { MakeRequest(SearchAgain); });
    connect(ui->buttonCancel, &QPushButton::clicked, this, [this] { MakeRequest(Cancel); });
    connect(ui->buttonOk, &QPushButton::clicked, this, [this] { MakeRequest(Ok); });
    connect(ui->DeviceList, &QTreeWidget::itemSelectionChanged, this,
            [this] { MakeRequest(SelectionChanged); });
}

// Defaulted here and not in the header, because QScopedPointer needs the complete Ui::TinqForm to
// delete it.
TinqForm::~TinqForm() = default;

void TinqForm::Follow(const DeviceSearch3& search)
{
    SearchLoop::FollowSearch(*this, *ui, search, [this](const QString& how) { ShowSearchEnded(how); });
}

void TinqForm::ShowSearchStarted()
{
    SearchLoop::ShowSearchStarted(*ui, *ui->buttonOk);
}

void TinqForm::ShowStopping()
{
    SearchLoop::ShowStopping(*ui);
}

void TinqForm::ShowSearchEnded(const QString& how)
{
    SearchLoop::ShowSearchEnded(*ui, how);
}

void TinqForm::ShowStatus(const QString& text)
{
    ui->statusBar->showMessage(text);
}

void TinqForm::SetOkEnabled(bool enabled)
{
    ui->buttonOk->setEnabled(enabled);
}

int TinqForm::SelectedRow() const
{
    return SelectedListRow(*ui->DeviceList);
}
