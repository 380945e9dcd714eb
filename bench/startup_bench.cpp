// What starting the programs costs, each start a process of its own:
// - kestrava-cli read against the simulator paced at 38400 bit/s (a QZ345 with software 4.01) takes at
//   most 30 ms of CPU time (user and system time of the process, from wait4) and at most 15 MB of peak
//   resident memory (ru_maxrss); kestrava-cli info is measured the same way and shown without a target,
//   and so is the wall time from the start of the process to its first byte on the line and to its exit
//   (and to the exit of kestrava-cli --version);
// - the main window, from the start of its process to its first complete paint, takes at most 1.5 times
//   what a bare window (a QTabWidget with thirteen empty tabs) takes in the same harness. The window starts
//   as the program starts it (less its icon), except that the port chooser is answered with Cancel at
//   once, unshown: the figure is of the window before any module is connected.
// Usage: startup_bench [--rounds N] [--sim PATH] [--cli PATH]   Exit code 1 when a target is missed.
// Each round runs every process once, in turn; the figures are medians over the rounds (peak memory: the
// highest). The processes run on Qt's offscreen platform. Each is started by startup_launch, which takes
// its figures from wait4 and the moments of its start and end from the monotonic clock.
//
// The command-line tool is given a pseudo-terminal of the benchmark's own, whose bytes the benchmark
// relays to and from the simulator's: so it sees when the first byte is sent. The relay adds nothing to
// the tool's CPU time or memory and a few microseconds a frame to its wall time.

