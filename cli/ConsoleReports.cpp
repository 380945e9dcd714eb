#include "ConsoleReports.h"

#include "CliLanguage.h"
#include "Console.h"
#include "CoreTexts.h"
#include "ErrorReportText.h"

#include <algorithm>
#include <cstdio>

namespace {
// The operations' captions (the core's and the progress form's) in the user's language.
QString shownCaption(const QString& caption)
{
    static constexpr const char* kCaptions[] = {
        QT_TRANSLATE_NOOP("Cli", "Reading settings"),
        QT_TRANSLATE_NOOP("Cli", "Writing settings"),
        QT_TRANSLATE_NOOP("Cli", "Reading information from device"),
    };
    for (const char* known : kCaptions)
        if (caption == QLatin1String(known))
            return Cli::CliText::tr(known);
    return caption;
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

// The report in the user's language, as the window's error dialog shows it: the core's fixed texts looked
// up, the values in them as the module gave them.
void ConsoleReports::ShowError(const ErrorReport& report)
{
    QString caption = ErrorCaption(CoreTexts::Shown(report.category), report.code);
    const QString english = QStringLiteral("Error - ");
    if (caption.startsWith(english))
        caption.replace(0, english.size(), Cli::CliText::tr("Error - "));
    QStringList lines = ErrorReportLines(caption, CoreTexts::Shown(report.title),
                                         DescriptionLines(CoreTexts::Shown(report.lines)));
    const QString error = QStringLiteral("Error: ");
    if (lines.size() > 1 && lines[1].startsWith(error))
        lines[1].replace(0, error.size(), Cli::CliText::tr("Error: "));
    Console::ErrLines(lines);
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
    if (!Console::ErrIsTerminal())
        return;
    const int maximum = std::max(maximum_, 1);
    std::fprintf(stderr, "\r%s: %3d %%%s", qPrintable(shownCaption(caption_)), 100 * value_ / maximum,
                 done ? "\n" : "");
    std::fflush(stderr);
}
