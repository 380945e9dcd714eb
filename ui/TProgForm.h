#pragma once
// The progress dialog of a full read or write: a caption, a label and the bar that the pages advance by one
// step at a time. Shown modeless. The dialog also runs the window system's events itself (never user
// input): when it is shown, until the window is on screen, and at each step, what is pending, so that the
// bar is painted as it advances. A wait that can be stopped (the connect) offers a Cancel button: the
// dialog is then modal and takes the user's input.

#include <QDialog>
#include <QScopedPointer>

#include <chrono>
#include <functional>

namespace Ui {
class TProgForm;
}

class QProgressBar;

class TProgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgForm(QWidget* parent = nullptr);
    ~TProgForm() override;

    QProgressBar* bar() const;

    // Sets caption, label and the bar's range 0..maximum at position 0.
    void Prepare(const QString& caption, const QString& label, int maximum);
    void RaiseMaximum(int extra);
    // Shows the dialog (or, in batch mode, starts the progress line), waits a bounded time until the window
    // system has put it on screen, and paints it.
    void ShowProgress();
    // One step of the bar, painted at once.
    void Step();
    // Fills the bar, repaints, pauses briefly so the full bar is seen, and closes the dialog.
    void Finish();
    // Closes without filling the bar (after a failure).
    void CloseProgress();
    // The next showing (until the dialog is closed) is modal with a Cancel button; Cancel, or Escape,
    // calls `cancel` once.
    void OfferCancel(std::function<void()> cancel);

    // Batch mode: nothing is shown; progress goes to standard error when that is a terminal.
    void SetBatchMode(bool batch) { batch_ = batch; }
    // How long Finish shows the full bar (100 ms unless set; tests set 0).
    void SetFinishPause(std::chrono::milliseconds pause) { finishPause_ = pause; }

    // The longest ShowProgress waits for the window system to put the dialog on screen.
    static constexpr std::chrono::milliseconds kExposeWait{300};

protected:
    void reject() override;

private:
    void cancelClick();
    void endCancel();
    void waitUntilExposed();
    void runPendingEvents();
    void repaintNow();
    void printBatchProgress(bool done);

    const QScopedPointer<Ui::TProgForm> ui;
    bool batch_ = false;
    std::chrono::milliseconds finishPause_{100};
    std::function<void()> cancel_;
};
