#include "SimOnPty.h"

#include <chrono>
#include <stdexcept>
#include <thread>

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
    server_ = std::make_unique<PtyServer>(*simulator_, options);
    std::string openError;
    if (!server_->Open(&openError)) {
        throw std::runtime_error("SimOnPty: " + openError);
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
