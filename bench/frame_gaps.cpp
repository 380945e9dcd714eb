// frame_gaps [--rounds N] [--backups N] [--shown-progress] [--sim PATH]: where the time of a whole write of a
// QZ345 with software 4.01 goes, against the simulator paced at 38400 bit/s. Every frame is stamped as the
// traffic log records it (wall and CPU time of the thread), and the floor client replays the same frames: the
// write's time is split into the time before its first frame, each exchange (request sent to answer in), each
// gap between an answer and the next request, and the time after its last answer. Prints the medians over the
// rounds, and the largest gaps with the commands on either side. The backups go to a data folder of the
// tool's own, holding N backups of the module (default 50, as many as are kept) before the rounds. A tool
// for finding the cost, not a benchmark with a target. The write is the module configuration's own, without
// a window, as in the benchmarks, unless --shown-progress runs it from the window, shown, and lets the
// progress dialog paint (offscreen).

#include "Backups.h"
#include "BenchSupport.h"
#include "CheckedFile.h"
#include "ModuleConfiguration.h"
#include "TMainForm.h"
#include "TrafficLog.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Stamp
{
    Clock::time_point wall;
    double cpu = 0;
    FrameDirection direction = FrameDirection::Sent;
    std::uint8_t opcode = 0;
    int length = 0;
};

struct Round
{
    Stamp start, end;
    std::vector<Stamp> frames;
    double floorSeconds = 0;
};

double ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string opcodeName(std::uint8_t opcode)
{
    return TrafficLog::OpcodeName(opcode, 4).toStdString();
}

Stamp now()
{
    return {Clock::now(), threadCpuSeconds(), FrameDirection::Sent, 0, 0};
}

template <class Step>
double medianMs(Step step)
{
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
        const Clock::time_point start = Clock::now();
        step(run);
        times.push_back(ms(start, Clock::now()));
    }
    return Median(times);
}

// The parts of the backup before a write, one by one: the listing of the folder (which the save makes to
// remove the oldest), and a file written as the backup is, into a folder of its own.
void reportBackupCosts(const QByteArray& settings)
{
    const qsizetype backups = Backups::List().size();
    const double list = medianMs([](int) { Backups::List(); });
    QTemporaryDir folder;
    QString reason;
    const double created = medianMs([&](int run) {
        CheckedFile::CreateNew(folder.filePath(QStringLiteral("c%1.bcf").arg(run)), settings,
                               CheckedFile::Access::OwnerOnly, &reason);
    });
    const double synced = medianMs([&](int run) {
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("s%1").arg(run)));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        [[maybe_unused]] const ssize_t written = ::write(fd, settings.constData(), settings.size());
        ::fsync(fd);
        ::close(fd);
    });
    std::printf("the backup's parts (median ms): listing %lld backups %.3f, creating a %lld-byte file "
                "(temporary file, write, fsync, link) %.3f, open-write-fsync-close alone %.3f\n",
                static_cast<long long>(backups), list, static_cast<long long>(settings.size()), created,
                synced);
}

// The module's backups grow to kKeptPerModule, and each save lists them all: the folder is filled to
// `count` backups of the module (copies of its newest, with earlier times) before the rounds.
void fillBackups(int count)
{
    const QList<Backups::Entry> existing = Backups::List();
    if (existing.isEmpty())
        return;
    const QFileInfo newest(existing.front().path);
    const QString part = newest.fileName().section(u'_', 0, 0);
    for (qsizetype i = existing.size(); i < count; ++i)
        QFile::copy(newest.filePath(),
                    newest.dir().filePath(
                        QStringLiteral("%1_20260101-000000-%2.bcf").arg(part).arg(i, 3, 10, QChar(u'0'))));
}

} // namespace

