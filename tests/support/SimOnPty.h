#pragma once
// SimOnPty: a ModuleSimulator served on a real pseudo-terminal from a background thread, for tests that
// run the real serial port component and Communicator against a module.
//
//     SimOnPty sim("qz345-4.01");
//     serial.device = sim.device();
//     sim.with([](ModuleSimulator& m) { m.SetFault(0x40, SimFault::noAnswer()); });
//     EXPECT_EQ(sim.requests().back(), (SimBytes{0x40, 0x00}));

#include "ModuleSimulator.h"
#include "PtyServer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Whether a serial port lock file of `device` is there (the UUCP-style lock file that Qt's serial port takes
// in the first of the usual lock folders it may write): held by a living process, or stale but perhaps not
// ours to remove (another user's, in a sticky folder).
bool PortLockPresent(const QString& device);

class SimOnPty
{
public:
    // `profile`: a built-in profile name or the path of a JSON profile. Throws std::runtime_error when the
    // profile is unknown or no pseudo-terminal can be made.
    explicit SimOnPty(const std::string& profile = "qz345-3.02", bool paced = false);
    ~SimOnPty(); // stops the thread, closes the pty
    SimOnPty(const SimOnPty&) = delete;
    SimOnPty& operator=(const SimOnPty&) = delete;

    QString device() const; // slave path for mSerial::device

    // f(ModuleSimulator&) under the server's lock; what it changes takes effect at once.
    template <class F>
    decltype(auto) with(F&& f)
    {
        return server_->WithSimulator(std::forward<F>(f));
    }

    std::vector<std::vector<std::uint8_t>> requests(); // copy of every request frame so far
    void clearRequests();
    void hangUp(); // close the line now
    // Waits (at most two seconds) until the server has seen the client close the port.
    bool waitForClientClosed();

private:
    std::unique_ptr<ModuleSimulator> simulator_;
    std::unique_ptr<PtyServer> server_;
};
