#include "DeviceSearch.h"

#include "Communicator.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace SearchWaits {

void WaitForEvents(const std::function<bool()>& done)
{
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
    for (int pass = 0; pass < kStopPasses; ++pass) {
        const int state = poll();
        if (state == SEARCH_ENDED_EMPTY || state == SEARCH_ENDED_FOUND)
            return true;
        PauseKeepingPainted(kStopPassPause);
    }
    return false;
}

void PauseForModule(Communicator& comm, std::chrono::milliseconds pause)
{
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
    timer.start(deadline);
    loop.exec();
    return !timedOut;
}
} // namespace SearchWaits
