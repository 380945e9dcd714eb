#pragma once
// A remote device's Bluetooth address as the pages hold it: all zero stands for no device (no paired
// device, no accept address, the endpoint accepting any device).

#include "AddressText.h"
#include "Communicator.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

// All zero: no device.
inline bool IsNoAddress(const BtAddress& address)
{
    return address == BtAddress{};
}

// "%02X %02X %02X %02X %02X %02X", or "Device not paired" for no device.
inline QString PairedDeviceText(const BtAddress& address)
{
    return IsNoAddress(address) ? QStringLiteral("Device not paired") : AddressText(address);
}

// Which bytes of an address the user edits byte by byte in six fields are left empty (an empty byte counts
// as 00 in the address). Showing the address fills every byte, so none is then empty.
using EmptyAddressBytes = std::array<bool, 6>;

inline bool AnyAddressByteEmpty(const EmptyAddressBytes& empty)
{
    return std::find(empty.begin(), empty.end(), true) != empty.end();
}

// The byte an address fault is shown on: the first empty one, else the first.
inline std::size_t AddressFaultByte(const EmptyAddressBytes& empty)
{
    const auto first = std::find(empty.begin(), empty.end(), true);
    return first == empty.end() ? 0 : static_cast<std::size_t>(first - empty.begin());
}
