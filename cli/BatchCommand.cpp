/*
 * Runs a batch in an event loop and shows its progress on standard error. RunBatch prepares a
 * BatchRun from the command-line options, connects its signals to a BatchDisplay, starts it and
 * waits in the loop until the run reports that it has finished. On a terminal the display keeps a
 * block of port rows and redraws it by moving the cursor up by the number of rows last drawn, so
 * that number must match the screen; a line meant to stay is printed with the block taken away
 * first. After the loop, the flags set by the handlers and the run's tally decide the exit code.
 */
#include "BatchCommand.h"

#include "BatchRun.h"
#include "Console.h"
#include "JsonReport.h"
#include "PrintableText.h"
#include "StopSignals.h"

#include <QDir>
#include <QEventLoop>
#include <QObject>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace Cli {
namespace {

constexpr char kBatchStopNote[] =
    "kestrava-cli: interrupted; the units in progress end, no new unit starts.\n";

bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// The terminal's width in characters; 80 when it does not say.
int terminalWidth()
{
#ifndef _WIN32
    winsize size{};
    // A call that succeeds but reports 0 columns counts as no answer, so the fallback of 80
    // applies.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

QString stageText(UnitStage stage, const QString& detail)
{
    switch (stage) {
    case UnitStage::Waiting:
        return QStringLiteral("waiting for a module");
    case UnitStage::Connecting:
        return QStringLiteral("connecting");
    case UnitStage::Reading:
        return detail.isEmpty() ? QStringLiteral("reading") : QStringLiteral("reading ") + detail;
    case UnitStage::Writing:
        return QStringLiteral("writing ") + quoted(detail);
    case UnitStage::Verifying:
        return QStringLiteral("verifying ") + quoted(detail);
    // An ended unit has no stage text; its row gets outcomeText from the UnitResult instead.
    case UnitStage::Ended:
        break;
    }
    return QString();
}

// "configured 00 07 80 1A 2B 3C "Scanner 001"": the outcome, the module and its name.
QString outcomeText(const UnitResult& result)
{
    QString text = OutcomeWord(result.outcome);
    if (!result.address.isEmpty())
        text += u' ' + result.address;
    // A skipped unit keeps its own name out of the text, even when the result carries one.
    if (!result.deviceName.isEmpty() && result.outcome != UnitOutcome::Skipped)
        text += u' ' + quoted(result.deviceName);
    return text;
}

// The line a unit leaves on standard error once it has ended.
QString unitLine(const UnitResult& result)
{
    QString line = QStringLiteral("kestrava-cli: %1: %2").arg(result.port, outcomeText(result));
    switch (result.outcome) {
    case UnitOutcome::Configured:
        line += QStringLiteral(" (%1 settings changed)").arg(result.differences.size());
        break;
    case UnitOutcome::AlreadyConfigured:
        break;
    case UnitOutcome::Skipped:
        line += QStringLiteral(": not in the units file, left untouched");
        break;
    case UnitOutcome::Failed:
        line += QStringLiteral(", stage %1: %2").arg(result.stage, result.error);
        if (!result.written.isEmpty())
            line += QStringLiteral(" Written: %1.").arg(result.written.join(QStringLiteral(", ")));
        break;
    }
    // The backup is named whatever the outcome, so a failed unit's line can also tell where its
    // backup is.
    if (!result.backup.isEmpty())
        line += QStringLiteral(" Backup: %1").arg(QDir::toNativeSeparators(result.backup));
    return line;
}

// What standard error shows of a run: on a terminal a line per port that follows its unit, redrawn in
// place, with the line of each unit that ended above them; otherwise only the line of each unit as it
// ends.
class BatchDisplay
{
public:
    BatchDisplay(const QStringList& ports, bool watch)
        : live_(standardErrorIsTerminal())
        , watch_(watch)
    {
        for (const QString& port : ports)
            rows_ << Row{port, QStringLiteral("starting")};
        draw();
    }

    void AddPort(const QString& port)
    {
        rows_ << Row{port, QStringLiteral("starting")};
        draw();
    }

    void Stage(const QString& port, UnitStage stage, const QString& detail)
    {
        // The row's final text comes from Ended(), which has the whole result; going on here would
        // blank the row, as stageText gives an empty string for this stage.
        if (stage == UnitStage::Ended)
            return;
        if (Row* row = rowOf(port)) {
            row->text = stageText(stage, detail);
            draw();
        }
    }

    // Changes rows_ first and leaves the redraw to Line(). Removing a row before the erase does no
    // harm, because erase() goes by drawn_, the rows still on the screen, and not by the size of
    // rows_. With watch the row stays and shows the outcome until the port's next stage replaces
    // it.
    void Ended(const UnitResult& result)
    {
        if (Row* row = rowOf(result.port))
            row->text = outcomeText(result);
        // Without watch the port is done: its line goes, the unit's stays.
        if (!watch_)
            rows_.removeIf([&result](const Row& row) { return row.port == result.port; });
        Line(unitLine(result));
    }

    // A line of its own above the ports' lines.
    void Line(const QString& line)
    {
        if (!live_) {
            Console::ErrLine(line);
            return;
        }
        erase();
        Console::ErrLine(line);
        draw();
    }

    // With rows_ emptied, a later draw() has no rows to bring back, so the closing messages follow
    // the unit lines directly.
    void Close()
    {
        erase();
        rows_.clear();
    }

private:
    struct Row
    {
        QString port;
        QString text;
    };

    // The pointer leads into rows_ and holds only until the list is next changed. Null when the
    // port has no row, which the callers take as nothing to update.
    Row* rowOf(const QString& port)
    {
        for (Row& row : rows_)
            if (row.port == port)
                return &row;
        return nullptr;
    }

    void write(const QByteArray& bytes) const
    {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    }

    // The ports' lines are taken away: the cursor goes back to the first and the screen is cleared below.
    void erase()
    {
        // The check for 0 matters beyond saving a write: terminals take a cursor-up count of 0 as
        // 1, which would wipe the line above the block.
        if (!live_ || drawn_ == 0)
            return;
        write("\r\x1b[" + QByteArray::number(drawn_) + "A\x1b[J");
        drawn_ = 0;
    }

    // Each port's line, cut to the terminal's width so that none wraps (the cursor goes back by lines).
    void draw()
    {
        if (!live_)
            return;
        // One column is kept free. At 80 columns the width is 79, and a longer line becomes its
        // first 76 characters and "...". The floor of 20 keeps width - 3 positive whatever the
        // terminal reports.
        const int width = std::max(terminalWidth() - 1, 20);
        QByteArray bytes;
        if (drawn_ > 0)
            bytes += "\r\x1b[" + QByteArray::number(drawn_) + "A";
        for (const Row& row : std::as_const(rows_)) {
            // PrintableText comes before the cut, so the length measured is that of the text to be
            // shown.
            QString line = PrintableText(QStringLiteral("  %1  %2").arg(row.port, row.text));
            if (line.size() > width)
                line = line.left(width - 3) + QStringLiteral("...");
            // The old row is cleared before the new text, which may be shorter. Each row ends in
            // one newline, which leaves the cursor one line below the block: moving up by drawn_
            // lands on the first row.
            bytes += "\x1b[2K" + line.toLocal8Bit() + '\n';
        }
        bytes += "\x1b[J";
        write(bytes);
        drawn_ = static_cast<int>(rows_.size());
    }

    const bool live_;
    const bool watch_;
    QList<Row> rows_;
    // Zero after erase(), which makes the next draw() start at the cursor instead of moving up.
    int drawn_ = 0; // the ports' lines on the screen now
};

BatchOptions batchOptions(const Options& options)
{
    BatchOptions batch;
    batch.ports = options.ports;
    batch.allPorts = options.allPorts;
    batch.watch = options.watch;
    batch.advanced = options.advanced;
    batch.verify = !options.noVerify;
    batch.force = options.force;
    batch.recipe = options.file;
    batch.nameTemplate = options.nameTemplate;
    batch.serviceNameTemplate = options.serviceNameTemplate;
    batch.first = options.first;
    batch.unitsFile = options.unitsFile;
    batch.logFile = options.logFile;
    batch.answerTimeoutMs = options.answerTimeoutMs;
    return batch;
}

} // namespace

int RunBatch(const Options& options)
{
    BatchRun run;
    QString error;
    // Stands as the exit code if Prepare fails without setting another.
    int code = ExitUsage;
    if (!run.Prepare(batchOptions(options), &error, &code)) {
        Console::ErrLine(QStringLiteral("kestrava-cli: ") + error);
        return code;
    }

    // The handlers below hold references to this function's locals, and the connections have loop
    // as their context. As loop is declared after run and display, it is destroyed before them and
    // takes the connections with it.
    StopSignals signals(kBatchStopNote);
    BatchDisplay display(run.Ports(), options.watch);
    QEventLoop loop;
    bool interrupted = false;
    bool outputFailed = false;
    QString logError;
    QObject::connect(&run, &BatchRun::PortAdded, &loop, [&](const QString& port) { display.AddPort(port); });
    QObject::connect(&run, &BatchRun::StageChanged, &loop,
                     [&](const QString& port, UnitStage stage, const QString& detail) {
                         display.Stage(port, stage, detail);
                     });
    QObject::connect(&run, &BatchRun::UnitEnded, &loop, [&](const UnitResult& result) {
        display.Ended(result);
        // A failed write is only noted: the run goes on configuring units, and the failure is
        // reported once it is over.
        if (options.json &&
            !Console::WriteOut(Json::OneLine(UnitRecord(result, run.RecipeName(), run.RecipeSha256()))))
            outputFailed = true;
    });
    QObject::connect(&run, &BatchRun::LogFailed, &loop, [&](const QString& why) {
        logError = why;
        display.Line(QStringLiteral("kestrava-cli: the log cannot take the unit's record: %1 The run stops.")
                         .arg(why));
    });
    QObject::connect(&run, &BatchRun::Finished, &loop, &QEventLoop::quit);
    // An interrupt asks the run to stop but does not quit the loop; that is left to Finished, so
    // the units in progress can end.
    signals.NotifyInLoop([&] {
        interrupted = true;
        run.Stop();
    });
    // Started only once everything is connected, so that no signal sent from here on is missed.
    run.Start();
    loop.exec();
    display.Close();

    const BatchRun::Counts counts = run.Tally();
    Console::ErrLine(
        QStringLiteral("kestrava-cli: %1 configured, %2 already configured, %3 skipped, %4 failed.")
            .arg(counts.configured)
            .arg(counts.alreadyConfigured)
            .arg(counts.skipped)
            .arg(counts.failed));
    // The flag is set only if the loop got to run the callback; Signalled() is asked as well for a
    // signal that came too late for that.
    if (interrupted || StopSignals::Signalled()) {
        Console::ErrLine(QStringLiteral("kestrava-cli: interrupted; the units in progress have ended."));
        return ExitInterrupted;
    }
    // The order sets which cause wins when several apply: interruption, log failure, failed units,
    // then lost output. With 2 failed units and a record that could not be written, the code is
    // ExitUnitFailed.
    if (!logError.isEmpty())
        return ExitSettingsFileError;
    if (counts.failed > 0)
        return ExitUnitFailed;
    if (outputFailed) {
        Console::ErrLine(
            QStringLiteral("kestrava-cli: the records could not be written to standard output."));
        return ExitSettingsFileError;
    }
    return ExitSuccess;
}

} // namespace Cli
