// Figures of the device link against the simulator paced at 38400 bit/s:
// - a run of many commands takes at most 1.03 times what a minimal client of plain POSIX reads and writes
//   takes for the same frames on the same simulator, measured alternately in one run (a figure of our
//   client alone), and at most 1.05 times the wire time of its bytes (request and answer in turn; this one
//   also carries what the machine adds to the line, which the floor client's own figure shows);
// - the program's CPU time stays under 5 % of the wall time while it waits for answers;
// - one command that times out after 4 s costs under 50 ms of CPU;
// - the traffic log, which records every frame of a run, costs under 2 us of CPU per frame once its ring
//   is full (a frame of 10 bytes takes 2.6 ms on the line).
// Usage: link_bench [--commands N] [--rounds N] [--sim PATH]   Exit code 1 when a target is missed.

#include "BenchSupport.h"
#include "Communicator.h"
#include "TrafficLog.h"
#include "mSerial.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace {
// A mix of the commands a whole read sends, with short and long answers.
CommResult runOneCommand(Communicator& comm, int i)
{
    switch (i % 6) {
    case 0: {
        std::array<std::uint8_t, 12> info{};
        return comm.GetProductInfo(info);
    }
    case 1: {
        ModuleText<32> name;
        return comm.GetDeviceName(name);
    }
    case 2: {
        ModuleSerialSettings settings;
        return comm.GetSerialSettings(settings);
    }
    case 3: {
        BtAddress address{};
        return comm.GetLocalAddress(address);
    }
    case 4:
        return comm.SetDeviceName(QByteArrayView("Kestrava bench"));
    default:
        return comm.Ping() == CommResult::Echoed ? CommResult::Ok : CommResult::Timeout;
    }
}

// Our run of `commands` commands and the floor client's replay of the same frames, alternately on the same
// paced simulator for `rounds` rounds: the ratio of the two is a figure of our client alone, whatever the
// machine adds to the line.
bool benchCommandRun(const QString& simulator, int commands, int rounds)
{
    PacedSimulator sim(simulator, QStringLiteral("qz345-4.01"));
    mSerial serial;
    serial.device = sim.device();
    serial.baudrate = mBaud38400;
    serial.databits = mData8;
    serial.WriteTimeout = 1000;
    if (serial.Open() != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.device()));
        return false;
    }
    Communicator comm;
    comm.SetSerial(&serial);
    FloorClient floor(sim.device().toStdString());
    if (!floor.isOpen()) {
        std::fprintf(stderr, "the floor client cannot open %s\n", qPrintable(sim.device()));
        return false;
    }

    auto runOurs = [&comm, commands] {
        int failures = 0;
        for (int i = 0; i < commands; ++i)
            failures += runOneCommand(comm, i) != CommResult::Ok;
        return failures;
    };
    // The frames of one run, recorded from a run that is not measured.
    std::vector<Exchange> frames;
    int failures = 0;
    {
        FrameRecorder recorder;
        failures += runOurs();
        frames = recorder.exchanges();
        failures += recorder.timeouts();
    }

    std::vector<double> oursOverFloor, oursOverWire, floorOverWire;
    double cpu = 0, wall = 0;
    std::uint64_t bytes = 0;
    // Floor and ours take turns leading a round, so that neither always follows the other.
    for (int round = 0; round < rounds; ++round) {
        double floorSeconds = round % 2 ? 0 : floor.replay(frames, std::chrono::seconds(4));
        const std::uint64_t bytesBefore = serial.BytesWritten() + serial.BytesRead();
        Stopwatch watch;
        failures += runOurs();
        const double ours = watch.wallSeconds();
        cpu += watch.cpuSeconds();
        wall += ours;
        bytes = serial.BytesWritten() + serial.BytesRead() - bytesBefore;
        if (round % 2)
            floorSeconds = floor.replay(frames, std::chrono::seconds(4));
        if (floorSeconds <= 0 || floor.bytesMoved() != bytes) {
            ++failures; // no answer in time, or not the same frames
            continue;
        }
        oursOverFloor.push_back(ours / floorSeconds);
        oursOverWire.push_back(ours / WireSeconds(bytes));
        floorOverWire.push_back(floorSeconds / WireSeconds(floor.bytesMoved()));
    }
    serial.Close();

    std::printf("%d commands a round, %llu bytes on the line (floor client %llu), %d rounds, %d failed\n",
                commands, static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(floor.bytesMoved()), rounds, failures);
    bool met = failures == 0;
    met &= ReportRatios("wall time / floor client's time, same frames", oursOverFloor, 1.03);
    met &= ReportRatios("wall time / wire time of the bytes", oursOverWire, 1.05);
    ReportRatios("floor client: wall time / wire time", floorOverWire, std::nullopt);
    met &= Report("CPU time / wall time", 100.0 * cpu / wall, "%", 5.0);
    return met;
}

bool benchTimeout()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    mSerial serial;
    serial.device = QString::fromLocal8Bit(ptsname(master));
    serial.Open();
    Communicator comm;
    comm.SetSerial(&serial);

    Stopwatch watch;
    BtAddress address{};
    const CommResult result = comm.GetLocalAddress(address);
    const double wall = watch.wallSeconds();
    const double cpu = watch.cpuSeconds();
    serial.Close();
    ::close(master);

    std::printf("a command nobody answers: result %d after %.3f s\n", static_cast<int>(result), wall);
    bool met = result == CommResult::Timeout;
    met &= Report("CPU time of one 4 s time-out", cpu * 1000.0, "ms", 50.0);
    return met;
}
} // namespace

// Frames of a whole read's sizes, recorded into a ring filled first, without a line sink or a view.
bool benchTrafficLog()
{
    constexpr int kFrames = 200000;
    TrafficLog log;
    std::vector<std::uint8_t> frame(40, 0x1C);
    for (int i = 0; i < log.Capacity(); ++i)
        log.Record(FrameDirection::Sent, std::span(frame.data(), 2 + static_cast<std::size_t>(i % 38)));
    const double start = ProcessCpuSeconds();
    for (int i = 0; i < kFrames; ++i)
        log.Record(i % 2 ? FrameDirection::Received : FrameDirection::Sent,
                   std::span(frame.data(), 2 + static_cast<std::size_t>(i % 38)));
    const double perFrameUs = (ProcessCpuSeconds() - start) / kFrames * 1e6;
    std::printf("traffic log: %.3f us of CPU per frame recorded into a full ring of %d (target < 2)\n",
                perFrameUs, log.Capacity());
    return perFrameUs < 2.0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int commands = 150;
    int rounds = 7;
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--commands"))
            commands = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = std::max(args[i + 1].toInt(), 1);
        else if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];
    }
    const bool run = benchCommandRun(simulator, commands, rounds);
    const bool timeout = benchTimeout();
    const bool traffic = benchTrafficLog();
    return run && timeout && traffic ? 0 : 1;
}
