#pragma once
// The window's answer to SIGINT, SIGTERM and SIGHUP. A write that runs finishes the command on the line and
// sends nothing more; a dialog it shows meanwhile is closed, since nobody is there to answer it. Once no
// whole read or write runs, the program says on standard error what the module holds (the backup, the
// pages written), ends the session, releases the port and its lock, and ends with exit code 130. A signal
// while the window waits for the module to answer its connect ends that wait first.

#include "StopSignals.h"

#include <QString>
#include <QTimer>

#include <functional>

class TMainForm;

class WindowStopSignals
{
public:
    // `exit` ends the program with the code it is given (QCoreApplication::exit in the program).
    WindowStopSignals(TMainForm& window, std::function<void(int)> exit);
    ~WindowStopSignals();
    WindowStopSignals(const WindowStopSignals&) = delete;
    WindowStopSignals& operator=(const WindowStopSignals&) = delete;

    // Where the lines about the stop go: standard error unless set.
    std::function<void(const QString&)> noteSink;

private:
    void stopWhenIdle();
    void note(const QString& line) const;

    TMainForm& window_;
    std::function<void(int)> exit_;
    StopSignals signals_;
    QTimer waitForIdle_;
    bool stopped_ = false;
};
