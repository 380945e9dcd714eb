#pragma once
// Standard output carries only what a command is for (settings files byte for byte, the lines of info,
// ports and search); standard error carries the failures and the texts the dialogs would have shown.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace Console {
// Writes `bytes` to standard output unchanged and flushes; false when that failed.
bool WriteOut(QByteArrayView bytes);
// One line of text on standard output; control characters in it are written as \xNN.
void OutLine(const QString& line);
// Lines of text on standard error, likewise.
void ErrLine(const QString& line);
void ErrLines(const QStringList& lines);
// A dialog's text as the tool prints it: line by line, without blank lines and without the trailing
// blanks of the dialog's layout.
QStringList TextLines(const QString& text);
// Whether standard error is a terminal: the lines that follow a run as it goes (a progress, a line per
// port) are for a person watching one, not for a log or a pipe.
bool ErrIsTerminal();
// A message box on standard error: its caption (when it has one), then its text's lines.
void ErrMessage(const QString& caption, const QString& text);
} // namespace Console
