// The configuration's operations without a window: the module's commands run on the configuration's own
// thread, and everything they tell (observer, reports, views, traffic log, the stop question) runs on the
// thread that called, with the port back there when the call returns.

#include "ModuleConfiguration.h"
#include "SimOnPty.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Where each kind of call ran: the names of the calls that ran off the calling thread, and whether any
// ran on it.
struct Threads
{
    QThread* caller = QThread::currentThread();
    std::set<std::string> elsewhere;
    std::set<std::string> here;
    void note(const char* call) { (QThread::currentThread() == caller ? here : elsewhere).insert(call); }
};

// What ran, in order, each with where it ran: "here" on the calling thread, "there" on another.
struct CallLog
{
    QThread* const caller = QThread::currentThread();
    QMutex lock;
    std::vector<std::string> entries;
    void note(const std::string& what)
    {
        const QMutexLocker locked(&lock);
        entries.push_back(what + (QThread::currentThread() == caller ? " here" : " there"));
    }
};

class Recorder final : public OperationObserver, public PageReports, public PageObserver
{
public:
    explicit Recorder(Threads& threads)
        : threads_(threads)
    {
    }
    bool ReadMayStart() override { return note("ReadMayStart"), true; }
    void ProgressStarted(const QString&, const QString&, int) override { note("ProgressStarted"); }
    void ProgressFinished() override { note("ProgressFinished"); }
    void ProgressClosed() override { note("ProgressClosed"); }
    void PageStarting(PageId) override { note("PageStarting"); }
    void PageEnded(PageId) override { note("PageEnded"); }
    void PageFailed(PageId) override { note("PageFailed"); }
    void GeneralRead() override { note("GeneralRead"); }
    void ValuesRead() override { note("ValuesRead"); }
    void ValuesWritten() override { note("ValuesWritten"); }
    void ModuleSettingsNoted() override { note("ModuleSettingsNoted"); }
    void ShowError(const ErrorReport&) override { note("ShowError"); }
    void ProgressStep() override { note("ProgressStep"); }
    void RaiseProgressMaximum(int) override { note("RaiseProgressMaximum"); }
    void UpdateView() override { note("UpdateView"); }
    void FaultsChecked(const std::vector<InputFault>&) override { note("FaultsChecked"); }

private:
    void note(const char* call) { threads_.note(call); }
    Threads& threads_;
};

class CommandThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        configuration.communicator.SetAnswerTimeout(300ms);
        configuration.SetObserver(&recorder);
        configuration.SetReports(&recorder);
        for (int page = 0; page < PageCount; ++page)
            configuration.Handler(static_cast<PageId>(page))->SetObserver(&recorder);
        configuration.traffic.recorded = [this] { threads.note("traffic"); };
        configuration.backupBeforeWrite = false;
    }
    // Every command of `operation` ran off this thread, everything it told ran on it, and the port is here.
    void expectThreads(const std::function<void()>& operation, const std::set<std::string>& told)
    {
        threads = Threads{};
        configuration.communicator.SetStopBeforeCommand([this] {
            threads.note("command");
            return false;
        });
        operation();
        EXPECT_EQ(threads.elsewhere, (std::set<std::string>{"command"}));
        for (const std::string& call : told)
            EXPECT_TRUE(threads.here.count(call)) << call << " was not told";
        EXPECT_EQ(configuration.serPort.Thread(), QThread::currentThread());
    }

    SimOnPty sim{"qz345-4.01"};
    ModuleConfiguration configuration;
    Threads threads;
    Recorder recorder{threads};
};

TEST_F(CommandThreadTest, CommandsRunOffTheCallingThreadAndWhatTheyTellRunsOnIt)
{
    expectThreads(
        [this] { EXPECT_EQ(configuration.ConnectPort(sim.device(), 1, false), ConnectResult::Connected); },
        {"traffic"});
    expectThreads([this] { EXPECT_EQ(configuration.FullRead(), Outcome::Done); },
                  {"traffic", "ReadMayStart", "ProgressStarted", "ProgressStep", "PageStarting", "PageEnded",
                   "GeneralRead", "ValuesRead", "ProgressFinished", "ModuleSettingsNoted"});
    // A write asks whether to stop before every command, here (the Communicator's own question is the
    // configuration's for the write, so the commands are seen by the traffic log alone).
    bool stopAskedHere = true;
    configuration.stopRequested = [&] {
        stopAskedHere = stopAskedHere && QThread::currentThread() == threads.caller;
        return false;
    };
    threads = Threads{};
    EXPECT_EQ(configuration.FullWrite(), Outcome::Done);
    EXPECT_TRUE(threads.elsewhere.empty());
    for (const char* call : {"traffic", "FaultsChecked", "ProgressStarted", "ProgressStep",
                             "ProgressFinished", "ValuesWritten", "ModuleSettingsNoted"})
        EXPECT_TRUE(threads.here.count(call)) << call << " was not told";
    EXPECT_TRUE(stopAskedHere);
    EXPECT_EQ(configuration.serPort.Thread(), QThread::currentThread());
    // A failed read tells its error here too.
    sim.with([](ModuleSimulator& m) { m.SetFault(0x40, SimFault::noAnswer()); });
    expectThreads([this] { EXPECT_EQ(configuration.FullRead(), Outcome::CommunicationError); },
                  {"ShowError", "ProgressClosed"});
    configuration.Disconnect();
}

