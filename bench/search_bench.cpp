// What a device search costs the program: the generation-3 search dialog, shown, through a search of about
// 10 s against the simulator paced at 38400 bit/s (devices reported every 1.9 s, the inquiry's end at
// 10.2 s), takes under 2 % of a core (the process's CPU time over the wall time; the simulator is a process
// of its own).
// Usage: search_bench [--sim PATH]   Exit code 1 when the target is missed.

#include "BenchSupport.h"
#include "InquiryHandler.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "TinqForm.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {
// A QZ345 whose search lasts about 10 s: 12 units of inquiry length at 850 ms, a device every 1.9 s.
constexpr char kProfile[] = R"({"name": "search-10s", "base": "qz345-3.02", "inquiryUnitMs": 850,
                               "reportIntervalMs": 1900})";

bool benchSearch(TMainForm* MainForm, const QString& simulator)
{
    QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("search-10s.json"));
    QFile file(profile);
    if (!file.open(QIODevice::WriteOnly) || file.write(kProfile) < 0)
        return false;
    file.close();
    PacedSimulator sim(simulator, profile);
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected) {
        std::fprintf(stderr, "no module on %s\n", qPrintable(sim.device()));
        return false;
    }
    InquiryHandler search;
    search.SetCommunicator(&MainForm->communicator);
    TinqForm* inqForm = &search.Dialog();
    // The user waits for the end of the search, then cancels.
    QTimer user;
    user.setInterval(50);
    QObject::connect(&user, &QTimer::timeout, inqForm, [inqForm] {
        if (inqForm->isVisible() &&
            inqForm->findChild<QStatusBar*>(QStringLiteral("statusBar"))->currentMessage() ==
                QStringLiteral("Search completed"))
            inqForm->findChild<QPushButton*>(QStringLiteral("buttonCancel"))->click();
    });
    user.start();
    Stopwatch watch;
    search.RunSearch();
    const double wall = watch.wallSeconds();
    const double cpu = watch.cpuSeconds();
    const int listed = inqForm->findChild<QTreeWidget*>(QStringLiteral("DeviceList"))->topLevelItemCount();
    std::printf("search: %.2f s, %d devices listed, CPU %.3f s\n", wall, listed, cpu);
    bool met = listed == 5 && wall > 9.0;
    met &= Report("search dialog: CPU time / wall time", 100.0 * cpu / wall, "%", 2.0);
    MainForm->communicator.EndSession();
    MainForm->serPort.Close();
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
    WindowPlacement::Install();
    TMainForm window;
    window.AttachProgressDialog();
    const bool met = benchSearch(&window, simulator);
    return met ? 0 : 1;
}
