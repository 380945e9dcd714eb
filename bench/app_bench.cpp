// Figures of the whole configuration against the simulator paced at 38400 bit/s:
// - a whole read and a whole write of a QZ345 with software 4.01 take at most 1.03 times what a minimal
//   client of plain POSIX reads and writes takes to send the same request frames and wait for each answer
//   on the same simulator (the two measured alternately, several rounds), and at most 1.10 times the wire
//   time of their bytes (a figure that also carries what the machine adds to the line), with CPU time
//   under 5 % of the wall time;
// - "Write configuration" as the window runs it with its verify (the backup from what the last read left,
//   the whole write, the whole read that verifies it) is measured the same way, beside the floor client
//   sending the same frames;
// - loading a settings file into every page takes time linear in its size, under 50 ms for 1 MiB.
// The backups each write makes go to a data folder of the bench's own, filled to as many backups of the
// module as are kept before the rounds (each write then lists them and removes the oldest), so that the
// figures do not depend on what the user's data folder holds.
// Usage: app_bench [--rounds N] [--sim PATH]   Exit code 1 when a target is missed.

#include "Backups.h"
#include "BenchSupport.h"
#include "ModuleConfiguration.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

namespace {
// One whole operation, measured round after round beside the floor client's replay of its frames.
struct Series
{
    std::vector<double> overFloor;
    std::vector<double> overWire;
    std::vector<double> floorOverWire;
    double wall = 0;
    double cpu = 0;
    std::uint64_t bytes = 0;
    bool succeeded = true;
};

// The module's configuration, as the window and the command-line tool run it (without a window: the
// figures are of the line and the pages, not of painting).
ModuleConfiguration* configuration = nullptr;

std::uint64_t lineBytes()
{
    return configuration->serPort.BytesRead() + configuration->serPort.BytesWritten();
}

// One round: ours and the floor's replay of `frames`, the one leading that `floorFirst` says.
template <class Operation>
void measureRound(Series& series, FloorClient& floor, const std::vector<Exchange>& frames, bool floorFirst,
                  Operation operation)
{
    double floorSeconds = floorFirst ? floor.replay(frames, std::chrono::seconds(4)) : 0;
    const std::uint64_t before = lineBytes();
    Stopwatch watch;
    series.succeeded &= operation();
    const double ours = watch.wallSeconds();
    series.cpu += watch.cpuSeconds();
    series.wall += ours;
    series.bytes = lineBytes() - before;
    if (!floorFirst)
        floorSeconds = floor.replay(frames, std::chrono::seconds(4));
    if (floorSeconds <= 0 || floor.bytesMoved() != series.bytes) {
        series.succeeded = false; // no answer in time, or not the same frames
        return;
    }
    series.overFloor.push_back(ours / floorSeconds);
    series.overWire.push_back(ours / WireSeconds(series.bytes));
    series.floorOverWire.push_back(floorSeconds / WireSeconds(series.bytes));
}

bool reportOperation(const char* name, const Series& s)
{
    const std::string what(name);
    std::printf("%s: %llu bytes on the line, %.3f s a round (wire time %.3f s)%s\n", name,
                static_cast<unsigned long long>(s.bytes), Median(s.overWire) * WireSeconds(s.bytes),
                WireSeconds(s.bytes), s.succeeded ? "" : ", FAILED");
    bool met = s.succeeded;
    met &= ReportRatios(what + ": wall time / floor client's time", s.overFloor, 1.03);
    met &= ReportRatios(what + ": wall time / wire time", s.overWire, 1.10);
    ReportRatios(what + ": floor client's wall time / wire time", s.floorOverWire, std::nullopt);
    met &= Report(what + ": CPU time / wall time", 100.0 * s.cpu / s.wall, "%", 5.0);
    return met;
}

// The module's backups are filled up to kKeptPerModule with copies of its newest, with earlier times.
void fillBackups()
{
    const QList<Backups::Entry> existing = Backups::List();
    if (existing.isEmpty())
        return;
    const QFileInfo newest(existing.front().path);
    const QString part = newest.fileName().section(u'_', 0, 0);
    for (qsizetype i = existing.size(); i < Backups::kKeptPerModule; ++i)
        QFile::copy(newest.filePath(),
                    newest.dir().filePath(
                        QStringLiteral("%1_20260101-000000-%2.bcf").arg(part).arg(i, 3, 10, QChar(u'0'))));
}

// "Write configuration" with its verify: the whole write, then the whole read that verifies it, which
// must find what was written.
bool writeAndVerify()
{
    const QByteArray intended = configuration->CanonicalSettings();
    return configuration->FullWrite() == Outcome::Done && configuration->FullRead() == Outcome::Done &&
           configuration->CanonicalSettings() == intended;
}

bool benchReadAndWrite(const QString& simulator, int rounds)
{
    PacedSimulator sim(simulator, QStringLiteral("qz345-4.01"));
    if (configuration->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected) {
        std::fprintf(stderr, "no module on %s\n", qPrintable(sim.device()));
        return false;
    }
    FloorClient floor(sim.device().toStdString());
    if (!floor.isOpen()) {
        std::fprintf(stderr, "the floor client cannot open %s\n", qPrintable(sim.device()));
        return false;
    }
    // The program's first read also pays for what is set up once: it is shown, not measured against a
    // target. It and the first write are recorded: the floor client replays their request frames.
    std::vector<Exchange> readFrames, writeFrames;
    bool recorded = true;
    {
        FrameRecorder recorder;
        Stopwatch watch;
        recorded &= configuration->FullRead() == Outcome::Done;
        std::printf("first whole read: %.3f s, CPU %.1f %% of it\n", watch.wallSeconds(),
                    100.0 * watch.cpuSeconds() / watch.wallSeconds());
        readFrames = recorder.exchanges();
        recorded &= recorder.timeouts() == 0;
    }
    {
        FrameRecorder recorder;
        recorded &= configuration->FullWrite() == Outcome::Done;
        writeFrames = recorder.exchanges();
        recorded &= recorder.timeouts() == 0;
    }
    std::vector<Exchange> verifiedFrames;
    {
        FrameRecorder recorder;
        recorded &= writeAndVerify();
        verifiedFrames = recorder.exchanges();
        recorded &= recorder.timeouts() == 0;
    }
    fillBackups();

    Series read, write, verified;
    for (int round = 0; round < rounds; ++round) {
        const bool floorFirst = round % 2 == 0;
        measureRound(read, floor, readFrames, floorFirst,
                     [] { return configuration->FullRead() == Outcome::Done; });
        measureRound(write, floor, writeFrames, floorFirst,
                     [] { return configuration->FullWrite() == Outcome::Done; });
        measureRound(verified, floor, verifiedFrames, floorFirst, writeAndVerify);
    }
    std::printf("%d rounds, the floor client replaying %zu frames of a read, %zu of a write and %zu of a "
                "write with its verify\n",
                rounds, readFrames.size(), writeFrames.size(), verifiedFrames.size());
    const bool readMet = reportOperation("whole read", read);
    const bool writeMet = reportOperation("whole write", write);
    const bool verifiedMet = reportOperation("write with verify", verified);
    configuration->Disconnect();
    return recorded && readMet && writeMet && verifiedMet;
}

// A settings file of about `size` bytes: the pages' sections first, then lines of other keys.
QByteArray settingsFileOfSize(const QByteArray& sections, qsizetype size)
{
    QByteArray file = sections;
    for (int i = 0; file.size() < size; ++i)
        file += "Unrelated key " + QByteArray::number(i) + ": some value that no page reads\r\n";
    return file;
}

double secondsToLoad(const QByteArray& contents)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        configuration->LoadSettings(SettingsFile(contents));
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

bool benchLoad()
{
    const QByteArray sections = configuration->SettingsFileBytes();
    const double quarter = secondsToLoad(settingsFileOfSize(sections, 256 * 1024));
    const double whole = secondsToLoad(settingsFileOfSize(sections, 1024 * 1024));
    std::printf("loading 256 KiB: %.2f ms, 1 MiB: %.2f ms\n", quarter * 1000, whole * 1000);
    bool met = Report("load of a 1 MiB settings file into every page", whole * 1000, "ms", 50.0);
    // Linear: four times the size takes about four times as long (a scan per key would take far more).
    met &= Report("time for 1 MiB / time for 256 KiB", whole / quarter, "x", 6.0);
    return met;
}
} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QCoreApplication app(argc, argv);
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    int rounds = 21;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = std::max(args[i + 1].toInt(), 1);
    }

    ModuleConfiguration module;
    configuration = &module;
    const bool operations = benchReadAndWrite(simulator, rounds);
    const bool load = benchLoad();
    return operations && load ? 0 : 1;
}
