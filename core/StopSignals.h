#pragma once
// SIGINT, SIGTERM and SIGHUP while the program works on a module: a signal does not end the program at
// once, which could leave the module half-written and its port locked. The handler only notes the signal
// (and writes the note it was given to standard error, the one call a handler may make); the work asks
// Signalled() before each command, finishes the command on the line and sends nothing more, and whoever
// started it says what the module holds and ends the program.
//
// Installed for the lifetime of one StopSignals object; the signals' earlier handlers and the thread's
// signal mask come back when it goes. Where the program idles in an event loop (the window), NotifyInLoop
// has the loop call a function once a signal arrived (a self-pipe watched by a QSocketNotifier).

#include <functional>
#include <memory>

class QSocketNotifier;

class StopSignals
{
public:
    // `note`: the line written to standard error when a signal arrives (kept, not copied: a literal).
    explicit StopSignals(const char* note);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once one of the signals arrived while an object was installed.
    static bool Signalled();
    // The event loop calls `onSignal` (once per signal) after a signal arrived.
    void NotifyInLoop(std::function<void()> onSignal);

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onSignal_;
};
