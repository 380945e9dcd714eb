#pragma once
// What the whole-operation benchmarks share: the paced simulator as a child process, CPU and wall clocks,
// the wire time of the bytes that crossed the line, the floor client that replays our frames with nothing
// but POSIX calls, and the figures they print.

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Runs `kestrava-sim --profile NAME --pace` for the life of the object and knows its device.
class PacedSimulator
{
public:
    PacedSimulator(const QString& program, const QString& profile);
    ~PacedSimulator();
    QString device() const { return device_; }

private:
    QProcess process_;
    QString device_;
};

// Process CPU time and wall time from the moment of creation.
class Stopwatch
{
public:
    Stopwatch();
    double wallSeconds() const;
    double cpuSeconds() const;

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_;
};

double ProcessCpuSeconds();

// Seconds that `bytes` take on a 38400 bit/s line at 10 bits a byte.
inline double WireSeconds(std::uint64_t bytes)
{
    return static_cast<double>(bytes) * 10.0 / 38400.0;
}

// Prints one figure against its target and returns whether it is met.
bool Report(const std::string& what, double value, const char* unit, double limit, bool lessIsBetter = true);

// One request as our client sent it and the length of the answer it took.
struct Exchange
{
    std::vector<std::uint8_t> request;
    int answerLength = 0; // 0 for a request without an answer
};

// While it lives, records every frame the Communicator sends and receives, from its log of frames (the
// "kestrava.link" debug messages, switched on for the recording). Not for measured runs: logging costs.
class FrameRecorder
{
public:
    FrameRecorder();
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    const std::vector<Exchange>& exchanges() const { return exchanges_; }
    // Frames that ended in a time-out: a recording with one is no model for a replay.
    int timeouts() const { return timeouts_; }

    void take(const QString& message); // one log line of a frame

private:
    std::vector<Exchange> exchanges_;
    int timeouts_ = 0;
};

// The least a client can do: plain POSIX writes of the recorded requests to the same line, each followed
// by plain reads (waiting in poll()) until its answer's full length is in (the length its own length byte
// gives: the module's state, a name for instance, may have changed since the recording). Its time is the
// floor that the line, the pseudo-terminal and the simulator allow on this machine at this moment.
class FloorClient
{
public:
    explicit FloorClient(const std::string& device);
    ~FloorClient();
    FloorClient(const FloorClient&) = delete;
    FloorClient& operator=(const FloorClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Wall seconds for the whole replay, or a negative value when an answer did not come in time.
    double replay(const std::vector<Exchange>& exchanges, std::chrono::milliseconds answerTimeout);
    // The bytes the last replay sent and received.
    std::uint64_t bytesMoved() const { return bytesMoved_; }

private:
    int fd_ = -1;
    std::uint64_t bytesMoved_ = 0;
};

// One ratio a round (our time over the floor's, for instance): prints the median against its target, or
// without one, and the spread (lowest and highest) beside it; returns whether the median meets the target.
bool ReportRatios(const std::string& what, const std::vector<double>& ratios, std::optional<double> limit);
double Median(std::vector<double> values);
