#include "ConsoleReports.h"

#include "Console.h"
#include "ErrorReportText.h"

#include <algorithm>
#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
// Progress lines are for a person watching a terminal, not for a log or a pipe.
bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}
} // namespace

void ConsoleReports::Prepare(const QString& caption, int steps)
{
    caption_ = caption;
    maximum_ = steps;
    value_ = 0;
}

void ConsoleReports::ShowProgress()
{
    printProgress(false);
}

void ConsoleReports::Finish()
{
    value_ = maximum_;
    printProgress(true);
}

void ConsoleReports::CloseProgress()
{
    printProgress(true);
}

void ConsoleReports::ShowError(const ErrorReport& report)
{
    Console::ErrLines(ErrorReportLines(report));
}

void ConsoleReports::ProgressStep()
{
    value_ = std::min(value_ + 1, maximum_);
    printProgress(false);
}

void ConsoleReports::RaiseProgressMaximum(int extra)
{
    maximum_ += extra;
}

void ConsoleReports::ProgressStarted(const QString& caption, const QString& label, int steps)
{
    (void)label;
    Prepare(caption, steps);
    ShowProgress();
}

// Without a backup nothing is written: --no-backup is the way to write without one.
bool ConsoleReports::GoOnWithoutBackup(const QString& error)
{
    (void)error;
    return false;
}

void ConsoleReports::printProgress(bool done) const
{
    if (!standardErrorIsTerminal())
        return;
    const int maximum = std::max(maximum_, 1);
    std::fprintf(stderr, "\r%s: %3d %%%s", qPrintable(caption_), 100 * value_ / maximum, done ? "\n" : "");
    std::fflush(stderr);
}
