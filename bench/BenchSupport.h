#pragma once
// What the whole-operation benchmarks share: the paced simulator as a child process, CPU and wall clocks,
// the wire time of the bytes that crossed the line, and the figures they print.

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdint>
#include <string>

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