// Stopping the connect from a call it serves (the Connecting dialog's Cancel) ends the Ping's wait at once
// and closes the port; a stop asked for while no connect runs changes nothing.
TEST_F(CommandThreadTest, StopConnectingEndsTheWaitForASilentModule)
{
    configuration.communicator.SetAnswerTimeout(4s);
    sim.with([](ModuleSimulator& m) { m.SetFault(0x01, SimFault::noAnswer()); });
    configuration.StopConnecting(); // before any connect: nothing to stop
    configuration.traffic.recorded = [this] { configuration.StopConnecting(); }; // the Ping went out
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(configuration.ConnectPort(sim.device(), 1, false), ConnectResult::NoAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(configuration.serPort.IsOpen());
    EXPECT_FALSE(configuration.serPort.WaitsStopped());
    // The next connect waits as it should, and finds the module.
    configuration.traffic.recorded = {};
    sim.with([](ModuleSimulator& m) { m.ClearFault(0x01); });
    EXPECT_EQ(configuration.ConnectPort(sim.device(), 1, false), ConnectResult::Connected);
    configuration.Disconnect();
}

// The end of the session, alone or with the port's closing, waits for a silent module's answer on the
// command thread: the calling thread goes on with its events meanwhile.
TEST_F(CommandThreadTest, EndingTheSessionKeepsTheCallingThreadRunning)
{
    struct Case
    {
        const char* name;
        void (ModuleConfiguration::*end)();
        bool openAfter;
    };
    for (const Case& c : {Case{"EndSession", &ModuleConfiguration::EndSession, true},
                          Case{"Disconnect", &ModuleConfiguration::Disconnect, false}}) {
        SCOPED_TRACE(c.name);
        sim.with([](ModuleSimulator& m) { m.ClearFault(0x50); });
        ASSERT_EQ(configuration.ConnectPort(sim.device(), 1, false), ConnectResult::Connected);
        sim.with([](ModuleSimulator& m) { m.SetFault(0x50, SimFault::noAnswer()); });
        bool ticked = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticked] { ticked = true; });
        tick.start(20);
        expectThreads([&] { (configuration.*c.end)(); }, {"traffic"});
        EXPECT_TRUE(ticked) << "the calling thread waited for the answer without its events";
        EXPECT_EQ(configuration.serPort.IsOpen(), c.openAfter);
        configuration.Disconnect();
    }
}

// Operations started while another runs: one started by a timer of the caller's during the wait runs on
// the thread after the running one has ended; one started from a call the job waits for runs at once,
// where it was called; and the port is back with the caller after each.
TEST(CommandThread, OperationsStartedDuringAnotherNeverOverlapIt)
{
    mSerial port;
    CommandThread commands(port);
    CallLog calls;
    QThread* const caller = calls.caller;
    std::vector<std::string>& log = calls.entries;
    const auto note = [&calls](const std::string& what) { calls.note(what); };
    QSemaphore timerFired;
    QTimer::singleShot(0, [&] {
        note("timer");
        timerFired.release();
        commands.Run([&] { note("second"); });
        note("second returned");
    });
    commands.Run([&] {
        timerFired.acquire(); // the caller's timer runs while this job is under way
        note("first");
        commands.Show([&] { commands.Run([&] { note("nested in a call"); }); });
        note("first ends");
    });
    note("first returned");
    EXPECT_EQ(log, (std::vector<std::string>{"timer here", "first there", "nested in a call here",
                                             "first ends there", "second there", "second returned here",
                                             "first returned here"}));
    EXPECT_EQ(port.Thread(), caller);
}

} // namespace

namespace {

// What a job posts and what it shows run on the caller's thread in the order the job made them, each to
// its end before the next starts, even one that runs an event loop; Run returns once the last has run.
TEST(CommandThread, PostedCallsRunInOrderEachToItsEnd)
{
    mSerial port;
    CommandThread commands(port);
    CallLog calls;
    std::vector<std::string>& log = calls.entries;
    const auto note = [&calls](const std::string& what) { calls.note(what); };
    std::atomic<bool> queued = false;
    commands.Run([&] {
        commands.Post([&] {
            note("first starts");
            const QDeadlineTimer deadline(5s);
            while (!queued && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            note("first ends");
        });
        commands.Post([&] { note("second"); });
        queued = true;
        commands.Show([&] { note("shown"); });
        commands.Post([&] { note("last"); });
    });
    note("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"first starts here", "first ends here", "second here",
                                             "shown here", "last here", "returned here"}));
}

// An operation that a timer of the caller's starts while a posted call runs an event loop runs after the
// job, and the job's calls are served meanwhile: both end.
TEST(CommandThread, AnOperationStartedDuringAPostedCallRunsAfterTheJob)
{
    mSerial port;
    CommandThread commands(port);
    CallLog calls;
    std::vector<std::string>& log = calls.entries;
    const auto note = [&calls](const std::string& what) { calls.note(what); };
    bool secondReturned = false;
    commands.Run([&] {
        commands.Post([&] {
            QTimer::singleShot(0, [&] {
                commands.Run([&] { note("second"); });
                note("second returned");
                secondReturned = true;
            });
            const QDeadlineTimer deadline(5s);
            while (!secondReturned && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            note("posted ends");
        });
        commands.Show([&] { note("shown"); });
        note("first ends");
    });
    note("first returned");
    EXPECT_EQ(log,
              (std::vector<std::string>{"shown here", "first ends there", "second there",
                                        "second returned here", "posted ends here", "first returned here"}));
}

} // namespace
