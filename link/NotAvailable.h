#pragma once
// What is shown, written and listed where a module reports no value (no article number, no gain range, no
// signal strength, no device name).

#include <QString>

inline constexpr char kNotAvailableText[] = "N/A";

inline QString NotAvailableText()
{
    return QString::fromLatin1(kNotAvailableText);
}
