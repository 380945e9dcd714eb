// Arbitrary bytes as a units file: no crash, no overrun, no hang. A table that is read holds rows as long
// as its header, each under an address in the one form, and every row's values come back for it.

#include "UnitValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<UnitsTable> table = ReadUnitsCsv(bytes, &error);
    if (!table) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    for (auto row = table->rows.constBegin(); row != table->rows.constEnd(); ++row) {
        if (row->size() != table->keys.size() || NormalisedAddress(row.key()) != row.key() ||
            !table->ValuesOf(row.key()))
            std::abort();
    }
    return 0;
}
