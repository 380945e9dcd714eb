// The address text every page, list, file and command-line line shares, and its two readings: the loose one
// of the generation-3 files and the exact one of the generation-4 files.

#include "AddressText.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr BtAddress kAddress{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};

TEST(AddressText, IsSixUpperCaseBytesWithSingleSpaces)
{
    EXPECT_EQ(AddressText(kAddress), QStringLiteral("00 1A 7D DA 71 13"));
    EXPECT_EQ(AddressText(BtAddress{}), QStringLiteral("00 00 00 00 00 00"));
}

TEST(AddressText, ReadingsTakeWhatTheirFilesHold)
{
    struct Case
    {
        const char* text;
        bool loose; // ParseAddressText takes it as kAddress
        bool exact; // ParseExactAddressText takes it as kAddress
    };
    const Case cases[] = {
        {"00 1A 7D DA 71 13", true, true},      {"00 1a 7d da 71 13", true, true},
        {"0 1A 7D DA 71 13", true, false},      {"00  1A 7D DA 71 13", true, false},
        {" 00 1A 7D DA 71 13 ", true, false},   {"00 1A 7D DA 71", false, false},
        {"00 1A 7D DA 71 13 00", false, false}, {"00 1A 7D DA 71 113", false, false},
        {"00 1A 7D DA 71 +3", false, false},    {"00:1A:7D:DA:71:13", false, false},
        {"00 1A 7D DA 71 1G", false, false},    {"", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        const std::optional<BtAddress> loose = ParseAddressText(text);
        const std::optional<BtAddress> exact = ParseExactAddressText(text);
        EXPECT_EQ(loose.has_value(), c.loose);
        EXPECT_EQ(exact.has_value(), c.exact);
        EXPECT_EQ(loose.value_or(kAddress), kAddress);
        EXPECT_EQ(exact.value_or(kAddress), kAddress);
    }
}
} // namespace
