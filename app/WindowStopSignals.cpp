#include "WindowStopSignals.h"

#include "TMainForm.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {
// The exit code of a program a signal stopped, as kestrava-cli has it.
constexpr int kInterruptedExitCode = 130;
constexpr char kStopNote[] = "kestrava-config: interrupted; finishing the command on the line.\n";
// How often a stop that waits for a whole read or write looks again (only while one waits).
constexpr int kIdleCheckMs = 20;
} // namespace

WindowStopSignals::WindowStopSignals(TMainForm& window, std::function<void(int)> exit)
    : window_(window)
    , exit_(std::move(exit))
    , signals_(kStopNote)
{
    window_.stopRequested = [] { return StopSignals::Signalled(); };
    waitForIdle_.setInterval(kIdleCheckMs);
    QObject::connect(&waitForIdle_, &QTimer::timeout, &window_, [this] { stopWhenIdle(); });
    signals_.NotifyInLoop([this] { stopWhenIdle(); });
}

WindowStopSignals::~WindowStopSignals()
{
    window_.stopRequested = {};
}

void WindowStopSignals::stopWhenIdle()
{
    if (stopped_)
        return;
    // The wait for the module's answer to the connect ends at once; once the connect has returned, the
    // stop goes on as below.
    if (ModuleConfiguration& configuration = window_.Configuration(); configuration.Connecting()) {
        configuration.StopConnecting();
        waitForIdle_.start();
        return;
    }
    if (window_.WholeOperationRunning()) {
        // The operation stops before its next command; a question or message it shows is closed
        // unanswered, so that it can come to its end.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        waitForIdle_.start();
        return;
    }
    waitForIdle_.stop();
    stopped_ = true;
    if (window_.WriteInterrupted()) {
        if (const QString backup = window_.BackupText(); !backup.isEmpty())
            note(backup);
        note(window_.InterruptedWriteText());
    } else {
        note(QStringLiteral("interrupted."));
    }
    window_.Disconnect();
    exit_(kInterruptedExitCode);
}

void WindowStopSignals::note(const QString& line) const
{
    const QString text = QStringLiteral("kestrava-config: ") + line;
    if (noteSink) {
        noteSink(text);
        return;
    }
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}
