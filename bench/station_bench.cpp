// What a production station costs: kestrava-cli batch configuring 16 modules at once against the
// simulator serving 16 modules paced at 38400 bit/s (kestrava-sim --count 16 --pace), set against the same
// batch configuring one module alone, in the same run:
// - the wall time of the 16 at once is at most 1.15 times the wall time of the one alone;
// - the CPU time per module (the tool's user and system time from wait4, divided by the modules) is at
//   most 1.2 times the one alone's.
// Each batch writes the recipe with --force (every unit written and verified, whatever it held), so the
// rounds do the same work. Both ratios need the 16 workers to have cores of their own: on a machine with
// fewer than 8 cores the figures are printed without ratios.
// Usage: station_bench [--rounds N] [--modules N] [--sim PATH] [--cli PATH]   Exit 1 when a target is missed.
// The figures are medians over the rounds; each round runs the one alone and the many at once, in turn.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWallLimit = 1.15;
constexpr double kCpuLimit = 1.2;
constexpr unsigned kCoresNeeded = 8;

// kestrava-sim --count N --pace for the life of the object, with its N devices.
class PacedModules
{
public:
    PacedModules(const QString& program, int count)
    {
        process_.setProgram(program);
        process_.setArguments({QStringLiteral("--profile"), QStringLiteral("qz345-4.01"),
                               QStringLiteral("--count"), QString::number(count), QStringLiteral("--pace")});
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            return;
        while (devices_.size() < count && (process_.canReadLine() || process_.waitForReadyRead(5000)))
            while (process_.canReadLine() && devices_.size() < count)
                devices_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~PacedModules()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    const QStringList& Devices() const { return devices_; }

private:
    QProcess process_;
    QStringList devices_;
};

struct ProcessRun
{
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system time of the process
};

double secondsOf(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs `program` with `arguments`, its standard output and error to /dev/null, and takes its figures from
// wait4.
std::optional<ProcessRun> run(const QString& program, const QStringList& arguments)
{
    std::vector<std::string> words{program.toStdString()};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return std::nullopt;
    ProcessRun result;
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

QStringList batchArguments(const QStringList& devices, const QString& recipe, const QString& log)
{
    QStringList arguments{QStringLiteral("batch"),        QStringLiteral("--force"), QStringLiteral("--name"),
                          QStringLiteral("Bench {n:03}"), QStringLiteral("--log"),   log};
    for (const QString& device : devices)
        arguments << QStringLiteral("--port") << device;
    arguments << recipe;
    return arguments;
}

struct Arguments
{
    int rounds = 5;
    int modules = 16;
    QString sim = QStringLiteral(KESTRAVA_SIM_PATH);
    QString cli = QStringLiteral(KESTRAVA_CLI_PATH);
};

std::optional<Arguments> parse(const QStringList& words)
{
    Arguments a;
    for (int i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (i + 1 >= words.size())
            return std::nullopt;
        const QString value = words[++i];
        if (word == QLatin1String("--rounds"))
            a.rounds = value.toInt();
        else if (word == QLatin1String("--modules"))
            a.modules = value.toInt();
        else if (word == QLatin1String("--sim"))
            a.sim = value;
        else if (word == QLatin1String("--cli"))
            a.cli = value;
        else
            return std::nullopt;
    }
    if (a.rounds < 1 || a.modules < 2)
        return std::nullopt;
    return a;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const std::optional<Arguments> arguments = parse(QCoreApplication::arguments());
    if (!arguments) {
        std::fprintf(stderr, "usage: station_bench [--rounds N] [--modules N] [--sim PATH] [--cli PATH]\n");
        return 2;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("station: %d paced modules at once against one alone, %d rounds, %u cores\n",
                arguments->modules, arguments->rounds, cores);

    // The backups every write makes go to a data folder of the benchmark's own.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const PacedModules modules(arguments->sim, arguments->modules);
    if (modules.Devices().size() != arguments->modules) {
        std::fprintf(stderr, "station_bench: kestrava-sim did not give %d devices\n", arguments->modules);
        return 1;
    }
    const QString recipe = data.filePath(QStringLiteral("recipe.bcf"));
    const std::optional<ProcessRun> read =
        run(arguments->cli, {QStringLiteral("read"), QStringLiteral("--port"), modules.Devices().first(),
                             QStringLiteral("--output"), recipe});
    if (!read || read->exitCode != 0) {
        std::fprintf(stderr, "station_bench: the recipe could not be read from the first module\n");
        return 1;
    }

    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    std::vector<double> aloneWall;
    std::vector<double> manyWall;
    for (int round = 0; round < arguments->rounds; ++round) {
        const QString log = data.filePath(QStringLiteral("round%1.jsonl").arg(round));
        const auto alone = run(arguments->cli, batchArguments(modules.Devices().mid(0, 1), recipe, log));
        const auto many = run(arguments->cli, batchArguments(modules.Devices(), recipe, log));
        if (!alone || !many || alone->exitCode != 0 || many->exitCode != 0) {
            std::fprintf(stderr, "station_bench: a batch failed (exit %d alone, %d at once)\n",
                         alone ? alone->exitCode : -1, many ? many->exitCode : -1);
            return 1;
        }
        aloneWall.push_back(alone->wallSeconds);
        manyWall.push_back(many->wallSeconds);
        wallRatios.push_back(many->wallSeconds / alone->wallSeconds);
        cpuRatios.push_back((many->cpuSeconds / arguments->modules) / alone->cpuSeconds);
        std::printf("  round %d: alone %.3f s wall, %.1f ms CPU; %d at once %.3f s wall, %.1f ms CPU "
                    "(%.1f ms a module)\n",
                    round + 1, alone->wallSeconds, alone->cpuSeconds * 1000, arguments->modules,
                    many->wallSeconds, many->cpuSeconds * 1000, many->cpuSeconds * 1000 / arguments->modules);
    }
    std::printf("  median wall: alone %.3f s, at once %.3f s\n", Median(aloneWall), Median(manyWall));
    if (cores < kCoresNeeded) {
        std::printf("  fewer than %u cores: the modules share cores, so no ratio is reported\n",
                    kCoresNeeded);
        return 0;
    }
    bool met = ReportRatios("wall, at once / alone", wallRatios, kWallLimit);
    met = ReportRatios("CPU a module, at once / alone", cpuRatios, kCpuLimit) && met;
    return met ? 0 : 1;
}
