#pragma once
// A remote device's Bluetooth address as the pages hold it: all zero stands for no device (no paired
// device, no accept address, the endpoint accepting any device).

#include "AddressText.h"
#include "Communicator.h"

#include <QString>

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
