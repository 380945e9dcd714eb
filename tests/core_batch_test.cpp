// The production run's engine in this process, as the window drives it: every USB serial port found, with
// watch, the ports that appear later, and what it tells arriving on the thread that made it.

#include "BatchRun.h"
#include "SilentPty.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr std::uint8_t kGetLocalAddress = 0x42;

class PortList
{
public:
    PortList()
    {
        mSerial::SetPortListForTesting([this] { return ports; });
    }
    ~PortList() { mSerial::SetPortListForTesting({}); }
    PortList(const PortList&) = delete;
    PortList& operator=(const PortList&) = delete;

    void add(const QString& device, bool usb, const QString& serial = QString())
    {
        SerialPortEntry entry;
        entry.device = device;
        entry.hasUsbIds = usb;
        entry.serialNumber = serial;
        ports << entry;
    }

    QList<SerialPortEntry> ports;
};

// Runs the event loop until `done` holds (at most `limitMs`).
bool runUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    return done();
}

// A data folder of the test's own, and the recipe every run lays on.
class BatchRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        QFile file(recipe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"
                   "# Name and information parameters\r\nBluetooth Service Name: Station\r\n");
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Simulated modules with the addresses 00 07 80 00 00 01, 02, ...
    void addModules(int count)
    {
        for (int i = 1; i <= count; ++i) {
            sims.push_back(std::make_unique<SimOnPty>("qz345-3.02"));
            sims.back()->with([i](ModuleSimulator& m) {
                m.SetSetting(kGetLocalAddress, {0, 7, 0x80, 0, 0, static_cast<std::uint8_t>(i)});
            });
        }
    }

    QTemporaryDir dir;
    const QString recipe = dir.filePath(QStringLiteral("recipe.bcf"));
    std::vector<std::unique_ptr<SimOnPty>> sims;
};

TEST_F(BatchRunTest, EveryUsbPortFoundAndEachOneThatAppearsIsServed)
{
    addModules(3);
    PortList list;
    list.add(sims[0]->device(), true, QStringLiteral("FT0001"));
    list.add(sims[1]->device(), false); // not a USB port: not offered

    BatchOptions options;
    options.allPorts = true;
    options.usbOnly = true;
    options.watch = true;
    options.recipe = recipe;
    options.nameTemplate = QStringLiteral("Unit {n}");
    BatchRun run;
    QString error;
    int code = 0;
    ASSERT_TRUE(run.Prepare(options, &error, &code)) << error.toStdString();
    EXPECT_EQ(run.Ports(), QStringList{sims[0]->device()});

    QThread* const own = QThread::currentThread();
    bool elsewhere = false;
    QStringList added;
    std::vector<UnitResult> ended;
    bool finished = false;
    QObject::connect(&run, &BatchRun::PortAdded, &run, [&](const QString& port) {
        elsewhere |= QThread::currentThread() != own;
        added << port;
    });
    QObject::connect(&run, &BatchRun::StageChanged, &run,
                     [&] { elsewhere |= QThread::currentThread() != own; });
    QObject::connect(&run, &BatchRun::UnitEnded, &run, [&](const UnitResult& result) {
        elsewhere |= QThread::currentThread() != own;
        ended.push_back(result);
    });
    QObject::connect(&run, &BatchRun::Finished, &run, [&] { finished = true; });
    run.Start();
    ASSERT_TRUE(runUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended[0].usbSerial, QStringLiteral("FT0001"));

    list.add(sims[2]->device(), true, QStringLiteral("FT0003"));
    ASSERT_TRUE(runUntil([&] { return ended.size() == 2; }));
    EXPECT_EQ(added, QStringList{sims[2]->device()});
    EXPECT_EQ(ended[1].port, sims[2]->device());
    EXPECT_EQ(ended[1].usbSerial, QStringLiteral("FT0003"));

    run.Stop();
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(elsewhere) << "every signal on the run's thread";
    for (const UnitResult& result : ended)
        EXPECT_EQ(result.outcome, UnitOutcome::Configured) << result.error.toStdString();
    EXPECT_EQ(run.Tally().configured, 2);
    EXPECT_TRUE(sims[1]->requests().empty());
}

// Without watch, a port found among the serial ports with no module on it holds no unit: it is told
// apart, and neither counted nor a failure; a port named on the command line is a unit that failed.
TEST_F(BatchRunTest, AFoundPortWithoutAModuleIsNoUnit)
{
    addModules(1);
    SilentPty silent;
    PortList list;
    list.add(sims[0]->device(), true);
    list.add(silent.device(), true);

    BatchOptions options;
    options.allPorts = true;
    options.recipe = recipe;
    options.answerTimeoutMs = 200;
    BatchRun run;
    QString error;
    int code = 0;
    ASSERT_TRUE(run.Prepare(options, &error, &code)) << error.toStdString();
    QStringList noModule;
    std::vector<UnitResult> ended;
    bool finished = false;
    QObject::connect(&run, &BatchRun::NoModule, &run, [&](const QString& port) { noModule << port; });
    QObject::connect(&run, &BatchRun::UnitEnded, &run,
                     [&](const UnitResult& result) { ended.push_back(result); });
    QObject::connect(&run, &BatchRun::Finished, &run, [&] { finished = true; });
    run.Start();
    ASSERT_TRUE(runUntil([&] { return finished; }));
    EXPECT_EQ(noModule, QStringList{silent.device()});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].outcome, UnitOutcome::Configured) << ended[0].error.toStdString();
    EXPECT_EQ(run.Tally().failed, 0);

    BatchOptions named = options;
    named.allPorts = false;
    named.ports = {silent.device()};
    BatchRun namedRun;
    ASSERT_TRUE(namedRun.Prepare(named, &error, &code)) << error.toStdString();
    bool namedFinished = false;
    QObject::connect(&namedRun, &BatchRun::Finished, &namedRun, [&] { namedFinished = true; });
    namedRun.Start();
    ASSERT_TRUE(runUntil([&] { return namedFinished; }));
    EXPECT_EQ(namedRun.Tally().failed, 1);
}

} // namespace
