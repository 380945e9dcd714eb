#pragma once
// The language of what kestrava-cli tells a person: its messages on standard error and its --help. What it
// prints on standard output for scripts (settings files, the lines of diff, --dry-run, --verify, info,
// ports and search, every JSON document), the traffic log, the settings files and the batch log stay the
// same bytes in every language: no text of theirs is looked up.

#include <QCoreApplication>
#include <QString>

namespace Cli {

// The tool's own texts, context "Cli": CliText::tr("...").
struct CliText
{
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// Installs the translations for the language `code` names (--lang CODE), or for the system's when it is
// empty: the tool's own (compiled in under :/i18n-cli/), and the program's, which hold the core's texts
// and the connect dialogs' as the window shows them. Nothing is kept for the next run. Returns the note
// for standard error when `code` names a language without a translation (the texts then stay English),
// else an empty text.
QString UseLanguage(const QString& code);

// A line the connect dialog of `form` holds, in this language (the window's translation of the form).
QString ShownDialogText(const char* form, const QString& text);

} // namespace Cli
