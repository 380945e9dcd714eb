#include "CommandThread.h"

#include "mSerial.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <deque>
#include <exception>

// A call of a job for the caller's thread: one posted (`posted`), or one the job waits for (`waited`, the
// job's own): `done` is released once it has run, with `error` set to what it threw.
struct CommandThread::Call
{
    std::function<void()> posted;
    const std::function<void()>* waited = nullptr;
    QSemaphore* done = nullptr;
    std::exception_ptr* error = nullptr;
    bool lendsPort = false;
};

namespace {
// How long a nested wait (see Run) sleeps at most before it looks at the events again.
constexpr int kNestedWaitSliceMs = 5;
} // namespace

struct CommandThread::Job
{
    Job(const std::function<void()>& job, QThread* thread)
        : body(job)
        , caller(thread)
    {
    }

    const std::function<void()>& body;
    QThread* const caller;
    QEventLoop loop; // lives on the caller's thread: what the job shows runs through it
    bool portMoved = false;
    std::exception_ptr error;
    QMutex doneLock;
    bool done = false; // set, and the loop told to end, under doneLock: after it the job is not touched
    // The calls for the caller's thread not yet run, under callsLock; `callsPosted` says a runCalls is
    // on its way to the loop (or running) and will take a call queued now.
    QMutex callsLock;
    std::deque<Call> calls;
    bool callsPosted = false;
    // Touched on the caller's thread only: whether runCalls runs (and how many Run waits there were then).
    bool runningCalls = false;
    int waitsWhenRunning = 0;
    std::exception_ptr postedError; // the first exception of a posted call
};

CommandThread::CommandThread(mSerial& port)
    : port_(port)
{
}

CommandThread::~CommandThread()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();
    delete worker_;
}

void CommandThread::start()
{
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("module commands"));
    worker_ = new QObject;
    worker_->moveToThread(thread_.get());
    thread_->start();
}

void CommandThread::Run(const std::function<void()>& job, Input input)
{
    const bool onThread = thread_ && QThread::currentThread() == thread_.get();
    if (!QCoreApplication::instance() || onThread || lent_ > 0) {
        job();
        return;
    }
    if (!thread_)
        start();
    Job running(job, QThread::currentThread());
    QMetaObject::invokeMethod(
        worker_, [this, &running] { work(running); }, Qt::QueuedConnection);
    const QEventLoop::ProcessEventsFlags flags =
        input == Input::Held ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    const auto done = [&running] {
        const QMutexLocker locked(&running.doneLock);
        return running.done;
    };
    ++waits_;
    if (Job* const held = callsRunning_) {
        // Called from the event loop a posted call of another job runs (a timer of the caller's fired in
        // a progress step): this wait runs inside the delivery of that job's calls, where the event loop
        // delivers no more of them. Both jobs' calls are run from here, woken when either hands one over.
        ++nestedWaits_;
        while (!done()) {
            runCalls(*held);
            runCalls(running);
            QCoreApplication::processEvents(flags);
            handed_.tryAcquire(std::max(handed_.available(), 1), kNestedWaitSliceMs);
        }
        --nestedWaits_;
    } else {
        running.loop.exec(flags);
        // The loop ends early only when the application is leaving (it ends every loop, and no new one
        // runs): the job is waited for all the same, serving what it shows.
        while (!done())
            QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
    --waits_;
    runCalls(running); // what the job posted last, had the loop ended before it ran
    if (running.error)
        std::rethrow_exception(running.error);
    if (running.postedError)
        std::rethrow_exception(running.postedError);
}

void CommandThread::work(Job& job)
{
    Job* const outer = job_;
    job_ = &job;
    // The port comes over from the caller's thread (a port that lives elsewhere is left where it is).
    onCallerThread(
        [this, &job] {
            if (port_.Thread() == job.caller) {
                port_.MoveToThread(thread_.get());
                job.portMoved = true;
            }
        },
        false);
    try {
        job.body();
    } catch (...) {
        job.error = std::current_exception();
    }
    if (job.portMoved)
        port_.MoveToThread(job.caller);
    job_ = outer;
    const QMutexLocker locked(&job.doneLock);
    job.done = true;
    QMetaObject::invokeMethod(&job.loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (nestedWaits_ > 0)
        handed_.release();
}

void CommandThread::Show(const std::function<void()>& call)
{
    onCallerThread(call, true);
}

void CommandThread::Tell(const std::function<void()>& call)
{
    onCallerThread(call, false);
}

void CommandThread::Post(std::function<void()> call)
{
    if (!job_ || QThread::currentThread() != thread_.get()) {
        call();
        return;
    }
    hand(*job_, Call{std::move(call), nullptr, nullptr, nullptr, false});
}

void CommandThread::onCallerThread(const std::function<void()>& call, bool lendPort)
{
    if (!job_ || QThread::currentThread() != thread_.get()) {
        call();
        return;
    }
    Job& job = *job_;
    const bool lend = lendPort && job.portMoved;
    if (lend)
        port_.MoveToThread(job.caller);
    QSemaphore done;
    std::exception_ptr error;
    hand(job, Call{{}, &call, &done, &error, lend});
    done.acquire();
    if (error)
        std::rethrow_exception(error);
}

// On the job's thread: queues `call`, and asks the caller's thread to run the queue unless it is asked to
// already. For a call the job waits for it is asked anew: the runCalls under way may be held below the
// wait of another Run (see runCalls), which has to take it.
void CommandThread::hand(Job& job, Call call)
{
    const QMutexLocker locked(&job.callsLock);
    const bool waited = call.waited != nullptr;
    job.calls.push_back(std::move(call));
    if (nestedWaits_ > 0)
        handed_.release();
    if (job.callsPosted && !waited)
        return;
    job.callsPosted = true;
    QMetaObject::invokeMethod(
        &job.loop, [this, &job] { runCalls(job); }, Qt::QueuedConnection);
}

// On the caller's thread: runs the job's calls in order. A call that runs an event loop of its own (a
// dialog, a progress step that paints) finishes before the next one starts: the runCalls that loop may
// reach finds the queue taken. Only when that loop is the wait of another Run (a timer of the caller's
// started an operation, which runs after the job) are the job's calls run there, or neither would end.
void CommandThread::runCalls(Job& job)
{
    if (job.runningCalls && job.waitsWhenRunning == waits_)
        return;
    const bool outer = !job.runningCalls;
    const int waitsBefore = job.waitsWhenRunning;
    Job* const runningBefore = callsRunning_;
    job.runningCalls = true;
    job.waitsWhenRunning = waits_;
    callsRunning_ = &job;
    for (;;) {
        Call call;
        {
            const QMutexLocker locked(&job.callsLock);
            if (job.calls.empty()) {
                job.callsPosted = false;
                break;
            }
            call = std::move(job.calls.front());
            job.calls.pop_front();
        }
        if (!call.waited) {
            try {
                call.posted();
            } catch (...) {
                if (!job.postedError)
                    job.postedError = std::current_exception();
            }
            continue;
        }
        ++lent_;
        try {
            (*call.waited)();
        } catch (...) {
            *call.error = std::current_exception();
        }
        --lent_;
        if (call.lendsPort)
            port_.MoveToThread(thread_.get());
        call.done->release(); // the job goes on: what `call` points at is no longer there
    }
    callsRunning_ = runningBefore;
    job.waitsWhenRunning = waitsBefore;
    job.runningCalls = !outer;
}
