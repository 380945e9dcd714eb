/*
 * Turns a six-byte address into text and back. The lenient parser splits at spaces and checks each
 * part; the exact one runs it, formats the result again and compares that with the input.
 */
#include "AddressText.h"

#include <QLatin1Char>
#include <QStringList>

QString AddressText(const BtAddress& address)
{
    return QString::asprintf("%02X %02X %02X %02X %02X %02X", address[0], address[1], address[2], address[3],
                             address[4], address[5]);
}

QString AddressByteText(std::uint8_t byte)
{
    return QString::asprintf("%02X", byte);
}

std::optional<BtAddress> ParseAddressText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return std::nullopt;
    BtAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        const QString& part = parts[static_cast<qsizetype>(i)];
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        // The length limit keeps the value within a byte and stops prefixed parts such as "0x1A";
        // signs are refused separately.
        if (!ok || part.size() > 2 || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return std::nullopt;
        address[i] = static_cast<std::uint8_t>(value);
    }
    return address;
}

// A text in the exact form is what its address's text gives back, but for the case of its letters.
std::optional<BtAddress> ParseExactAddressText(const QString& text)
{
    const std::optional<BtAddress> address = ParseAddressText(text);
    // "0 1A 7D DA 71 13" parses but formats as "00 1A 7D DA 71 13", so it is refused here.
    if (!address || AddressText(*address).compare(text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return address;
}
