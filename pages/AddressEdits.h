#pragma once
// What the pages with Bluetooth addresses share: six two-digit hexadecimal edits for one address, the
// address as text and back, and the device-mode radio buttons that the window sets and clears.

#include "AddressText.h"
#include "Communicator.h"
#include "DeviceAddress.h"
#include "KeyFilter.h"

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
// The six edits of one address, as the user types, pastes and copies an address:
// - each edit is prepared (PrepareAddressEdit) and takes hexadecimal digits;
// - a digit typed into a full edit goes on in the next one, and ':', '-' or a blank moves on to the next
//   one; an address typed whole into any edit ("00:1A:7D:DA:71:13", "00-1A-7D-DA-71-13", "001A7DDA7113",
//   "00 1A 7D DA 71 13", any case) fills all six;
// - such an address pasted into any edit fills all six; any other paste that the edit could not hold as
//   its byte is refused with the beep and changes nothing;
// - Ctrl+C in an edit with nothing or all of its text selected copies the whole address, "00 1A 7D DA 71
//   13" (the settings file's form).
// Other typed keys get `refusal`. Each filled edit raises its change event, as typing into it does.
void InstallAddressEditing(const AddressEditSet& edits, KeyVerdict refusal);
// The whole address in one of the forms above, blanks around it ignored; nothing for any other text.
std::optional<BtAddress> ParsePastedAddress(const QString& text);
// The address the edits show, "%02X %02X %02X %02X %02X %02X" (an empty edit counts as 00).
QString AddressTextOfEdits(const AddressEditSet& edits);
// Which byte of the address `sender` edits, or -1 when it is none of `edits`.
int AddressEditIndex(const AddressEditSet& edits, const QObject* sender);
// The edit's text read as a hexadecimal byte, 0 when it is empty.
std::uint8_t AddressByteOf(const QLineEdit& edit);
// Shows typed lower-case digits in upper case.
void ShowUpperCase(QLineEdit& edit);
bool AnyAddressEditEmpty(const AddressEditSet& edits);
// Each byte with "%02X" in its edit.
void ShowAddress(const AddressEditSet& edits, const BtAddress& address);

// Selects or clears a radio button that is alone in its group (a lone exclusive button cannot be cleared).
void SetRadioChecked(QRadioButton& button, bool checked);
