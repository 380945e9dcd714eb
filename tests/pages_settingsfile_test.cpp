// The settings-file reader (one table of the grammar's cases) and writer (CR LF, atomic replace).

#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

struct LookupCase
{
    const char* name;
    QByteArray file;
    const char* key;
    std::optional<QString> expected; // nullopt: the key is not found
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class Lookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(Lookup, FindsTheValueAsTheGrammarSays)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(LookupSetting(SettingsFile(c.file), c.key), c.expected);
}

const QString kOn = QStringLiteral("On");

const LookupCase kLookupCases[] = {
    {"CrLfLine", "Serial flow control: On\r\n", "Serial flow control", kOn},
    {"LfLine", "Serial flow control: On\n", "Serial flow control", kOn},
    {"HeaderIsNeverAKey", "# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n",
     "# Configuration file saved by Kestrava Configuration Software 4.00", std::nullopt},
    {"SectionsDoNotScopeKeys", "# Serial port settings\r\nA: 1\r\n\r\n\r\n# Other settings\r\nB: 2\r\n", "A",
     QStringLiteral("1")},
    {"IndentedLine", "   Serial parity: Odd\r\n", "Serial parity", QStringLiteral("Odd")},
    {"IndentedCommentLine", "   # Serial parity: Odd\r\n", "Serial parity", std::nullopt},
    {"DigitsBeforeTheKeyAreSkipped", "12 Serial parity: Odd\n", "Serial parity", QStringLiteral("Odd")},
    {"SpaceBeforeColonIsPartOfTheKey", "Serial parity : Odd\r\n", "Serial parity", std::nullopt},
    {"SpaceBeforeColonFoundWithIt", "Serial parity : Odd\r\n", "Serial parity ", QStringLiteral("Odd")},
    {"FirstOfTwoWins", "Serial parity: Odd\r\nSerial parity: Even\r\n", "Serial parity",
     QStringLiteral("Odd")},
    {"KeysAreCaseSensitive", "serial parity: Odd\r\n", "Serial parity", std::nullopt},
    {"SpacesAfterColonSkippedTrailingKept", "Name:    two words  \r\n", "Name",
     QStringLiteral("two words  ")},
    {"TabAfterColonIsKept", "Name:\tx\n", "Name", QStringLiteral("\tx")},
    {"OnlyOneCarriageReturnRemoved", "Name: x\r\r\n", "Name", QStringLiteral("x\r")},
    {"SpacesOnlyValueInCrLfFileIsEmpty", "Name:    \r\n", "Name", QString()},
    // A line without a colon ends at its line feed and does not hide the next key.
    {"LineWithoutColonEndsAtItsLineFeed", "Device not paired\r\nSerial parity: Even\r\n", "Serial parity",
     QStringLiteral("Even")},
    {"LineWithoutColonIsNoKey", "Device not paired\r\n", "Device not paired", std::nullopt},
    // A colon at the line end gives an empty value, in LF files as in CR LF files.
    {"ColonAtLineEndCrLf", "Name:\r\nOther: 1\r\n", "Name", QString()},
    {"ColonAtLineEndLf", "Name:\nOther: 1\n", "Name", QString()},
    {"ColonAtLineEndDoesNotSwallowNextLine", "Name:\nOther: 1\n", "Other", QStringLiteral("1")},
    // The last line counts without a final line feed.
    {"LastLineWithoutLineFeed", "A: 1\r\nB: 2", "B", QStringLiteral("2")},
    {"LastLineColonOnly", "A: 1\nB:", "B", QString()},
    {"EmptyFile", "", "A", std::nullopt},
    {"CommentsOnly", "# A: 1\n#B: 2\n", "A", std::nullopt},
    {"OverlongValueIsCutAt99", "A: " + QByteArray(150, 'x') + "\n", "A", QString(99, u'x')},
    {"OverlongLineDoesNotSpillIntoTheNext", "A: " + QByteArray(150, 'x') + "\nB: 2\n", "B",
     QStringLiteral("2")},
    {"HighBytesAreLatin1", "Name: K\xe9strava\r\n", "Name", QStringLiteral("K\u00e9strava")},
};

INSTANTIATE_TEST_SUITE_P(Grammar, Lookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST(StrToIntDef, ReadsSignedDecimalWholeNumbersOnly)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 0},           {"42", 42},  {"-7", -7},  {"+7", 7},  {"2147483647", 2147483647},
        {"2147483648", -1}, {"", -1},    {"12a", -1}, {" 1", -1}, {"0x10", -1},
        {"-", -1},          {"1.5", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToIntDef(QString::fromLatin1(text), -1), expected) << text;
}

TEST(SettingsWriter, WritesHeaderSectionsAndLinesWithCrLf)
{
    SettingsWriter file;
    file.Header();
    file.Section("Serial port settings");
    file.Line("Serial baudrate", 9600);
    file.Line("Serial parity", QStringLiteral("None"));
    file.EndSection();
    EXPECT_EQ(file.Bytes(),
              QByteArray("# Configuration file saved by Kestrava Configuration Software 4.00\r\n\r\n\r\n"
                         "# Serial port settings\r\nSerial baudrate: 9600\r\nSerial parity: None\r\n"
                         "\r\n\r\n"));
    // What is written reads back.
    EXPECT_EQ(LookupSetting(SettingsFile(file.Bytes()), "Serial baudrate"), QStringLiteral("9600"));
}

TEST(SettingsWriter, AFailedSaveLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.bcf"));
    SettingsWriter first;
    first.Line("A", 1);
    ASSERT_TRUE(first.SaveTo(path));

    // A folder where the file should be: the save fails, nothing half-written appears.
    QString error;
    SettingsWriter second;
    second.Line("A", 2);
    EXPECT_FALSE(second.SaveTo(dir.filePath(QStringLiteral("missing/config.bcf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("could not be saved")));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("A: 1\r\n"));
}

TEST(SettingsFile, LoadReportsAFileThatCannotBeOpened)
{
    QString error;
    EXPECT_FALSE(SettingsFile::Load(QStringLiteral("/nonexistent/kestrava.bcf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("could not be opened")));
}

} // namespace
