#pragma once
// A remote device's Bluetooth address as the pages hold it: all zero stands for no device (no paired
// device, no accept address, the endpoint accepting any device).

#include "AddressText.h"
#include "Communicator.h"
#include "SetHandler.h"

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

// The rules of an address to connect to, its faults shown on `field`: no byte left empty, not all zero.
inline void CheckConnectAddress(InputCheck& check, const QString& field, const EmptyAddressBytes& empty,
                                const BtAddress& address)
{
    constexpr int kHelpConnectAddress = 52;
    const QString title = QStringLiteral("Invalid connecting address");
    if (AnyAddressByteEmpty(empty))
        check.Fail(field, title,
                   QStringLiteral("The device is configured to connect without passkey but one "
                                  "or more of the address fields is empty"),
                   kHelpConnectAddress);
    if (IsNoAddress(address))
        check.Fail(field, title,
                   QStringLiteral("The device is configured to connect without passkey but one "
                                  "or more of the address value is invalid"),
                   kHelpConnectAddress);
}

// The rule of the one address an endpoint accepts, its fault shown on `field`: no byte left empty, not
// all zero.
inline void CheckAcceptAddress(InputCheck& check, const QString& field, const EmptyAddressBytes& empty,
                               const BtAddress& address)
{
    constexpr int kHelpAcceptAddress = 44;
    if (AnyAddressByteEmpty(empty) || IsNoAddress(address))
        check.Fail(field, QStringLiteral("Invalid endpoint accept address"),
                   QStringLiteral("The device is configured to accept connections from a specific "
                                  "device but with an invalid accept address"),
                   kHelpAcceptAddress);
}
