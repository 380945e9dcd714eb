#pragma once
// The core's fixed texts as a person reads them: in the window, and on the command-line tool's standard
// error. The core keeps its texts English (the error reports' categories, titles and sentences, the input
// checks' messages, the line's results): the production station's records and logs keep them, the same in
// every language. The core marks the fixed ones for translation (context "CoreText"), and whoever shows
// one to a person looks it up whole there. A text made with values in it is not found and is shown as the
// core made it; "Prefix: rest" is looked up whole, else as its two parts (such as "The reason was: "
// and the line's result).

#include <QString>
#include <QStringList>

struct InputFault;

namespace CoreTexts {

QString Shown(const QString& text);
QStringList Shown(const QStringList& texts);
// The fault's reason (its title and message) as the field's tooltip and the status bar give it.
QString ShownReason(const InputFault& fault);

} // namespace CoreTexts
