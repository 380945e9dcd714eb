#pragma once
// The error dialog's report as text, line by line: what the dialog says of a failure and what the
// command-line tool prints of it on standard error. The dialog takes its caption and its report lines from
// here, so that both say the same.

#include "SetHandler.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// "Error - communication (0x0114)", or "Error - Invalid input value" for a report without a code.
QString ErrorCaption(const QString& category, std::int32_t code);

// The caption, "Error: " and the title, then each line of the description.
QStringList ErrorReportLines(const QString& caption, const QString& title, const QStringList& description);

// The lines the dialog's description memo holds once each of `appended` was appended to it as a
// paragraph: a line break inside one (LF, CR LF, CR, a paragraph or line separator) starts a line of its
// own, a no-break space reads as a space, and empty paragraphs before the first text leave no line.
QStringList DescriptionLines(const QStringList& appended);

// The whole report as the dialog says it.
QStringList ErrorReportLines(const ErrorReport& report);
