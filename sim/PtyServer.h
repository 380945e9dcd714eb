#pragma once
// PtyServer: serves one ModuleSimulator on a pseudo-terminal, like a module on a serial line.
//
// The client opens the slave device (DevicePath()) as it would open a serial port. The server holds a
// slave descriptor of its own, so the client may close and reopen the device as often as it likes without
// the line being hung up. With pacing on, bytes move at the line's bit rate (10 bits a byte) in both
// directions: the module sees a request byte only when it would have arrived, and its answer bytes leave
// one after another at that rate. What the module sends while no client has the device open is lost, as
// on a real port that nobody has open. The server waits in poll() with absolute deadlines (a timerfd), so it
// costs no CPU while idle. It runs either on a background thread (Start/Stop) or in the caller's thread
// (Run), and never calls the simulator outside its lock.

#include "ModuleSimulator.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

class PtyServer
{
public:
    struct Options
    {
        bool paced = false;
        int bitRate = 38400; // with pacing: 10 bits a byte (start, 8 data, stop)
    };

    PtyServer(ModuleSimulator& simulator, Options options);
    explicit PtyServer(ModuleSimulator& simulator)
        : PtyServer(simulator, Options{})
    {
    }
    ~PtyServer(); // stops the thread and closes the line
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal (both sides in raw mode). False with *error on failure.
    bool Open(std::string* error = nullptr);
    // The slave device path, e.g. /dev/pts/7; empty before Open().
    const std::string& DevicePath() const { return devicePath_; }
    // True from Open() until the line is hung up.
    bool LineOpen() const;

    // Serves on a background thread until Stop() or the line is hung up.
    void Start();
    // Serves in the calling thread until Stop(), the line is hung up, or `stopFd` (if not -1) becomes
    // readable (a signalfd, for instance). Returns true when it ended because of `stopFd` or Stop().
    bool Run(int stopFd = -1);
    // Ends Run() or the background thread; safe from any thread; waits for the thread to end. Stop() and
    // HangUp() take the server's lock, so they must not be called from inside WithSimulator().
    void Stop();
    // Closes the line now (the client sees a hang-up); the server keeps no pty afterwards.
    void HangUp();
    // Whether the server has seen the client open the port and not yet close it (what a module behind a
    // real port would notice through the line).
    bool ClientPresent();

    // Calls f(ModuleSimulator&) under the server's lock, then lets the server look at the simulator again
    // (new faults, queued output, changed timings take effect at once).
    template <class F>
    decltype(auto) WithSimulator(F&& f)
    {
        struct Waker
        {
            PtyServer* server;
            ~Waker() { server->wake(); }
        };
        std::lock_guard lock(mutex_);
        Waker waker{this};
        return std::forward<F>(f)(simulator_);
    }

    // Time one byte takes on the line with pacing.
    std::chrono::nanoseconds ByteTime() const;

private:
    struct TimedByte
    {
        SimTime due;
        std::uint8_t byte;
    };

    bool serve(int stopFd);
    void readRequests(SimTime now);
    void deliverDueRequests(SimTime now);
    void collectAnswers(SimTime now);
    void queueOutput(const SimBytes& bytes, SimTime start);
    bool writeDueOutput(SimTime now);
    std::optional<SimTime> nextDeadline(bool outputBlocked) const;
    void armTimer(std::optional<SimTime> deadline);
    void closeLine();
    void wake();
    void watchClient();
    void noteClientOpensAndCloses();

    ModuleSimulator& simulator_;
    Options options_;
    std::string devicePath_;
    int master_ = -1;
    int heldSlave_ = -1; // keeps the line up while the client has the device closed
    int wakeFd_ = -1;    // eventfd: Stop(), HangUp(), WithSimulator()
    int timerFd_ = -1;   // absolute deadlines on the monotonic clock
    int watchFd_ = -1;   // inotify on the slave device: the client's opens and closes

    mutable std::mutex mutex_; // guards simulator_ and the flags below
    bool stopRequested_ = false;
    bool hangUpRequested_ = false;
    bool lineOpen_ = false;
    bool serving_ = false;
    std::condition_variable lineClosed_;

    // Owned by the serving thread.
    std::deque<TimedByte> inbound_;  // request bytes on their way to the module
    std::deque<TimedByte> outbound_; // answer bytes on their way to the client
    int clientOpens_ = 0;            // how many descriptors the client has open on the slave device
    SimTime inboundLineFree_{};
    SimTime outboundLineFree_{};
    std::thread thread_;
};
