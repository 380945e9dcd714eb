#include "ModuleSimulator.h"

// First cut: the interface only; the module's behaviour follows.

int ProtocolGenerationOf(std::uint32_t softwareVersion)
{
    return softwareVersion >= 0x04000000u ? 4 : 3;
}

ModuleSimulator::ModuleSimulator(const ModuleProfile& profile)
    : profile_(profile)
{
}

void ModuleSimulator::Receive(const std::uint8_t* bytes, std::size_t count, SimTime)
{
    pending_.insert(pending_.end(), bytes, bytes + count);
}

SimBytes ModuleSimulator::TakeOutput(SimTime)
{
    return {};
}

std::optional<SimTime> ModuleSimulator::NextOutputTime() const
{
    return std::nullopt;
}

bool ModuleSimulator::TakeLineCloseRequest()
{
    return std::exchange(lineCloseRequested_, false);
}

int ModuleSimulator::Generation() const
{
    return ProtocolGenerationOf(profile_.softwareVersion);
}

std::array<std::uint8_t, 12> ModuleSimulator::ProductInfo() const
{
    return {};
}

void ModuleSimulator::SetProductInfo(const std::array<std::uint8_t, 12>&) {}
void ModuleSimulator::SetProductInfo(int, std::uint32_t) {}

std::uint32_t ModuleSimulator::SoftwareVersion() const
{
    return profile_.softwareVersion;
}

SimBytes ModuleSimulator::Setting(std::uint8_t) const
{
    return {};
}

void ModuleSimulator::SetSetting(std::uint8_t, SimBytes) {}

bool ModuleSimulator::Supports(std::uint8_t) const
{
    return true;
}

void ModuleSimulator::SendRaw(SimBytes, SimTime) {}

void ModuleSimulator::ResetLine()
{
    pending_.clear();
    queue_.clear();
}
