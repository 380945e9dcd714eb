// A line that dies costs nothing afterwards: once the module's line is hung up, while the program idles in
// its event loop or an error dialog waits for OK, nothing keeps watching the dead port. The CPU time
// measured is that of the test's own thread; the simulator serves from a thread of its own.

#include "Communicator.h"
#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SimOnPty.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "mSerial.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kIdleBudget = 100ms; // CPU allowed for one second of idling on a dead line

std::chrono::microseconds ThreadCpu()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto micros = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// The CPU time this thread spends while its event loop runs for one second.
std::chrono::microseconds CpuOfOneIdleSecond()
{
    const auto before = ThreadCpu();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    return ThreadCpu() - before;
}

class LinkLineLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serial.device = sim.device();
        serial.baudrate = mBaud38400;
        serial.databits = mData8;
        serial.WriteTimeout = 1000;
        ASSERT_EQ(serial.Open(), 0);
        comm.SetSerial(&serial);
        comm.SetAnswerTimeout(1s);
        ASSERT_EQ(comm.Ping(), CommResult::Echoed);
    }

    SimOnPty sim{"qz345-3.02"};
    mSerial serial;
    Communicator comm;
};

TEST_F(LinkLineLoss, AHangUpWhileIdleIsNoticedOnceAndThenCostsNothing)
{
    sim.hangUp();
    EXPECT_LT(CpuOfOneIdleSecond(), kIdleBudget);
    EXPECT_TRUE(serial.LineFailed());
    EXPECT_EQ(serial.LastErrorCode, 4);
    EXPECT_EQ(serial.LastErrorText, QStringLiteral("Line hung up"));
    EXPECT_EQ(comm.Ping(), CommResult::Timeout);
    // Only a new connect opens the port again.
    EXPECT_EQ(serial.Open(), -1);
    EXPECT_EQ(serial.Close(), 0);
    EXPECT_FALSE(serial.LineFailed());
}

TEST_F(LinkLineLoss, AHangUpDuringACommandCostsNothingAfterwards)
{
    sim.with([](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::closeLine()); });
    ModuleText<32> name;
    EXPECT_EQ(comm.GetDeviceName(name), CommResult::Timeout);
    EXPECT_TRUE(serial.LineFailed());
    const QString reason = serial.LastErrorText;
    EXPECT_LT(CpuOfOneIdleSecond(), kIdleBudget);
    EXPECT_EQ(serial.LastErrorText, reason) << "the failure is kept for the dialogs";
}

class WindowLineLoss : public ::testing::Test, protected TestWindow
{
protected:
    void SetUp() override
    {
        CreateForms();
        MainForm->terminateProgram = [] {};
        MainForm->communicator.SetAnswerTimeout(300ms);
        ProgForm->SetFinishPause(0ms);
        MainForm->AttachProgressDialog();
        ASSERT_EQ(MainForm->ConnectPort(sim.device(), 1, false), ConnectResult::Connected);
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
        EXPECT_TRUE(prompts.allUsed());
        DestroyForms();
    }

    ScriptedPrompts prompts;
    SimOnPty sim{"qz345-4.01"};
};

TEST_F(WindowLineLoss, TheMainWindowIdlesOnAHungUpLineWithoutCost)
{
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    sim.hangUp();
    EXPECT_LT(CpuOfOneIdleSecond(), kIdleBudget);
    EXPECT_TRUE(MainForm->serPort.LineFailed());
}

TEST_F(WindowLineLoss, TheErrorDialogOfTheFirstReadWaitsOnAHungUpLineWithoutCost)
{
    sim.with([](ModuleSimulator& m) { m.SetFault(0x1C, SimFault::closeLine()); });
    std::chrono::microseconds cpu{};
    prompts.onDialog(QStringLiteral("TErrorForm"), [&cpu](QDialog& dialog) {
        cpu = CpuOfOneIdleSecond();
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    EXPECT_EQ(MainForm->FullRead(), Outcome::CommunicationError);
    EXPECT_LT(cpu, kIdleBudget);
    EXPECT_TRUE(MainForm->serPort.LineFailed());
}

} // namespace
