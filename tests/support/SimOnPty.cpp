#include "SimOnPty.h"

#include <QFile>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

bool PortLockPresent(const QString& device)
{
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(u'/', u'_');
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp",
                               "/var/tmp", "/var/lock/lockdev", "/run/lock"})
        if (QFile::exists(QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name))
            return true;
    return false;
}

SimOnPty::SimOnPty(const std::string& profile, bool paced)
{
    QString error;
    const auto found = FindProfile(QString::fromStdString(profile), &error);
    if (!found) {
        throw std::runtime_error("SimOnPty: " + error.toStdString());
    }
    simulator_ = std::make_unique<ModuleSimulator>(*found);
    PtyServer::Options options;
    options.paced = paced;
    // A pseudo-terminal's number is used again as soon as it is free. A test whose module hung up may still
    // hold the serial port's lock on that number for a moment, or another user's program may have left a
    // lock behind that this user cannot remove, and the port would then refuse to open: such a number is
    // passed over (kept open meanwhile, so the next one differs).
    std::vector<std::unique_ptr<PtyServer>> passedOver;
    for (;;) {
        server_ = std::make_unique<PtyServer>(*simulator_, options);
        std::string openError;
        if (!server_->Open(&openError)) {
            throw std::runtime_error("SimOnPty: " + openError);
        }
        if (passedOver.size() >= 8 || !PortLockPresent(device()))
            break;
        passedOver.push_back(std::move(server_));
    }
    server_->Start();
}

SimOnPty::~SimOnPty()
{
    server_->Stop();
}

QString SimOnPty::device() const
{
    return QString::fromStdString(server_->DevicePath());
}

std::vector<std::vector<std::uint8_t>> SimOnPty::requests()
{
    return with([](ModuleSimulator& m) { return m.Requests(); });
}

void SimOnPty::clearRequests()
{
    with([](ModuleSimulator& m) { m.ClearRequests(); });
}

void SimOnPty::hangUp()
{
    server_->HangUp();
}

bool SimOnPty::waitForClientClosed()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (server_->ClientPresent()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
