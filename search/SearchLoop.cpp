/*
 * Keeps a search or pairing dialog alive while work goes on behind it. A click or a refused close
 * stores a request code and emits a signal, and CloseByDriver is the way past the gate that reject
 * keeps shut. The waits come in two kinds: WaitForEvents and RunEventsUntil let the user's input
 * through, while the pauses used for stopping and polling hold it back. RequestTurns keeps a
 * request that arrives inside such a wait from starting a second action within the first.
 */
#include "SearchLoop.h"

#include "Communicator.h"
#include "Prompts.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

RequestDialog::RequestDialog(QWidget* parent)
    : QDialog(parent)
{
}

void RequestDialog::MakeRequest(int code)
{
    // The code is stored before the signal, because a directly connected slot runs inside the emit
    // and would otherwise read the previous request.
    RequestCode = code;
    Q_EMIT RequestChanged();
}

void RequestDialog::CloseByDriver()
{
    MayClose = 1;
    // The qualified call skips the override below. MayClose stays 1 afterwards, so a dialog that
    // is shown again needs it set back to 0 to refuse closing.
    QDialog::reject();
}

void RequestDialog::UseFixedDialogFrame()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The close box and Escape end here (QDialog's close event rejects): only the driver closes the dialog.
void RequestDialog::reject()
{
    if (MayClose) {
        QDialog::reject();
        return;
    }
    MakeRequest(closeRequest_);
}

void FitDeviceListColumns(QTreeWidget& list)
{
    const QFontMetrics metrics(list.font());
    // If the sample address measures 110 pixels and an average character 6, the column gets 110 +
    // 12 = 122; with a small font the floor of 100 holds.
    const int addressWidth = std::max(100, metrics.horizontalAdvance(QStringLiteral("DD DD DD DD DD DD")) +
                                               2 * metrics.averageCharWidth());
    list.header()->resizeSection(0, addressWidth);
    list.header()->setStretchLastSection(true);
    list.setMinimumWidth(addressWidth + std::max(337, 32 * metrics.averageCharWidth()));
}

int SelectedListRow(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

namespace SearchLoop {

void AdvanceBar(QProgressBar& bar)
{
    if (bar.value() < bar.maximum())
        bar.setValue(bar.value() + 1);
}

void WaitForEvents(const std::function<bool()>& done)
{
    // The condition is tested before the first wait, so one that already holds costs nothing.
    // Whatever makes it true has to come with an event, since the loop sleeps between events.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PauseKeepingPainted(std::chrono::milliseconds pause)
{
    QEventLoop loop;
    QTimer::singleShot(pause, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool WaitForSearchEnd(const std::function<int()>& poll)
{
    // Polling comes before the pause, so a search that is already over returns at once. Without a
    // report the pauses add up to 100 x 10 ms, about one second.
    for (int pass = 0; pass < kStopPasses; ++pass) {
        const int state = poll();
        if (state == SEARCH_ENDED_EMPTY || state == SEARCH_ENDED_FOUND)
            return true;
        PauseKeepingPainted(kStopPassPause);
    }
    return false;
}

void StartInquiry3(Communicator& comm)
{
    constexpr std::uint8_t kInquiryLength = 12;
    constexpr std::uint32_t kNoClassFilter = 0;
    comm.StartInquiry3(kInquiryLength, kNoClassFilter, true);
}

bool StopInquiry3(Communicator& comm)
{
    comm.CancelInquiry3();
    return WaitForSearchEnd([&comm] { return comm.PollInquiry3(); });
}

void RequestTurns::Act(const std::function<void()>& act)
{
    // A nested call drops its own function and only leaves a mark. The outer loop then runs the
    // first caller's function again, once for however many calls came in, so that function must
    // look up the latest request itself.
    if (acting_) {
        again_ = true;
        return;
    }
    acting_ = true;
    do {
        // Cleared before the action, so that a mark set during it survives to the loop's test.
        again_ = false;
        act();
    } while (again_);
    acting_ = false;
}
} // namespace SearchLoop

namespace SearchLoop {
void RunUntilClosed(QDialog& dialog)
{
    Prompts::RunModal(dialog);
}

void PauseForModule(Communicator& comm, std::chrono::milliseconds pause)
{
    // The deadline starts before the pending events run, so their time counts: with a pause of 50
    // ms and 8 ms of painting, the line is waited on for at most 42 ms.
    const QDeadlineTimer until(pause);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    mSerial* serial = comm.Serial();
    if (serial && serial->IsOpen() && !serial->LineFailed() &&
        serial->WaitForReadable(static_cast<int>(until.remainingTime())))
        return;
    // No line to wait on (or it failed): the rest of the pause in the event loop.
    if (const qint64 left = until.remainingTime(); left > 0) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

int PollUntil(Communicator& comm, const std::function<int()>& poll, const std::function<bool(int)>& done,
              int passes, std::chrono::milliseconds pause)
{
    // The first poll counts as a pass: 5 passes mean at most 5 polls and 4 pauses, and 0 passes
    // still poll once. The last result is returned untested, so the caller has to check it.
    int result = poll();
    for (int pass = 1; pass < passes && !done(result); ++pass) {
        PauseForModule(comm, pause);
        result = poll();
    }
    return result;
}

bool RunEventsUntil(QEventLoop& loop, std::chrono::milliseconds deadline)
{
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The work must quit the loop while exec runs; a quit made before exec starts is forgotten,
    // and the wait then lasts until the deadline.
    timer.start(deadline);
    loop.exec();
    return !timedOut;
}
} // namespace SearchLoop
