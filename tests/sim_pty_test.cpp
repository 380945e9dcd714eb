// The simulator on a real pseudo-terminal: the test fixture, pacing, hang-ups, and kestrava-sim itself.

#include "SimOnPty.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The client's end: the slave device opened as a program opens a serial port, in raw mode.
class Client
{
public:
    explicit Client(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios t{};
        if (fd_ >= 0 && tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Client()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    void send(const SimBytes& bytes) const
    {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads until `count` bytes have come or `limit` has passed; notes when the first and last came.
    SimBytes receive(std::size_t count, std::chrono::milliseconds limit = 2000ms)
    {
        SimBytes got;
        const auto deadline = Clock::now() + limit;
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !waitReadable(left)) {
                break;
            }
            std::uint8_t buffer[512];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) {
                break;
            }
            const auto now = Clock::now();
            if (got.empty()) {
                firstByteAt = now;
            }
            lastByteAt = now;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    // True when the line is hung up within `limit`.
    bool hungUp(std::chrono::milliseconds limit = 2000ms) const
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) {
            return false;
        }
        std::uint8_t b;
        return (p.revents & POLLHUP) || ::read(fd_, &b, 1) <= 0;
    }

    Clock::time_point firstByteAt{}, lastByteAt{};

private:
    bool waitReadable(std::chrono::milliseconds limit) const
    {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(limit.count())) > 0 && (p.revents & POLLIN);
    }

    int fd_;
};

SimBytes ping()
{
    return {0x01, 0x04, 0xFF, 0x00, 0x55, 0xAA};
}

TEST(SimOnPty, AnswersOverThePtyAndKeepsTheLineWhenTheClientReopens)
{
    SimOnPty sim;
    ASSERT_TRUE(sim.device().startsWith(QLatin1String("/dev/pts/"))) << sim.device().toStdString();
    {
        Client client(sim.device().toStdString());
        ASSERT_TRUE(client.isOpen());
        client.send({0x1C});
        client.send({0x00});
        EXPECT_EQ(client.receive(18).size(), 18u) << "a request written in two parts";
        client.send({0x01, 0x00, 0x42, 0x00});
        EXPECT_EQ(client.receive(12),
                  (SimBytes{0x01, 0x01, 0x01, 0x42, 0x07, 0x01, 0x00, 0x07, 0x80, 0x1A, 0x2B, 0x3C}))
            << "two requests in one write";
    }
    for (int reopen = 0; reopen < 3; ++reopen) {
        Client client(sim.device().toStdString());
        ASSERT_TRUE(client.isOpen()) << "reopen " << reopen;
        client.send(ping());
        EXPECT_EQ(client.receive(3), (SimBytes{0x01, 0x01, 0x01})) << "reopen " << reopen;
    }
    const auto requests = sim.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0], (SimBytes{0x1C, 0x00}));
    EXPECT_EQ(requests[2], (SimBytes{0x42, 0x00}));
    EXPECT_EQ(requests[5], ping());
    sim.clearRequests();
    EXPECT_TRUE(sim.requests().empty());
}

// Closing the port in the middle of an answer loses the rest of it, as on a real port: the next session
// starts clean.
TEST(SimOnPty, AnAnswerCutOffByClosingThePortDoesNotReachTheNextSession)
{
    SimOnPty sim("qz345-3.02", true);
    {
        Client early(sim.device().toStdString());
        early.send({0x1C, 0x00});
        ASSERT_EQ(early.receive(3).size(), 3u) << "the answer (18 bytes) is on its way";
    }
    // A real port forgets its buffers when it is closed; the pty learns of the close a moment later.
    ASSERT_TRUE(sim.waitForClientClosed());
    Client client(sim.device().toStdString());
    client.send(ping());
    EXPECT_EQ(client.receive(3), (SimBytes{0x01, 0x01, 0x01}));
}

