#pragma once
// The thread a module's commands run on, one per configuration. A whole operation (a connect, a whole
// read or write) is a job: Run hands it to the thread and waits for it in an event loop, so the thread
// that called (the window's) goes on painting; from the caller's view Run blocks as a direct call would.
//
// What a job shows or asks (progress, dialogs, the views, prompts) runs on the caller's thread: the job
// calls Show, which runs the call there and waits for it (a blocking queued call), so everything appears
// in the order the job reaches it, and the pages' values are touched by the views only while the job
// waits. The serial port belongs to one thread at a time: the job's for the job, the caller's for what the
// caller shows (a call may use the port itself) and between jobs.
//
// Without an application object there is no event loop to wait in: the job runs on the calling thread.

#include <QtGlobal>

#include <functional>
#include <memory>

class mSerial;
class QObject;
class QThread;

class CommandThread
{
public:
    explicit CommandThread(mSerial& port);
    ~CommandThread(); // ends the thread; no job may be running
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;

    // Whether the caller's thread takes user input while it waits for a job: held (it is delivered once the
    // job is done), or taken, for a wait whose own modal dialog offers a way to stop it.
    enum class Input
    {
        Held,
        Taken
    };
    // Runs `job` on the thread and returns when it is done. Called from a job, or from a call the running
    // job waits for, `job` runs at once where it is called; called while a job runs (a timer of the
    // caller's fired during the wait), it runs after that job. An exception of the job is thrown here.
    void Run(const std::function<void()>& job, Input input = Input::Held);
    // Called from a job: runs `call` on the caller's thread, with the port, and returns when it is done.
    // Anywhere else: runs it at once.
    void Show(const std::function<void()>& call);
    // As Show, for a call that never reaches the module (a frame for the traffic log): the port stays.
    void Tell(const std::function<void()>& call);

private:
    struct Job;
    void start();
    void work(Job& job);
    void onCallerThread(const std::function<void()>& call, bool lendPort);

    mSerial& port_;
    std::unique_ptr<QThread> thread_; // started by the first job
    QObject* worker_ = nullptr;       // lives on thread_: jobs are posted to it
    Job* job_ = nullptr;              // the job running (touched on thread_ only)
    int lent_ = 0;                    // calls of a job running on the caller's thread (touched there only)
};
