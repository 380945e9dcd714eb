#pragma once
// What the pages with Bluetooth addresses share: six two-digit hexadecimal edits for one address, the
// address as text and back, and the device-mode radio buttons that the window sets and clears.

#include "Communicator.h"

#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QObject;
class QRadioButton;

using AddressEditSet = std::array<QLineEdit*, 6>;

inline AddressEditSet AddressEdits(QLineEdit& a, QLineEdit& b, QLineEdit& c, QLineEdit& d, QLineEdit& e,
                                   QLineEdit& f)
{
    return {&a, &b, &c, &d, &e, &f};
}

// An address edit: two characters wide; pasted text that is not hexadecimal is refused like typed keys.
void PrepareAddressEdit(QLineEdit& edit);
// Which byte of the address `sender` edits, or -1 when it is none of `edits`.
int AddressEditIndex(const AddressEditSet& edits, const QObject* sender);
// The edit's text read as a hexadecimal byte, 0 when it is empty.
std::uint8_t AddressByteOf(const QLineEdit& edit);
// Shows typed lower-case digits in upper case.
void ShowUpperCase(QLineEdit& edit);
bool AnyAddressEditEmpty(const AddressEditSet& edits);
// Each byte with "%02X" in its edit.
void ShowAddress(const AddressEditSet& edits, const BtAddress& address);

// All zero: no device.
bool IsNoAddress(const BtAddress& address);
// "%02X %02X %02X %02X %02X %02X", or "Device not paired" for no device.
QString PairedDeviceText(const BtAddress& address);
// Six hexadecimal numbers of one or two digits separated by spaces ("00 07 80 1A 2B 3C"), or nothing.
std::optional<BtAddress> ParseAddressText(const QString& text);

// Selects or clears a radio button that is alone in its group (a lone exclusive button cannot be cleared).
void SetRadioChecked(QRadioButton& button, bool checked);
