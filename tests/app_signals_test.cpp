// The window sent SIGINT, SIGTERM or SIGHUP during a write: the command on the line is finished, nothing
// more is sent but the end of the session, the note on standard error says where the backup is and which
// pages the module holds, the port and its lock are released and the program ends with 130. The window
// runs in this process; the signal comes from a helper thread once the module has the command on the line.
#include "MainWindowFixture.h"
#include "PortDiagnosis.h"
#include "WindowStopSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

class WindowSignalsTest : public MainWindowFixture
{
};

bool received(SimOnPty& sim, std::uint8_t opcode)
{
    for (const Frame& frame : sim.requests())
        if (frame.front() == opcode)
            return true;
    return false;
}

TEST_F(WindowSignalsTest, ASignalEndsTheWriteAfterTheCommandOnTheLineReleasesThePortAndExits130)
{
    // The General page sends the device name (0x1D), then the service name (0x1F); the Serial page follows.
    struct Case
    {
        const char* name;
        std::uint8_t onTheLine; // 0: the signal comes before the write
        bool answered;
        std::vector<std::uint8_t> sent; // from the first set command on, the end of the session last
        const char* said;
    };
    const Case cases[] = {
        {"before the first set", 0, true, {0x50}, "kestrava-config: interrupted; nothing was written."},
        {"during a set",
         0x1D,
         true,
         {0x1D, 0x50},
         "kestrava-config: interrupted; the General page was written in part."},
        {"during a set that times out",
         0x1D,
         false,
         {0x1D, 0x50},
         "kestrava-config: interrupted; the General page was written in part."},
        {"between pages",
         0x1F,
         true,
         {0x1D, 0x1F, 0x50},
         "kestrava-config: interrupted; the module holds the new values of: General."},
    };
    for (const Case& c : cases)
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(testing::Message() << c.name << ", signal " << signal);
            readFirst("qz345-4.01");
            const QString device = sim->device();
            int exitCode = -1;
            QStringList notes;
            {
                WindowStopSignals stopping(*MainForm, [&exitCode](int code) { exitCode = code; });
                stopping.noteSink = [&notes](const QString& line) { notes << line; };
                std::atomic<bool> done{false};
                std::thread helper;
                const SimBytes answer{c.onTheLine, 1, SimStatus::Ok};
                if (c.onTheLine == 0) {
                    ::kill(::getpid(), signal);
                } else {
                    // The module holds the answer back until the signal has been taken.
                    sim->with([&](ModuleSimulator& m) { m.SetFault(c.onTheLine, SimFault::noAnswer(1)); });
                    helper = std::thread([&] {
                        while (!done && !received(*sim, c.onTheLine))
                            std::this_thread::yield();
                        ::kill(::getpid(), signal);
                        while (!done && !StopSignals::Signalled())
                            std::this_thread::yield();
                        if (c.answered)
                            sim->with([&](ModuleSimulator& m) { m.SendRaw(answer, SimClock::now()); });
                    });
                }
                if (!c.answered)
                    expectErrorDialog();
                EXPECT_EQ(MainForm->FullWrite(), Outcome::Cancelled);
                done = true;
                if (helper.joinable())
                    helper.join();
                const QDeadlineTimer deadline(10000);
                while (exitCode < 0 && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            EXPECT_EQ(exitCode, 130);
            ASSERT_EQ(notes.size(), 2) << notes.join(u'\n').toStdString();
            EXPECT_EQ(notes[0], QStringLiteral("kestrava-config: backup of the module's configuration: %1")
                                    .arg(MainForm->LastBackup()));
            EXPECT_EQ(notes[1], QString::fromLatin1(c.said));
            QFile backup(MainForm->LastBackup());
            ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
            EXPECT_EQ(backup.readAll(), MainForm->ModuleSettings()) << "the backup is whole";

            std::vector<std::uint8_t> sent;
            for (const std::uint8_t opcode : opcodesSent())
                if (!sent.empty() || opcode == 0x1D || opcode == 0x50)
                    sent.push_back(opcode);
            EXPECT_EQ(sent, c.sent);
            EXPECT_FALSE(MainForm->Connected());
            for (const QString& lock : PortDiagnostics::LockFilePaths(mSerial::RealDeviceName(device)))
                EXPECT_FALSE(QFileInfo::exists(lock)) << lock.toStdString();
            mSerial again;
            again.device = device;
            EXPECT_EQ(again.Open(), 0) << "the port is free";
            DestroyForms();
        }
    CreateForms(); // for the fixture's own end
}

// A signal while the window waits for a silent module's answer to the connect ends that wait at once; the
// program then ends as a stop with no operation under way does.
TEST_F(WindowSignalsTest, ASignalDuringTheConnectEndsItsWaitAndExits130)
{
    sim = std::make_unique<SimOnPty>("qz345-4.01");
    createForms();
    MainForm->communicator.SetAnswerTimeout(std::chrono::seconds(4));
    sim->with([](ModuleSimulator& m) { m.SetFault(0x01, SimFault::noAnswer()); });
    int exitCode = -1;
    QStringList notes;
    {
        WindowStopSignals stopping(*MainForm, [&exitCode](int code) { exitCode = code; });
        stopping.noteSink = [&notes](const QString& line) { notes << line; };
        std::atomic<bool> done{false};
        std::thread helper([&] {
            while (!done && !received(*sim, 0x01))
                std::this_thread::yield();
            ::kill(::getpid(), SIGTERM);
        });
        const QDeadlineTimer started(1000);
        EXPECT_EQ(MainForm->ConnectPort(sim->device(), 1, false), ConnectResult::NoAnswer);
        EXPECT_FALSE(started.hasExpired()) << "the connect waited its whole answer time-out";
        done = true;
        helper.join();
        const QDeadlineTimer deadline(10000);
        while (exitCode < 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(exitCode, 130);
    EXPECT_EQ(notes, QStringList{QStringLiteral("kestrava-config: interrupted.")});
    EXPECT_FALSE(MainForm->Connected());
    EXPECT_FALSE(MainForm->serPort.IsOpen());
}

// Whether `pid` has a handler of its own for `signal` (the caught-signals mask the system shows).
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1U;
    return false;
}

// The program itself, waiting in its port chooser when the signal comes (before its event loop runs):
// it ends with 130 and says so, and has opened no port.
TEST(WindowSignalsProgram, ASignalInThePortChooserEndsTheProgramWith130)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        SimOnPty sim("qz345-4.01");
        QProcess program;
        program.start(QStringLiteral(KESTRAVA_CONFIG_PATH), {QStringLiteral("--port"), sim.device()});
        ASSERT_TRUE(program.waitForStarted());
        const QDeadlineTimer deadline(30000);
        while (!catches(program.processId(), signal) && !deadline.hasExpired() &&
               program.state() == QProcess::Running)
            std::this_thread::yield();
        ASSERT_TRUE(catches(program.processId(), signal));
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 130);
        EXPECT_TRUE(program.readAllStandardError().contains("kestrava-config: interrupted."));
        EXPECT_TRUE(sim.requests().empty());
    }
}

} // namespace
