#pragma once
// The main window: owns the serial port, the Communicator and the pages, runs the connect sequence when it is
// first shown, and starts the first full read of the module from StartTimer.

#include "Communicator.h"
#include "mSerial.h"

#include <QMainWindow>
#include <QScopedPointer>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    mSerial serPort;
    Communicator communicator;
    std::uint8_t ExitRequested = 0;
    std::uint8_t AdvancedShown = 0;
    QTimer StartTimer;

    // True from a successful Ping in the connect sequence: the module is there and the port stays open.
    bool Connected() const { return connected_; }
    // What ends the program when the user chose to leave while connecting; tests replace it.
    std::function<void()> terminateProgram;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void ConnectToDevice();
    bool OpenChosenPort();
    void discardPendingInput();
    void StartTimerTimer();
    void ReadConfiguration();
    void terminateIfExitRequested();
    void setPageVisible(QWidget* page, bool visible);
    void connectActions();
    void centreOnScreen();

    const QScopedPointer<Ui::TMainForm> ui;
    bool shownOnce_ = false;
    bool connected_ = false;
};
