#include "PtyServer.h"

// First cut: the interface only; serving follows.

PtyServer::PtyServer(ModuleSimulator& simulator, Options options)
    : simulator_(simulator)
    , options_(options)
{
}
PtyServer::~PtyServer() = default;
bool PtyServer::Open(std::string* error)
{
    if (error) {
        *error = "not yet";
    }
    return false;
}
bool PtyServer::LineOpen() const
{
    return false;
}
void PtyServer::Start() {}
bool PtyServer::Run(int)
{
    return true;
}
void PtyServer::Stop() {}
void PtyServer::HangUp() {}
std::chrono::nanoseconds PtyServer::ByteTime() const
{
    return std::chrono::nanoseconds(10'000'000'000LL / options_.bitRate);
}
void PtyServer::wake() {}
