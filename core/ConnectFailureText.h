#pragma once
// What the connect dialogs say when the chosen port would not open and when no module answered on it: the
// caption, the heading and the text beneath, as the dialogs' forms hold them. The command-line tool prints
// them on standard error; a test holds them to the dialogs.

#include <QString>

struct DialogText
{
    QString caption;
    QString heading;
    QString text; // several lines
};

DialogText PortErrorText();
DialogText NoModuleText();
