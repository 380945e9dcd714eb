// Figures of the device link against the simulator paced at 38400 bit/s:
// - a run of many commands takes at most 1.05 times the wire time of its bytes (request and answer in turn);
// - the program's CPU time stays under 5 % of the wall time while it waits for answers;
// - one command that times out after 4 s costs under 50 ms of CPU.
// Usage: link_bench [--commands N] [--sim PATH]   Exit code 1 when a target is missed.

#include "BenchSupport.h"
#include "Communicator.h"
#include "mSerial.h"

#include <QCoreApplication>

#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
// A mix of the commands a whole read sends, with short and long answers.
int runOneCommand(Communicator& comm, int i)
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
        return comm.Ping() == 1 ? COMM_OK : COMM_TIMEOUT;
    }
}

bool benchCommandRun(const QString& simulator, int commands)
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

    const std::uint64_t bytesBefore = serial.BytesWritten() + serial.BytesRead();
    Stopwatch watch;
    int failures = 0;
    for (int i = 0; i < commands; ++i)
        failures += runOneCommand(comm, i) != COMM_OK;
    const double wall = watch.wallSeconds();
    const double cpu = watch.cpuSeconds();
    const std::uint64_t bytes = serial.BytesWritten() + serial.BytesRead() - bytesBefore;
    serial.Close();

    std::printf("%d commands, %llu bytes on the line, %d failed\n", commands,
                static_cast<unsigned long long>(bytes), failures);
    bool met = failures == 0;
    met &= Report("wall time / wire time of the bytes", wall / WireSeconds(bytes), "x", 1.05);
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
    const int result = comm.GetLocalAddress(address);
    const double wall = watch.wallSeconds();
    const double cpu = watch.cpuSeconds();
    serial.Close();
    ::close(master);

    std::printf("a command nobody answers: result %d after %.3f s\n", result, wall);
    bool met = result == COMM_TIMEOUT;
    met &= Report("CPU time of one 4 s time-out", cpu * 1000.0, "ms", 50.0);
    return met;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int commands = 300;
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--commands"))
            commands = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];
    }
    const bool run = benchCommandRun(simulator, commands);
    const bool timeout = benchTimeout();
    return run && timeout ? 0 : 1;
}
