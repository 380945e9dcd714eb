/*
 * Presents the devices of a local pairing search and turns clicks and selection changes into
 * request codes. The constructor only sizes the columns, sets the timer's interval and wires the
 * signals; starting the timer and filling the list are left to the driver.
 */
#include "TformPairLocal2.h"

#include "ui_TformPairLocal2.h"

TformPairLocal2* formPairLocal2 = nullptr;

TformPairLocal2::TformPairLocal2(QWidget* parent)
    : RequestDialog(parent)
    , ui(new Ui::TformPairLocal2)
{
    ui->setupUi(this);
    UseFixedDialogFrame();
    SetCloseRequest(Cancel);
    FitDeviceListColumns(*ui->DeviceList);
    SearchTimer.setInterval(SearchLoop::kGeneration3Tick);

    connect(ui->buttonStopSearch, &QPushButton::clicked, this, [this] { MakeRequest(StopSearch); });
    connect(ui->buttonSearchAgain, &QPushButton::clicked, this, [this] { MakeRequest(SearchAgain); });
    connect(ui->buttonCancel, &QPushButton::clicked, this, [this] { MakeRequest(Cancel); });
    // The signal also fires when code changes the selection, for example when a list with a
    // selected row is cleared, so this request does not prove a click by the user.
    connect(ui->DeviceList, &QTreeWidget::itemSelectionChanged, this,
            [this] { MakeRequest(SelectionChanged); });
    connect(ui->buttonNext, &QPushButton::clicked, this, [this] { MakeRequest(Next); });
    connect(ui->buttonBack, &QPushButton::clicked, this, [this] { MakeRequest(Back); });
}

TformPairLocal2::~TformPairLocal2() = default;

int TformPairLocal2::SelectedRow() const
{
    return SelectedListRow(*ui->DeviceList);
}
