// Figures of the whole configuration against the simulator paced at 38400 bit/s:
// - a whole read and a whole write of a QZ345 with software 4.01 take at most 1.10 times the wire time of
//   their bytes, with CPU time under 5 % of the wall time;
// - loading a settings file into every page takes time linear in its size, under 50 ms for 1 MiB.
// Usage: app_bench [--sim PATH]   Exit code 1 when a target is missed.

#include "BenchSupport.h"
#include "Forms.h"
#include "SettingsFile.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace {
struct Figures
{
    double wall = 0;
    double cpu = 0;
    std::uint64_t bytes = 0;
};

template <class Operation>
Figures measure(Operation operation)
{
    const std::uint64_t before = MainForm->serPort.BytesRead() + MainForm->serPort.BytesWritten();
    Stopwatch watch;
    operation();
    Figures figures{watch.wallSeconds(), watch.cpuSeconds(), 0};
    figures.bytes = MainForm->serPort.BytesRead() + MainForm->serPort.BytesWritten() - before;
    return figures;
}

bool reportOperation(const char* name, const Figures& f, bool succeeded)
{
    std::printf("%s: %llu bytes on the line, %.3f s (wire time %.3f s)%s\n", name,
                static_cast<unsigned long long>(f.bytes), f.wall, WireSeconds(f.bytes),
                succeeded ? "" : ", FAILED");
    bool met = succeeded;
    met &= Report(std::string(name) + ": wall time / wire time", f.wall / WireSeconds(f.bytes), "x", 1.10);
    met &= Report(std::string(name) + ": CPU time / wall time", 100.0 * f.cpu / f.wall, "%", 5.0);
    return met;
}

bool benchReadAndWrite(const QString& simulator)
{
    PacedSimulator sim(simulator, QStringLiteral("qz345-4.01"));
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected) {
        std::fprintf(stderr, "no module on %s\n", qPrintable(sim.device()));
        return false;
    }
    // The program's first read also pays for what Qt sets up once (fonts, styles): it is shown, and the
    // targets are checked on a read as the user repeats it.
    Outcome read = Outcome::Cancelled;
    const Figures firstRead = measure([&] { read = MainForm->FullRead(); });
    std::printf("first whole read: %.3f s, CPU %.1f %% of it\n", firstRead.wall,
                100.0 * firstRead.cpu / firstRead.wall);
    const Figures readFigures = measure([&] { read = MainForm->FullRead(); });
    Outcome write = Outcome::Cancelled;
    const Figures writeFigures = measure([&] { write = MainForm->FullWrite(); });
    const bool readMet = reportOperation("whole read", readFigures, read == Outcome::Done);
    const bool writeMet = reportOperation("whole write", writeFigures, write == Outcome::Done);
    MainForm->communicator.EndSession();
    MainForm->serPort.Close();
    return readMet && writeMet;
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
        MainForm->LoadSettings(SettingsFile(contents));
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

bool benchLoad()
{
    const QByteArray sections = MainForm->SettingsFileBytes();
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
    QApplication app(argc, argv);
    QString simulator = QStringLiteral(KESTRAVA_SIM_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QStringLiteral("--sim"))
            simulator = args[i + 1];

    CreateForms();
    ProgForm->SetBatchMode(true); // the figures are of the line, not of painting a dialog
    MainForm->AttachProgressDialog();
    const bool operations = benchReadAndWrite(simulator);
    const bool load = benchLoad();
    DestroyForms();
    return operations && load ? 0 : 1;
}
