#include "TformPairLocal2.h"

#include "ui_TformPairLocal2.h"

TformPairLocal2::TformPairLocal2(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TformPairLocal2)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    FitDeviceListColumns(*ui->DeviceList);

    connect(ui->buttonStopSearch, &QPushButton::clicked, this, [this] { MakeRequest(StopSearch); });
    connect(ui->buttonSearchAgain, &QPushButton::clicked, this, [this] { MakeRequest(SearchAgain); });
    connect(ui->buttonCancel, &QPushButton::clicked, this, [this] { MakeRequest(Cancel); });
    connect(ui->DeviceList, &QTreeWidget::itemSelectionChanged, this,
            [this] { MakeRequest(SelectionChanged); });
    connect(ui->buttonNext, &QPushButton::clicked, this, [this] { MakeRequest(Next); });
    connect(ui->buttonBack, &QPushButton::clicked, this, [this] { MakeRequest(Back); });
}

TformPairLocal2::~TformPairLocal2() = default;

void TformPairLocal2::Follow(const DeviceSearch3& search)
{
    SearchLoop::FollowSearch(*this, *ui, search, [this](const QString& how) { ShowSearchEnded(how); });
}

void TformPairLocal2::ShowSearchStarted()
{
    SearchLoop::ShowSearchStarted(*ui, *ui->buttonNext);
}

void TformPairLocal2::ShowStopping()
{
    SearchLoop::ShowStopping(*ui);
}

void TformPairLocal2::ShowSearchEnded(const QString& how)
{
    SearchLoop::ShowSearchEnded(*ui, how);
}

void TformPairLocal2::ShowStatus(const QString& text)
{
    ui->statusBar->showMessage(text);
}

void TformPairLocal2::SetNextEnabled(bool enabled)
{
    ui->buttonNext->setEnabled(enabled);
}

void TformPairLocal2::SetBackEnabled(bool enabled)
{
    ui->buttonBack->setEnabled(enabled);
}

int TformPairLocal2::SelectedRow() const
{
    return SelectedListRow(*ui->DeviceList);
}
