// The production run's engine in this process, as the window drives it: every USB serial port found, with
// watch, the ports that appear later, and what it tells arriving on the thread that made it.

#include "BatchRun.h"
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

// Stands in for the system's port enumeration while an instance exists. The installed callback
// captures this and returns the current list, so a port added later shows up in the next listing;
// copying is deleted because a copy's destructor would remove the hook early.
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
    // The condition is tested only from the timer, every 10 ms, so even one that already holds
    // takes a turn of the event loop, in which queued signals can arrive.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // With the loop as context, a limit still pending when the function returns is dropped along
    // with the loop.
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    // Asked again because the loop also quits at the limit: false then tells the caller that time
    // ran out.
    return done();
}

TEST(BatchRunTest, EveryUsbPortFoundAndEachOneThatAppearsIsServed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set before the run is created, so that paths derived from these variables fall inside the
    // temporary directory.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    std::vector<std::unique_ptr<SimOnPty>> sims;
    for (std::uint8_t i = 1; i <= 3; ++i) {
        sims.push_back(std::make_unique<SimOnPty>("qz345-3.02"));
        // The last byte is 1, 2 or 3, so no two simulators hold the same value.
        sims.back()->with([i](ModuleSimulator& m) { m.SetSetting(kGetLocalAddress, {0, 7, 0x80, 0, 0, i}); });
    }
    const QString recipe = dir.filePath(QStringLiteral("recipe.bcf"));
    {
        // The inner scope closes the file, so its text is written out before Prepare gets the
        // path.
        QFile file(recipe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"
                   "# Name and information parameters\r\nBluetooth Service Name: Station\r\n");
    }
    // Declared before the run and so destroyed after it: the hook stays installed until the run is
    // gone.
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
    // The signals are connected first, so none sent from here on is missed.
    run.Start();
    // Waiting for the first unit before listing another port fixes the order: ended[0] is sims[0]
    // and ended[1] is sims[2].
    ASSERT_TRUE(runUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended[0].usbSerial, QStringLiteral("FT0001"));

    list.add(sims[2]->device(), true, QStringLiteral("FT0003"));
    ASSERT_TRUE(runUntil([&] { return ended.size() == 2; }));
    // Only the late port is announced; the one Prepare found is not.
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
    // The environment belongs to the whole process, and the directory these paths point into is
    // deleted when the test ends.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