TEST(SimOnPty, ChangesMadeWithTheSimulatorTakeEffectAtOnce)
{
    SimOnPty sim("qz345-4.01");
    Client client(sim.device().toStdString());
    sim.with([](ModuleSimulator& m) { m.SetFault(0x40, SimFault::status(252)); });
    client.send({0x40, 0x00});
    EXPECT_EQ(client.receive(3), (SimBytes{0x40, 0x01, 0xFC}));

    // Output queued for later wakes the server for its time, without a request.
    sim.with([](ModuleSimulator& m) { m.SendRaw({0x61, 0x01, 0x01}, SimClock::now() + 20ms); });
    EXPECT_EQ(client.receive(3), (SimBytes{0x61, 0x01, 0x01}));

    sim.with([](ModuleSimulator& m) { m.SetReportInterval(0ms); });
    client.send({0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    const std::size_t devices = sim.with([](ModuleSimulator& m) { return m.RemoteDevices().size(); });
    const SimBytes stream = client.receive(3 + devices * 20 + 3);
    ASSERT_EQ(stream.size(), 3 + devices * 20 + 3) << "confirmation, one 20-byte record a device, the end";
    EXPECT_EQ(SimBytes(stream.end() - 3, stream.end()), (SimBytes{0x61, 0x01, 0x01}));
}

TEST(SimOnPty, HangUpAndTheCloseLineFaultCloseTheClientsLine)
{
    {
        SimOnPty sim;
        Client client(sim.device().toStdString());
        sim.hangUp();
        EXPECT_TRUE(client.hungUp());
        sim.hangUp(); // a second time changes nothing
    }
    {
        SimOnPty sim;
        Client client(sim.device().toStdString());
        sim.with([](ModuleSimulator& m) { m.SetFault(0x42, SimFault::closeLine()); });
        client.send({0x01, 0x00});
        EXPECT_EQ(client.receive(3).size(), 3u);
        client.send({0x42, 0x00});
        EXPECT_TRUE(client.hungUp());
        EXPECT_EQ(sim.requests().back(), (SimBytes{0x42, 0x00}));
    }
}

// The line at 38400 bit/s moves a byte in 260.4 us: never faster. The upper bounds only catch a pacing that
// is far off; a loaded machine delays bytes, so the exact figures belong to the benchmarks.
TEST(SimOnPty, PacedLineMovesBytesAt38400BitPerSecondBothWays)
{
    constexpr double byteMicros = 1e6 * 10 / 38400;
    SimOnPty sim("qz345-4.01", true);
    Client client(sim.device().toStdString());

    // Six device names of 32 bytes: 204 request bytes in, 18 answer bytes out. The last answer can only
    // start when the last request byte has arrived.
    SimBytes requests;
    for (int i = 0; i < 6; ++i) {
        requests.insert(requests.end(), {0x1D, 32});
        requests.insert(requests.end(), 31, static_cast<std::uint8_t>('A' + i));
        requests.push_back(0);
    }
    const auto start = Clock::now();
    client.send(requests);
    ASSERT_EQ(client.receive(18).size(), 18u);
    const double inMicros = std::chrono::duration<double, std::micro>(client.lastByteAt - start).count();
    const double expectedIn = (204 + 3) * byteMicros;
    EXPECT_GT(inMicros, 0.95 * expectedIn);
    EXPECT_LT(inMicros, 3.0 * expectedIn);

    // A search with every device at once: about 200 bytes, as fast as the line goes. Timed from the request,
    // which the client knows exactly, to the last byte (a late wake-up for the first byte would shorten a
    // measurement that started there).
    sim.with([](ModuleSimulator& m) { m.SetReportInterval(0ms); });
    const SimBytes search{0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x33, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const auto searchStart = Clock::now();
    client.send(search);
    const std::size_t devices = sim.with([](ModuleSimulator& m) { return m.RemoteDevices().size(); });
    const std::size_t total = 3 + devices * 20 + 3;
    ASSERT_GE(total, 150u);
    ASSERT_EQ(client.receive(total).size(), total);
    const double perByte =
        std::chrono::duration<double, std::micro>(client.lastByteAt - searchStart).count() /
        static_cast<double>(search.size() + total);
    EXPECT_GT(perByte, 0.95 * byteMicros);
    EXPECT_LT(perByte, 3.0 * byteMicros);
}

// ---- kestrava-sim --------------------------------------------------------------------------------------

struct SimRun
{
    int exitCode;
    QByteArray out, err;
};

SimRun runSim(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KESTRAVA_SIM_EXE), args);
    p.waitForFinished(10000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST(KestravaSim, PrintsTheDeviceFirstServesItAndEndsCleanlyOnASignal)
{
    struct Case
    {
        QString profile;
        int signal;
        std::uint8_t productByte;
    };
    const Case table[] = {
        {QStringLiteral("qz310-3.01"), SIGTERM, 0x02},
        {QStringLiteral(KESTRAVA_SIM_PROFILES_DIR "/qz350-example.json"), SIGINT, 0x10},
    };
    for (const Case& c : table) {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("module"));
        QProcess p;
        p.start(QStringLiteral(KESTRAVA_SIM_EXE), {"--profile", c.profile, "--pace", "--link", link});
        ASSERT_TRUE(p.waitForStarted(5000));
        QByteArray line;
        while (!line.contains('\n') && p.waitForReadyRead(5000)) {
            line += p.readAllStandardOutput();
        }
        const QString device = QString::fromLocal8Bit(line.left(line.indexOf('\n')));
        ASSERT_TRUE(device.startsWith(QLatin1String("/dev/pts/"))) << line.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), device);

        Client client(link.toStdString());
        ASSERT_TRUE(client.isOpen());
        client.send({0x40, 0x00});
        const SimBytes info = client.receive(15);
        ASSERT_EQ(info.size(), 15u);
        EXPECT_EQ(info[4], c.productByte);

        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink()) << "the link is removed";
    }
}

