#pragma once
// A Bluetooth address as text, the one form every page, search list, settings file and command-line line
// shows: six two-digit upper-case hexadecimal bytes separated by single spaces, "00 1A 7D DA 71 13", in the
// order the module gives them.

#include "Communicator.h"

#include <QString>

#include <optional>

// "%02X %02X %02X %02X %02X %02X" of an address.
QString AddressText(const BtAddress& address);
// One byte of an address as it stands in that text, "%02X" (an address edit shows it so).
QString AddressByteText(std::uint8_t byte);
// Six hexadecimal numbers of one or two digits separated by spaces ("00 07 80 1A 2B 3C"), or nothing.
std::optional<BtAddress> ParseAddressText(const QString& text);
// The address only when the text is exactly its form above (any case): two digits a byte, single spaces,
// nothing around it.
std::optional<BtAddress> ParseExactAddressText(const QString& text);
