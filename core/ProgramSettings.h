#pragma once
// The program's own choices between runs (the port chosen last, backups, the reports shown, verifying),
// in the user's standard settings place, one store for the window and kestrava-cli alike.

#include <QSettings>
#include <QString>

inline QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("Kestrava"), QStringLiteral("kestrava-config"));
}