#include "BenchSupport.h"
#include "Prompts.h"
#include "TMainForm.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// CLOCK_MONOTONIC is the same clock in every process of the machine (steady_clock on Linux): a child
// reports its moments as nanoseconds on it, and the parent sets them against the moment it started it.
long long monotonicNanoseconds(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

Clock::time_point fromMonotonicNanoseconds(long long ns)
{
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

// ---------------------------------------------------------------------------------------------------------
// Child processes

struct ChildRun
{
    bool started = false;
    int exitCode = -1; // -1: did not exit normally
    double cpuSeconds = 0;
    double peakMegabytes = 0; // ru_maxrss, 1 MB = 1024 KiB
    Clock::time_point start;
    Clock::time_point exit;
    std::optional<Clock::time_point> firstByteSent; // through the relay, when there is one
    std::string output;                             // standard output, when it is kept
    std::string errors;                             // standard error
};

// A pseudo-terminal of ours for the child, relayed byte for byte to the simulator's device.
class Relay
{
public:
    explicit Relay(const std::string& simulatorDevice)
    {
        line_ = ::open(simulatorDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (line_ < 0 || master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        std::array<char, 128> name{};
        if (ptsname_r(master_, name.data(), name.size()) != 0)
            return;
        device_ = name.data();
        // Our own descriptor of the child's side keeps the line up before the child opens it and after it
        // closed it. Raw from the start: nothing the simulator sends is echoed or translated.
        held_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        makeRaw(held_);
        makeRaw(line_);
        tcflush(line_, TCIOFLUSH);
    }
    ~Relay()
    {
        for (int fd : {held_, master_, line_})
            if (fd >= 0)
                ::close(fd);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool isOpen() const { return held_ >= 0 && line_ >= 0; }
    const std::string& device() const { return device_; }
    int childSide() const { return master_; }
    int simulatorSide() const { return line_; }

    // Moves what is waiting on `from` to `to`; false when `from` has nothing.
    static bool move(int from, int to)
    {
        std::array<std::uint8_t, 4096> buffer{};
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n <= 0)
            return false;
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t m = ::write(to, buffer.data() + sent, static_cast<std::size_t>(n - sent));
            if (m > 0) {
                sent += m;
            } else if (m < 0 && errno != EAGAIN && errno != EINTR) {
                return true; // the other side is gone: what it would have got is dropped
            } else {
                pollfd writable{to, POLLOUT, 0};
                ::poll(&writable, 1, 100);
            }
        }
        return true;
    }

private:
    static void makeRaw(int fd)
    {
        termios t{};
        if (fd < 0 || tcgetattr(fd, &t) != 0)
            return;
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &t);
    }

    int line_ = -1;
    int master_ = -1;
    int held_ = -1;
    std::string device_;
};

std::string launcherPath = KESTRAVA_LAUNCH_PATH;

std::string contentsOf(QTemporaryFile& file)
{
    file.seek(0);
    return file.readAll().toStdString();
}

// Starts `arguments` (the program first) through the launcher and waits for its end, relaying its line
// through `relay` if one is given. Standard output is kept or goes to /dev/null; standard error is kept.
ChildRun runChild(const std::vector<std::string>& arguments, Relay* relay, bool keepOutput)
{
    ChildRun run;
    QTemporaryFile out, err, report;
    if (!out.open() || !err.open() || !report.open())
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput)
        posix_spawn_file_actions_adddup2(&actions, out.handle(), STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err.handle(), STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, report.handle(), 3);
    std::vector<char*> argv{const_cast<char*>(launcherPath.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.errors = "cannot start " + launcherPath + ": " + std::strerror(spawned);
        return run;
    }

    // The end of the launcher wakes the poll through its pidfd; without one the poll looks every
    // millisecond.
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        std::vector<pollfd> fds;
        if (pidFd >= 0)
            fds.push_back({pidFd, POLLIN, 0});
        if (relay) {
            fds.push_back({relay->childSide(), POLLIN, 0});
            fds.push_back({relay->simulatorSide(), POLLIN, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), pidFd >= 0 ? -1 : 1);
        const Clock::time_point now = Clock::now();
        if (ready < 0 && errno != EINTR)
            break;
        if (relay) {
            if (Relay::move(relay->childSide(), relay->simulatorSide()) && !run.firstByteSent)
                run.firstByteSent = now;
            Relay::move(relay->simulatorSide(), relay->childSide());
        }
        if (pidFd >= 0 && !(fds[0].revents & POLLIN))
            continue;
        int status = 0;
        const pid_t ended = waitpid(pid, &status, pidFd >= 0 ? 0 : WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR))
            break;
    }
    if (pidFd >= 0)
        ::close(pidFd);

    long long startNs = 0, exitNs = 0, userUs = 0, systemUs = 0;
    long peakKiB = 0;
    if (std::sscanf(contentsOf(report).c_str(), "%lld %lld %d %lld %lld %ld", &startNs, &exitNs,
                    &run.exitCode, &userUs, &systemUs, &peakKiB) == 6) {
        run.started = true;
        run.start = fromMonotonicNanoseconds(startNs);
        run.exit = fromMonotonicNanoseconds(exitNs);
        run.cpuSeconds = static_cast<double>(userUs + systemUs) / 1e6;
        run.peakMegabytes = static_cast<double>(peakKiB) / 1024.0;
    }
    if (keepOutput)
        run.output = contentsOf(out);
    run.errors = contentsOf(err);
    return run;
}

bool succeeded(const ChildRun& run, const std::string& what)
{
    if (run.started && run.exitCode == 0)
        return true;
    std::fprintf(stderr, "%s failed (exit code %d): %s\n", what.c_str(), run.exitCode, run.errors.c_str());
    return false;
}

void showFigure(const std::string& what, double value, const char* unit)
{
    std::printf("%-58s %10.4f %-4s (no target)\n", what.c_str(), value, unit);
}

// ---------------------------------------------------------------------------------------------------------
// The command-line tool

struct CliFigures
{
    std::vector<double> cpuMs, peakMb, firstByteMs, wallMs;
    bool succeeded = true;
};

bool benchCli(const QString& simulator, const std::string& cli, int rounds)
{
    PacedSimulator sim(simulator, QStringLiteral("qz345-4.01"));
    const std::string line = sim.device().toStdString();
    CliFigures info, read;
    std::vector<double> versionMs, versionCpuMs, versionPeakMb;
    bool ran = true;
    for (int round = 0; round < rounds && ran; ++round) {
        for (auto [command, figures] : {std::pair{"info", &info}, std::pair{"read", &read}}) {
            Relay relay(line);
            if (!relay.isOpen()) {
                std::fprintf(stderr, "no relay to %s\n", line.c_str());
                return false;
            }
            const ChildRun run = runChild({cli, command, "--port", relay.device()}, &relay, false);
            if (!succeeded(run, std::string("kestrava-cli ") + command) || !run.firstByteSent) {
                figures->succeeded = false;
                ran = false;
                break;
            }
            figures->cpuMs.push_back(run.cpuSeconds * 1000);
            figures->peakMb.push_back(run.peakMegabytes);
            figures->firstByteMs.push_back(secondsBetween(run.start, *run.firstByteSent) * 1000);
            figures->wallMs.push_back(secondsBetween(run.start, run.exit) * 1000);
        }
        const ChildRun version = runChild({cli, "--version"}, nullptr, false);
        ran &= succeeded(version, "kestrava-cli --version");
        versionMs.push_back(secondsBetween(version.start, version.exit) * 1000);
        versionCpuMs.push_back(version.cpuSeconds * 1000);
        versionPeakMb.push_back(version.peakMegabytes);
    }
    if (!ran)
        return false;

    std::printf("kestrava-cli against the paced simulator (qz345-4.01), %d rounds:\n", rounds);
    for (auto [command, figures] : {std::pair{"info", &info}, std::pair{"read", &read}}) {
        const std::string what = std::string("kestrava-cli ") + command;
        showFigure(what + ": wall time to the first byte sent", Median(figures->firstByteMs), "ms");
        showFigure(what + ": wall time to exit", Median(figures->wallMs), "ms");
    }
    showFigure("kestrava-cli info: CPU time", Median(info.cpuMs), "ms");
    showFigure("kestrava-cli info: peak resident memory",
               *std::max_element(info.peakMb.begin(), info.peakMb.end()), "MB");
    bool met = Report("kestrava-cli read: CPU time", Median(read.cpuMs), "ms", 30.0);
    met &= Report("kestrava-cli read: peak resident memory",
                  *std::max_element(read.peakMb.begin(), read.peakMb.end()), "MB", 15.0);
    // What loading the program costs before it does anything.
    showFigure("kestrava-cli --version: wall time to exit", Median(versionMs), "ms");
    showFigure("kestrava-cli --version: CPU time", Median(versionCpuMs), "ms");
    showFigure("kestrava-cli --version: peak resident memory",
               *std::max_element(versionPeakMb.begin(), versionPeakMb.end()), "MB");
    return met;
}

// ---------------------------------------------------------------------------------------------------------
// The window, in a process of its own: `startup_bench --first-paint main|bare` prints the moments of its
// start-up on the monotonic clock and its CPU time up to the first paint.

// The port chooser and the connect dialogs: answered at once with what closing them gives (Cancel).
class CancellingPrompts final : public PromptHandler
{
public:
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    bool askOkCancel(QWidget*, const QString&, const QString&) override { return false; }
    void tell(QWidget*, const QString&, const QString&) override {}
    void runModal(QDialog&) override {}
    QString chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// Notes the end of the window's first paint: the first paint event of the window itself comes first of
// the frame, its children's follow in the same pass and the frame is handed to the screen after them; a
// call queued at the first event runs once that pass is over.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget& window)
        : window_(&window)
    {
        qApp->installEventFilter(this);
    }
    std::optional<Clock::time_point> at;
    double cpuSeconds = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == window_ && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    at = Clock::now();
                    cpuSeconds = ProcessCpuSeconds();
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool queued_ = false;
};

int firstPaintChild(int argc, char** argv, bool mainWindow)
{
    const Clock::time_point entered = Clock::now();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-config"));
    const Clock::time_point appReady = Clock::now();
    CancellingPrompts prompts;
    Prompts::Install(&prompts);

    std::unique_ptr<QTabWidget> bare;
    std::unique_ptr<TMainForm> MainForm;
    if (mainWindow) {
        WindowPlacement::Install();
        MainForm = std::make_unique<TMainForm>();
        MainForm->terminateProgram = {}; // the cancelled chooser asks for the exit; this process ends itself
    } else {
        bare = std::make_unique<QTabWidget>();
        for (int tab = 1; tab <= 13; ++tab)
            bare->addTab(new QWidget, QStringLiteral("Page %1").arg(tab));
    }
    QWidget& window = mainWindow ? static_cast<QWidget&>(*MainForm) : *bare;
    const Clock::time_point created = Clock::now();
    FirstPaint paint(window);
    window.show();
    const Clock::time_point shown = Clock::now();
    const int result = QApplication::exec();
    MainForm.reset();
    Prompts::Install(nullptr);
    if (result != 0 || !paint.at)
        return 1;
    std::printf("%lld %lld %lld %lld %lld %.6f\n", monotonicNanoseconds(entered),
                monotonicNanoseconds(appReady), monotonicNanoseconds(created), monotonicNanoseconds(shown),
                monotonicNanoseconds(*paint.at), paint.cpuSeconds);
    return 0;
}

// One start of a window, as its process reported it: milliseconds from the start of the process.
struct WindowStart
{
    double toMain = 0, toApplication = 0, toCreated = 0, toShown = 0, toPainted = 0, cpuToPainted = 0;
};

std::optional<WindowStart> startWindow(const std::string& self, const char* which)
{
    const ChildRun run = runChild({self, "--first-paint", which}, nullptr, true);
    if (!succeeded(run, std::string("the start of the window (") + which + ")"))
        return std::nullopt;
    long long stamps[5] = {};
    double cpu = 0;
    if (std::sscanf(run.output.c_str(), "%lld %lld %lld %lld %lld %lf", &stamps[0], &stamps[1], &stamps[2],
                    &stamps[3], &stamps[4], &cpu) != 6) {
        std::fprintf(stderr, "the window (%s) reported no first paint\n", which);
        return std::nullopt;
    }
    auto since = [&run](long long stamp) {
        return secondsBetween(run.start, fromMonotonicNanoseconds(stamp)) * 1000;
    };
    return WindowStart{since(stamps[0]), since(stamps[1]), since(stamps[2]),
                       since(stamps[3]), since(stamps[4]), cpu * 1000};
}

bool benchWindow(const std::string& self, int rounds)
{
    std::vector<WindowStart> mains, bares;
    std::vector<double> ratios, cpuRatios;
    for (int round = 0; round < rounds; ++round) {
        // The two take turns at leading, so that neither has the warmer caches throughout.
        std::optional<WindowStart> main, bare;
        if (round % 2 == 0) {
            bare = startWindow(self, "bare");
            main = startWindow(self, "main");
        } else {
            main = startWindow(self, "main");
            bare = startWindow(self, "bare");
        }
        if (!main || !bare)
            return false;
        mains.push_back(*main);
        bares.push_back(*bare);
        ratios.push_back(main->toPainted / bare->toPainted);
        cpuRatios.push_back(main->cpuToPainted / bare->cpuToPainted);
    }
    auto median = [](const std::vector<WindowStart>& starts, double WindowStart::*figure) {
        std::vector<double> values;
        for (const WindowStart& start : starts)
            values.push_back(start.*figure);
        return Median(values);
    };
    std::printf("the window from the start of its process, %d rounds (median milliseconds):\n", rounds);
    std::printf("  %-28s %8s %8s %8s %8s %8s %12s\n", "", "main()", "app", "created", "shown", "painted",
                "CPU to paint");
    for (auto [name, starts] :
         {std::pair{"main window (no module)", &mains}, std::pair{"bare window, 13 tabs", &bares}})
        std::printf("  %-28s %8.1f %8.1f %8.1f %8.1f %8.1f %12.1f\n", name,
                    median(*starts, &WindowStart::toMain), median(*starts, &WindowStart::toApplication),
                    median(*starts, &WindowStart::toCreated), median(*starts, &WindowStart::toShown),
                    median(*starts, &WindowStart::toPainted), median(*starts, &WindowStart::cpuToPainted));
    // The CPU times' ratio hardly moves with the load of the machine, the wall times' does: it is shown
    // beside.
    ReportRatios("main window's CPU time to paint / bare window's", cpuRatios, std::nullopt);
    return ReportRatios("main window's first paint / bare window's", ratios, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    // Every process measured here draws on the offscreen platform, whatever the desktop is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--first-paint") == 0) {
        int qtArgc = 1;
        return firstPaintChild(qtArgc, argv, std::strcmp(argv[2], "main") == 0);
    }

    QCoreApplication app(argc, argv);
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    QString cli = QStringLiteral(KESTRAVA_CLI_PATH);
    int rounds = 11;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];
        else if (args[i] == QStringLiteral("--cli"))
            cli = args[i + 1];
        else if (args[i] == QStringLiteral("--rounds"))
            rounds = std::max(args[i + 1].toInt(), 1);
    }
    const bool cliMet = benchCli(simulator, cli.toStdString(), rounds);
    const bool windowMet = benchWindow(QCoreApplication::applicationFilePath().toStdString(), rounds);
    return cliMet && windowMet ? 0 : 1;
}
