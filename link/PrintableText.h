#pragma once
// Text that comes from a module (its names, its notification texts, the names of the devices it found) is
// bytes: any of them may be a line feed or the start of a terminal's control sequence. Before such text is
// shown on a line of its own kind (a list row, a label, a line of the command line's output), every control
// character is written as \xNN, so that it can neither end the line nor reach a terminal as a control; all
// other characters are kept.

#include <QByteArray>
#include <QString>
#include <QStringView>

// A character below 0x20, 0x7F, or one of 0x80 to 0x9F (which a terminal may take as a control too).
bool IsControlCharacter(char16_t c);
// A character below 0x20 or 0x7F: what a line of a text file cannot hold as text.
bool IsLineControlCharacter(char16_t c);

// `text` with every control character as \xNN (two upper-case hexadecimal digits).
QString PrintableText(QStringView text);
// A module's text bytes (Latin-1), printable.
QString PrintableModuleText(const QByteArray& bytes);