int main(int argc, char** argv)
{
    // The backups go to a data folder of the tool's own, not the user's.
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const bool shownProgress = std::any_of(
        argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "--shown-progress") == 0; });
    const std::unique_ptr<QCoreApplication> app = shownProgress
                                                      ? std::make_unique<QApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    int rounds = 21;
    int backups = Backups::kKeptPerModule;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = std::max(args[i + 1].toInt(), 1);
        else if (args[i] == QStringLiteral("--backups"))
            backups = std::max(args[i + 1].toInt(), 0);
    }

    // The configuration of its own, or the window's, whose whole operations show their progress.
    std::unique_ptr<TMainForm> window;
    std::unique_ptr<ModuleConfiguration> own;
    ModuleConfiguration* configuration = nullptr;
    if (shownProgress) {
        WindowPlacement::Install();
        window = std::make_unique<TMainForm>();
        window->AttachProgressDialog();
        configuration = &window->Configuration();
    } else {
        own = std::make_unique<ModuleConfiguration>();
        configuration = own.get();
    }
    const auto fullRead = [&] { return shownProgress ? window->FullRead() : configuration->FullRead(); };
    const auto fullWrite = [&] { return shownProgress ? window->FullWrite() : configuration->FullWrite(); };
    {
        PacedSimulator sim(simulator, QStringLiteral("qz345-4.01"));
        const ConnectResult connected = shownProgress ? window->ConnectPort(sim.device(), 1, false)
                                                      : configuration->ConnectPort(sim.device(), 1, false);
        if (connected != ConnectResult::Connected) {
            std::fprintf(stderr, "no module on %s\n", qPrintable(sim.device()));
            return 1;
        }
        if (shownProgress)
            window->show(); // connected first: the window asks for no port at its first showing
        FloorClient floor(sim.device().toStdString());
        std::vector<Exchange> frames;
        {
            FrameRecorder recorder;
            fullRead();
            fullWrite();
        }
        {
            FrameRecorder recorder;
            fullWrite();
            frames = recorder.exchanges();
        }
        fillBackups(backups);

        std::vector<Round> measured;
        Round* current = nullptr;
        TrafficLog& log = configuration->traffic;
        log.recorded = [&log, &current] {
            if (!current)
                return;
            Stamp stamp = now();
            const TrafficEntry& entry = log.At(log.Size() - 1);
            stamp.direction = entry.direction;
            stamp.opcode = entry.bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(entry.bytes[0]);
            stamp.length = static_cast<int>(entry.bytes.size());
            current->frames.push_back(stamp);
        };
        for (int round = 0; round < rounds; ++round) {
            measured.emplace_back();
            Round& r = measured.back();
            if (round % 2 == 0)
                r.floorSeconds = floor.replay(frames, std::chrono::seconds(4));
            current = &r;
            r.start = now();
            const bool done = fullWrite() == Outcome::Done;
            r.end = now();
            current = nullptr;
            if (round % 2 == 1)
                r.floorSeconds = floor.replay(frames, std::chrono::seconds(4));
            if (!done || r.floorSeconds <= 0) {
                std::fprintf(stderr, "round %d failed\n", round);
                return 1;
            }
        }
        log.recorded = {};

        // The split of each round; medians over the rounds.
        std::vector<double> whole, floorMs, lead, tail, exchanges, gaps, leadCpu, tailCpu, gapsCpu, wire;
        // Each gap by its place (the index of the request after it), over the rounds.
        std::map<int, std::vector<double>> gapAt, gapCpuAt;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> gapBetween;
        std::size_t framesInRound = 0;
        for (const Round& r : measured) {
            const std::vector<Stamp>& f = r.frames;
            if (f.empty())
                continue;
            framesInRound = f.size();
            whole.push_back(ms(r.start.wall, r.end.wall));
            floorMs.push_back(r.floorSeconds * 1000);
            lead.push_back(ms(r.start.wall, f.front().wall));
            leadCpu.push_back((f.front().cpu - r.start.cpu) * 1000);
            tail.push_back(ms(f.back().wall, r.end.wall));
            tailCpu.push_back((r.end.cpu - f.back().cpu) * 1000);
            double inExchanges = 0, between = 0, betweenCpu = 0;
            std::uint64_t bytes = 0;
            int request = 0;
            for (std::size_t i = 0; i < f.size(); ++i) {
                bytes += static_cast<std::uint64_t>(f[i].length);
                if (i == 0)
                    continue;
                const double span = ms(f[i - 1].wall, f[i].wall);
                if (f[i].direction == FrameDirection::Sent) {
                    ++request;
                    between += span;
                    betweenCpu += (f[i].cpu - f[i - 1].cpu) * 1000;
                    gapAt[request].push_back(span);
                    gapCpuAt[request].push_back((f[i].cpu - f[i - 1].cpu) * 1000);
                    if (gapBetween.size() < static_cast<std::size_t>(request))
                        gapBetween.emplace_back(f[i - 1].opcode, f[i].opcode);
                } else {
                    inExchanges += span;
                }
            }
            exchanges.push_back(inExchanges);
            gaps.push_back(between);
            gapsCpu.push_back(betweenCpu);
            wire.push_back(WireSeconds(bytes) * 1000);
        }
        std::printf(
            "%d rounds of a whole write, %zu frames each (medians, ms; CPU of the thread that writes)\n",
            rounds, framesInRound);
        std::printf("  %-44s %9.3f\n", "whole write", Median(whole));
        std::printf("  %-44s %9.3f\n", "floor client's replay", Median(floorMs));
        std::printf("  %-44s %9.3f\n", "wire time of its bytes", Median(wire));
        std::printf("  %-44s %9.3f  CPU %7.3f\n", "before the first request", Median(lead), Median(leadCpu));
        std::printf("  %-44s %9.3f\n", "in exchanges (request sent to answer in)", Median(exchanges));
        std::printf("  %-44s %9.3f  CPU %7.3f\n", "between answers and next requests", Median(gaps),
                    Median(gapsCpu));
        std::printf("  %-44s %9.3f  CPU %7.3f\n", "after the last answer", Median(tail), Median(tailCpu));

        std::vector<std::pair<double, int>> largest;
        for (const auto& [request, values] : gapAt)
            largest.emplace_back(Median(values), request);
        std::sort(largest.rbegin(), largest.rend());
        std::printf("the largest gaps (median ms, CPU ms), by the answer before and the request after:\n");
        for (std::size_t i = 0; i < largest.size() && i < 12; ++i) {
            const auto [gap, request] = largest[i];
            const auto [before, after] = gapBetween[static_cast<std::size_t>(request - 1)];
            std::printf("  #%-3d %8.3f %8.3f  %s -> %s\n", request, gap, Median(gapCpuAt[request]),
                        opcodeName(before).c_str(), opcodeName(after).c_str());
        }
        std::printf("before the first request, by round:");
        for (std::size_t i = 0; i < lead.size(); ++i)
            std::printf("%s%.2f", i % 12 ? " " : "\n ", lead[i]);
        std::printf("\n");
        configuration->communicator.EndSession();
        configuration->serPort.Close();
    }
    reportBackupCosts(configuration->SettingsFileBytes());
    return 0;
}
