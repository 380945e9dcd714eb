#pragma once
// A pseudo-terminal that nobody answers on: a port that opens but has no module behind it.

#include "SimOnPty.h"

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

class SilentPty
{
public:
    // A number whose serial port lock is still there (a tool of another test ending) is passed over, as the
    // simulator's pseudo-terminals pass it over, so that the port opens and finds nobody.
    SilentPty()
    {
        std::vector<int> passedOver;
        for (;;) {
            master_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
                device_ = QString::fromLocal8Bit(ptsname(master_));
            if (device_.isEmpty() || passedOver.size() >= 8 || !PortLockPresent(device_))
                break;
            passedOver.push_back(master_);
            device_.clear();
        }
        for (const int fd : passedOver)
            ::close(fd);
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
