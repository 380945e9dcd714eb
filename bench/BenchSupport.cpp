#include "BenchSupport.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

PacedSimulator::PacedSimulator(const QString& program, const QString& profile)
{
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("--profile"), profile, QStringLiteral("--pace")});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000))
        throw std::runtime_error("kestrava-sim did not start");
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    if (device_.isEmpty())
        throw std::runtime_error("kestrava-sim printed no device");
}

PacedSimulator::~PacedSimulator()
{
    process_.terminate();
    if (!process_.waitForFinished(3000))
        process_.kill();
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Stopwatch::Stopwatch()
    : wallStart_(std::chrono::steady_clock::now())
    , cpuStart_(ProcessCpuSeconds())
{
}

double Stopwatch::wallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

double Stopwatch::cpuSeconds() const
{
    return ProcessCpuSeconds() - cpuStart_;
}

bool Report(const std::string& what, double value, const char* unit, double limit, bool lessIsBetter)
{
    const bool met = lessIsBetter ? value <= limit : value >= limit;
    std::printf("%-58s %10.4f %-4s (target %s %g) %s\n", what.c_str(), value, unit,
                lessIsBetter ? "<=" : ">=", limit, met ? "ok" : "MISSED");
    return met;
}
