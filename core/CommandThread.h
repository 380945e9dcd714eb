#pragma once
// The thread a module's commands run on, one per configuration. A whole operation (a connect, a whole
// read or write) is a job: Run hands it to the thread and waits for it in an event loop, so the thread
// that called (the window's) goes on painting; from the caller's view Run blocks as a direct call would.
//
// What a job shows or asks (progress, dialogs, the views, prompts) runs on the caller's thread, one call
// after the other in the order the job makes them, each to its end before the next begins (even when one
// runs an event loop of its own). Show runs a call there and waits for it, so the pages' values are
// touched by the views only while the job waits; Post hands over a call that needs no answer (a progress
// step) and lets the job go on at once. The serial port belongs to one thread at a time: the job's for the
// job, the caller's for what the caller shows (a call may use the port itself) and between jobs.
//
// Without an application object there is no event loop to wait in: the job runs on the calling thread.

#include <QSemaphore>
#include <QtGlobal>

#include <atomic>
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
    // Called from a job: `call` runs on the caller's thread after every call the job made before it, and
    // before any it makes after it (Run returns once it has run); the job goes on at once. For a call that
    // needs no answer, touches no page, never reaches the module and starts no job (the progress, what the
    // window notes of the page under way). An exception it throws is thrown by Run once the job is done.
    // Anywhere else: runs it at once.
    void Post(std::function<void()> call);

private:
    struct Job;
    struct Call;
    void start();
    void work(Job& job);
    void onCallerThread(const std::function<void()>& call, bool lendPort);
    void hand(Job& job, Call call);
    void runCalls(Job& job);

    mSerial& port_;
    std::unique_ptr<QThread> thread_; // started by the first job
    QObject* worker_ = nullptr;       // lives on thread_: jobs are posted to it
    Job* job_ = nullptr;              // the job running (touched on thread_ only)
    // Touched on the caller's thread only: the calls a job waits for running there, and the Runs waiting.
    int lent_ = 0;
    int waits_ = 0;
    Job* callsRunning_ = nullptr; // the job whose calls runCalls runs now
    // Waits of a Run started from a posted call's event loop, and what wakes them.
    std::atomic<int> nestedWaits_ = 0;
    QSemaphore handed_;
};
