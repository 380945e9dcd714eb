#include "TProgForm.h"

#include "ui_TProgForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
// Progress lines are for a person watching a terminal, not for a log or a pipe.
bool standardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}
} // namespace

TProgForm::TProgForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TProgForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    ui->CancelButton->hide();
    connect(ui->CancelButton, &QPushButton::clicked, this, &TProgForm::cancelClick);
}

TProgForm::~TProgForm() = default;

QProgressBar* TProgForm::bar() const
{
    return ui->bar;
}

void TProgForm::Prepare(const QString& caption, const QString& label, int maximum)
{
    setWindowTitle(caption);
    ui->Label1->setText(label);
    ui->bar->setRange(0, maximum);
    ui->bar->setValue(0);
}

void TProgForm::RaiseMaximum(int extra)
{
    ui->bar->setMaximum(ui->bar->maximum() + extra);
}

void TProgForm::ShowProgress()
{
    if (batch_) {
        printBatchProgress(false);
        return;
    }
    if (!isVisible()) {
        setWindowModality(cancel_ ? Qt::ApplicationModal : Qt::NonModal);
        ui->CancelButton->setVisible(static_cast<bool>(cancel_));
        ui->CancelButton->setEnabled(true);
    }
    adjustSize();
    if (parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    show();
    waitUntilExposed();
    repaintNow();
}

void TProgForm::Step()
{
    ui->bar->setValue(std::min(ui->bar->value() + 1, ui->bar->maximum()));
    if (batch_) {
        printBatchProgress(false);
        return;
    }
    if (isVisible())
        runPendingEvents();
    repaintNow();
}

void TProgForm::Finish()
{
    ui->bar->setValue(ui->bar->maximum());
    if (batch_) {
        printBatchProgress(true);
        return;
    }
    repaintNow();
    if (finishPause_.count() > 0) {
        QEventLoop pause;
        QTimer::singleShot(finishPause_, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    hide();
    endCancel();
}

void TProgForm::CloseProgress()
{
    if (batch_)
        printBatchProgress(true);
    else
        hide();
    endCancel();
}

void TProgForm::OfferCancel(std::function<void()> cancel)
{
    cancel_ = std::move(cancel);
}

void TProgForm::cancelClick()
{
    if (!cancel_ || !ui->CancelButton->isEnabled())
        return;
    ui->CancelButton->setEnabled(false); // once: the wait is ending
    cancel_();
}

// Escape is Cancel where Cancel is offered; elsewhere the dialog goes as a dialog does.
void TProgForm::reject()
{
    if (cancel_)
        cancelClick();
    else
        QDialog::reject();
}

void TProgForm::endCancel()
{
    cancel_ = {};
    ui->CancelButton->hide();
}

// A newly shown window is drawn only once the window system reports it exposed, and that report arrives as
// an event. Waits for it without spinning (a timer ends the wait at the deadline), then lets the first
// paint run. Input stays queued for the event loop; the buttons it could reach are disabled meanwhile.
void TProgForm::waitUntilExposed()
{
    QWindow* window = windowHandle();
    if (!window)
        return;
    const QDeadlineTimer deadline(kExposeWait);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kExposeWait);
    while (!window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    runPendingEvents();
}

// What the window system has sent meanwhile (exposure, moves, paint requests), without waiting for more.
void TProgForm::runPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgForm::repaintNow()
{
    if (isVisible())
        repaint();
}

void TProgForm::printBatchProgress(bool done)
{
    if (!standardErrorIsTerminal())
        return;
    const int maximum = std::max(ui->bar->maximum(), 1);
    std::fprintf(stderr, "\r%s: %3d %%%s", qPrintable(windowTitle()), 100 * ui->bar->value() / maximum,
                 done ? "\n" : "");
    std::fflush(stderr);
}
