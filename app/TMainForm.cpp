#include "TMainForm.h"

#include "ConnectDialogs.h"
#include "Forms.h"
#include "ui_TMainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::TMainForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    terminateProgram = [] { QCoreApplication::exit(0); };
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    ExitRequested = 0;
    serPort.baudrate = mBaud38400;
    serPort.databits = mData8;
    serPort.parity = mParNone;
    serPort.stopbits = mStop1;
    serPort.WriteTimeout = 1000;
    communicator.SetSerial(&serPort);
    AdvancedShown = 0;

    for (int i = 0; i < ui->PageControl1->count(); ++i)
        setPageVisible(ui->PageControl1->widget(i), false);
    setPageVisible(ui->generalTab, true);
    setPageVisible(ui->serialTab, true);
    ui->PageControl1->setCurrentWidget(ui->generalTab);

    StartTimer.setSingleShot(false);
    StartTimer.setInterval(100);
    connect(&StartTimer, &QTimer::timeout, this, &TMainForm::StartTimerTimer);
    connectActions();
}

void TMainForm::connectActions()
{
    connect(ui->menuExit, &QAction::triggered, this, &TMainForm::close);
    connect(ui->readConfig, &QPushButton::clicked, this, &TMainForm::ReadConfiguration);
    connect(ui->menuReadConfig, &QAction::triggered, this, &TMainForm::ReadConfiguration);
    ui->menuShowAdvanced->setEnabled(false);
}

void TMainForm::setPageVisible(QWidget* page, bool visible)
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(page), visible);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centreOnScreen();
    FormShow();
}

void TMainForm::centreOnScreen()
{
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TMainForm::FormShow()
{
    ConnectToDevice();
    if (!ExitRequested)
        StartTimer.start();
}

// Port chooser, open, Ping; with Retry and Exit in the two error dialogs. Ends connected or with
// ExitRequested set.
void TMainForm::ConnectToDevice()
{
    for (;;) {
        const int choice = SerChooseForm->ShowModal();
        if (choice == 0) {
            ExitRequested = 1;
            return;
        }
        serPort.port = choice;
        serPort.device = SerChooseForm->SelectedDevice();
        communicator.SetSerial(&serPort);
        serPort.handshake = SerChooseForm->HardwareFlowControl() ? mHandHardware : mHandNone;

        if (!OpenChosenPort()) {
            serPort.Close();
            if (ComOpenError->ShowModal() < 0) {
                ExitRequested = 1;
                return;
            }
            continue;
        }
        if (communicator.Ping() == 1) {
            connected_ = true;
            return;
        }
        serPort.Close();
        if (ConnectErrorForm->ShowModal() == 0) {
            ExitRequested = 1;
            return;
        }
    }
}

bool TMainForm::OpenChosenPort()
{
    const bool opened = serPort.Open() == 0;
    discardPendingInput();
    return opened;
}

// Whatever the module sent before we asked anything (a boot message, a half frame) would spoil the first
// answer: read and drop up to 100 bytes.
void TMainForm::discardPendingInput()
{
    std::uint8_t junk[100];
    serPort.ReadBuffer(junk, sizeof junk);
}

void TMainForm::StartTimerTimer()
{
    StartTimer.stop();
    ReadConfiguration();
}

void TMainForm::ReadConfiguration()
{
    const bool answered = communicator.Ping() == 1;
    ui->linkStatus->setText(answered ? tr("The Kestrava module on %1 answered.").arg(serPort.DeviceName())
                                     : tr("The Kestrava module on %1 does not answer.").arg(serPort.DeviceName()));
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    terminateIfExitRequested();
    QMainWindow::paintEvent(event);
}

void TMainForm::terminateIfExitRequested()
{
    if (ExitRequested && terminateProgram)
        terminateProgram();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Leaving from a connect dialog sends nothing; otherwise the module is told that the session ends.
    if (connected_ && !ExitRequested)
        communicator.EndSession();
    event->accept();
}
