#include "CommandThread.h"

#include "mSerial.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>

#include <exception>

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
    running.loop.exec(flags);
    // The loop ends early only when the application is leaving (it ends every loop, and no new one runs):
    // the job is waited for all the same, serving what it shows.
    for (;;) {
        {
            const QMutexLocker locked(&running.doneLock);
            if (running.done)
                break;
        }
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
    if (running.error)
        std::rethrow_exception(running.error);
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
}

void CommandThread::Show(const std::function<void()>& call)
{
    onCallerThread(call, true);
}

void CommandThread::Tell(const std::function<void()>& call)
{
    onCallerThread(call, false);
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
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        &job.loop,
        [this, &call, &error, lend] {
            ++lent_;
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
            --lent_;
            if (lend)
                port_.MoveToThread(thread_.get());
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}