// --count 3 from a profile whose address is two below the top of its last three bytes: three ptys and
// links, each module answering with its own address (the third wrapped to zero in those bytes). A module
// whose line closes ends alone; the run ends on SIGTERM, or by itself once no line is left, and takes its
// links away either way.
TEST(KestravaSim, CountServesNumberedModulesEachOnItsOwnLine)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("counted.json"));
    {
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"name": "counted", "base": "qz345-3.02", "localAddress": "00 07 80 FF FF FE",
                      "faults": [{"opcode": "0x50", "kind": "closeLine"}]})");
    }
    const SimBytes addresses[3] = {
        {0x00, 0x07, 0x80, 0xFF, 0xFF, 0xFE},
        {0x00, 0x07, 0x80, 0xFF, 0xFF, 0xFF},
        {0x00, 0x07, 0x80, 0x00, 0x00, 0x00},
    };
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "ended by SIGTERM" : "ended when every line closed");
        const QString prefix = dir.filePath(QStringLiteral("module"));
        QProcess p;
        p.start(QStringLiteral(KESTRAVA_SIM_EXE), {"--profile", profile, "--count", "3", "--link", prefix});
        ASSERT_TRUE(p.waitForStarted(5000));
        QByteArray out;
        while (out.count('\n') < 3 && p.waitForReadyRead(5000)) {
            out += p.readAllStandardOutput();
        }
        const QList<QByteArray> devices = out.trimmed().split('\n');
        ASSERT_EQ(devices.size(), 3) << out.toStdString();
        EXPECT_EQ((QSet<QByteArray>{devices.begin(), devices.end()}).size(), 3) << out.toStdString();

        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 3; ++i) {
            const QString link = prefix + QString::number(i + 1);
            ASSERT_TRUE(devices[i].startsWith("/dev/pts/")) << devices[i].toStdString();
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), QString::fromLocal8Bit(devices[i]));
            auto& client = *clients.emplace_back(std::make_unique<Client>(link.toStdString()));
            ASSERT_TRUE(client.isOpen()) << i;
            client.send(ping());
            EXPECT_EQ(client.receive(3), (SimBytes{0x01, 0x01, 0x01})) << "module " << i + 1;
            client.send({0x42, 0x00});
            SimBytes expected{0x42, 0x07, 0x01};
            expected.insert(expected.end(), addresses[i].begin(), addresses[i].end());
            EXPECT_EQ(client.receive(9), expected) << "module " << i + 1;
        }

        clients[1]->send({0x50, 0x00});
        EXPECT_TRUE(clients[1]->hungUp()) << "module 2 closed its line";
        for (const int i : {0, 2}) {
            clients[i]->send(ping());
            EXPECT_EQ(clients[i]->receive(3), (SimBytes{0x01, 0x01, 0x01}))
                << "module " << i + 1 << " goes on";
        }
        EXPECT_EQ(p.state(), QProcess::Running);

        if (bySignal) {
            ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        } else {
            for (const int i : {0, 2}) {
                clients[i]->send({0x50, 0x00});
                EXPECT_TRUE(clients[i]->hungUp()) << "module " << i + 1;
            }
        }
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        for (int i = 1; i <= 3; ++i) {
            const QString link = prefix + QString::number(i);
            EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink())
                << "link " << i << " removed";
        }
    }
}

TEST(KestravaSim, ListsProfilesHelpsAndRefusesWhatItCannotServe)
{
    const SimRun list = runSim({"--list-profiles"});
    EXPECT_EQ(list.exitCode, 0);
    for (const std::string& name : BuiltInProfileNames()) {
        EXPECT_TRUE(list.out.contains(name.c_str())) << name;
    }
    const SimRun help = runSim({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--profile"));

    const SimRun dump = runSim({"--dump-profile", "p5-4.00"});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(ProfileFromJson(dump.out)) << "the dump is a loadable profile";

    const SimRun unknown = runSim({"--profile", "qz999-9.99"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("qz999-9.99"));
    EXPECT_TRUE(unknown.out.isEmpty()) << "no device line when nothing is served";
    EXPECT_EQ(runSim({"--pace"}).exitCode, 2);
    EXPECT_EQ(runSim({"--frobnicate"}).exitCode, 2);
    for (const char* count : {"0", "65", "-1", "3x", "", "many"}) {
        const SimRun refused = runSim({"--profile", "qz345-3.02", "--count", count});
        EXPECT_EQ(refused.exitCode, 2) << "--count " << count;
        EXPECT_TRUE(refused.out.isEmpty()) << "--count " << count;
    }
}

} // namespace
