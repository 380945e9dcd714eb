#pragma once
// A pseudo-terminal that nobody answers on: a port that opens but has no module behind it.

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class SilentPty
{
public:
    SilentPty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(ptsname(master_));
    }
    ~SilentPty()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    SilentPty(const SilentPty&) = delete;
    SilentPty& operator=(const SilentPty&) = delete;

    QString device() const { return device_; }

private:
    int master_ = -1;
    QString device_;
};
