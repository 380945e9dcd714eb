// The values a production run gives each unit (name templates, unit numbers, the units file) and the run's
// log, on the core alone.

#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "StationLog.h"
#include "UnitValues.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Checks name templates, unit numbers, the units table and the station log through their public
// calls, mostly from tables of input and expected result. A template is parsed once, then expanded
// for one fixed unit and read back; numbers are claimed by address; CSV bytes become rows looked
// up by normalised address; log records are appended to a file and read from its bytes. The only
// state the tests share is this constant identity, as each test that needs files makes its own
// temporary folder. Helpers record a failure and go on, so a bad template or file shows up in the
// test that used it.
const UnitIdentity kUnit{QStringLiteral("00 1A 7D DA 71 13"), QStringLiteral("/dev/ttyUSB0")};

// A template that does not parse is recorded as a failure and replaced by the empty template, so
// the caller's loop goes on. The argument of value_or is evaluated on every call, also after a
// success, so the empty template itself has to parse or the dereference is undefined.
NameTemplate parsed(const char* text)
{
    QString error;
    const std::optional<NameTemplate> result = NameTemplate::Parse(QString::fromUtf8(text), &error);
    EXPECT_TRUE(result) << text << ": " << error.toStdString();
    return result.value_or(*NameTemplate::Parse(QString(), nullptr));
}

// Decodes the file as UTF-8 for comparison with a literal. If the file does not open, the failure
// is recorded and the text is empty.
QString readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The undecoded counterpart of readAll, for StationLog::Records, which takes bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

// Each name is what the template makes of the number, and the number is what the name gives back.
TEST(NameTemplate, ExpandsAndReadsTheNumberBack)
{
    // Each row is used in both directions. {addr4} is the last four hex digits of the address,
    // 7113 of kUnit. In "{port}: {{{n}}}" the outer pairs are literal braces around {n}, hence
    // {3}. 2147483647 already has ten digits, so the width 10 adds no zeros. Templates without {n}
    // stand with the number 0, which is what reading their name gives.
    const struct
    {
        const char* text;
        int number;
        const char* name;
    } cases[] = {
        {"Scanner {n:03}", 7, "Scanner 007"},
        {"Scanner {n:03}", 1234, "Scanner 1234"}, // a width is a minimum
        {"Scanner {n}", 42, "Scanner 42"},
        {"{n:010}", 2147483647, "2147483647"},
        {"Unit {n}-{addr4}", 5, "Unit 5-7113"},
        {"{addr}", 0, "001A7DDA7113"},
        {"{port}: {{{n}}}", 3, "/dev/ttyUSB0: {3}"},
        {"{n}5", 12, "125"}, // digits after the number
        {"{n:02}/{n:02}", 9, "09/09"},
        {"a}}b{{c", 0, "a}b{c"},
        {"Fixed name", 0, "Fixed name"},
        {"Grüße {n}", 1, "Grüße 1"},
    };
    for (const auto& c : cases) {
        const NameTemplate t = parsed(c.text);
        EXPECT_EQ(t.Expand(c.number, kUnit), QString::fromUtf8(c.name)) << c.text;
        // Compared as an optional, so that a name that did not match (no value) cannot pass for
        // the number 0 of a template without {n}.
        EXPECT_EQ(t.NumberIn(QString::fromUtf8(c.name), kUnit), std::optional<int>(c.number)) << c.text;
    }
}

// Reading back is strict: a name counts only if expanding the template with the number found would
// give exactly that name.
TEST(NameTemplate, KnowsNamesItDidNotMake)
{
    // "{n}{n}" needs the same number twice, and no split of 1213 gives that: 1 and 213, 12 and 13,
    // 121 and 3. 21474836470 is ten times the largest int, so it has to be refused and not wrapped
    // to some other number.
    const struct
    {
        const char* text;
        const char* name;
    } cases[] = {
        {"Scanner {n:03}", "Scanner 07"},   // too few digits for the width
        {"Scanner {n:03}", "Scanner 0007"}, // zeros the width does not ask for
        {"Scanner {n}", "Scanner 007"},     {"Scanner {n}", "Scanner 7a"},
        {"Scanner {n}", "Scanner "},        {"Scanner {n}", "Scanner 21474836470"}, // past any int
        {"Scanner {n}", "scanner 7"},       {"Unit {n}-{addr4}", "Unit 5-7114"},    // another unit's address
        {"{port} {n}", "/dev/ttyUSB1 5"},   {"{n}{n}", "1213"},
        {"Fixed name", "Fixed name 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.text).NumberIn(QString::fromUtf8(c.name), kUnit), std::nullopt)
            << c.text << " / " << c.name;
}

TEST(NameTemplate, TellsWhatItHolds)
{
    // A number or an address tells units apart; the port does not, as units configured one after
    // another can share it. "{{n}}" is the literal text {n}, so it holds no number.
    const struct
    {
        const char* text;
        bool numbered;
        bool tellsApart;
    } cases[] = {
        {"Scanner", false, false}, {"{port}", false, false}, {"{{n}}", false, false},
        {"{addr4}", false, true},  {"{addr}", false, true},  {"x{n:02}", true, true},
    };
    for (const auto& c : cases) {
        const NameTemplate t = parsed(c.text);
        EXPECT_EQ(t.Numbered(), c.numbered) << c.text;
        EXPECT_EQ(t.TellsUnitsApart(), c.tellsApart) << c.text;
        // The text comes back as it was written, with doubled braces still doubled.
        EXPECT_EQ(t.Text(), QString::fromUtf8(c.text));
    }
}

TEST(NameTemplate, RefusesWhatIsNoPlaceholder)
{
    // Placeholders are matched exactly, with case and blanks counting. A width needs its leading
    // zero and lies from 1 to 10: {n:3} lacks the zero, {n:0} and {n:00} give no usable width, and
    // {n:011} asks for 11.
    const struct
    {
        const char* text;
        const char* named; // a part of the error
    } cases[] = {
        {"Scanner {x}", "{x}"},
        {"{N}", "{N}"},
        {"{ n}", "{ n}"},
        {"{n:3}", "n:3"},
        {"{n:0}", "{n:0}"},
        {"{n:011}", "11"},
        {"{n:0a}", "n:0a"},
        {"{n:00}", "from 1 to 10"},
        {"Scanner {", "is not closed"},
        {"Scanner }", "closes no placeholder"},
        {"a{n", "is not closed"},
        {"{addr5}", "{addr5}"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(NameTemplate::Parse(QString::fromUtf8(c.text), &error)) << c.text;
        // The message has to quote the whole template as well as the part at fault.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.text))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
    }
}

TEST(UnitNumbers, KeepsNumbersAndGivesNewOnesAboveAllSeen)
{
    // Plain letters do for addresses here, since these cases need only keys that differ.
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C"),
                  d = QStringLiteral("D");
    {
        // 5 is free, so A keeps it and the highest becomes 5; B has none and gets 6; C asks for 5,
        // which is taken, and gets 7. A claim is remembered by address, so repeating it gives the
        // same number and uses up no new one.
        UnitNumbers numbers(1);
        EXPECT_EQ(numbers.Claim(a, 5), 5);            // keeps the number its name carries
        EXPECT_EQ(numbers.Claim(b, std::nullopt), 6); // above the highest seen in the run
        EXPECT_EQ(numbers.Claim(c, 5), 7);            // 5 is A's
        EXPECT_EQ(numbers.Claim(a, 5), 5);            // asking again
        EXPECT_EQ(numbers.Claim(b, std::nullopt), 6);
        EXPECT_EQ(numbers.Claim(c, std::nullopt), 7);
        EXPECT_EQ(numbers.Claim(d, 3), 3); // below the highest, but free
    }
    {
        // The log of earlier runs: its numbers are above nobody's new one, and a unit keeps its own.
        UnitNumbers numbers(1);
        // With an address, a number seen is reserved for that unit; without one, it only counts
        // towards the highest. After 9 for A and an unowned 4, C gets 10, B is refused 9 and gets
        // 11, and D may still take 4.
        numbers.NoteSeen(9, a);
        numbers.NoteSeen(4);
        EXPECT_EQ(numbers.Claim(c, std::nullopt), 10);
        EXPECT_EQ(numbers.Claim(a, 9), 9);
        EXPECT_EQ(numbers.Claim(b, 9), 11); // the log gave 9 to A
        EXPECT_EQ(numbers.Claim(d, 4), 4);  // the log does not say whose 4 is
    }
    {
        // New numbers start at the constructor's value when that is above everything seen: 3 was
        // seen, yet A gets 100 and not 4. B's lower 3 stays its own and does not disturb the
        // sequence, so C gets 101.
        UnitNumbers numbers(100);
        numbers.NoteSeen(3, b);
        EXPECT_EQ(numbers.Claim(a, std::nullopt), 100);
        EXPECT_EQ(numbers.Claim(b, 3), 3);
        EXPECT_EQ(numbers.Claim(c, std::nullopt), 101);
    }
    {
        // Nothing can be above the largest number: new ones still never repeat one.
        UnitNumbers numbers(1);
        // One more than INT_MAX would overflow, so new numbers have to come from elsewhere.
        numbers.NoteSeen(INT_MAX, a);
        const int first = numbers.Claim(b, std::nullopt);
        const int second = numbers.Claim(c, std::nullopt);
        EXPECT_NE(first, INT_MAX);
        EXPECT_NE(second, INT_MAX);
        EXPECT_NE(first, second);
        // INT_MAX belongs to A, so D gets a new number as well, the third given out here, two
        // above the first.
        EXPECT_EQ(numbers.Claim(d, INT_MAX), first + 2);
    }
}

// Claim is called from several threads on one object with no lock in the test, so the object
// itself has to keep look-up and reservation together.
TEST(UnitNumbers, WorkersNeverShareANumber)
{
    UnitNumbers numbers(1);
    constexpr int kWorkers = 8;
    constexpr int kUnits = 200;
    // Sized before the threads start and not resized while they run: each worker appends only to
    // its own inner list, so these need no lock.
    std::vector<std::vector<int>> claimed(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&numbers, &claimed, w] {
            for (int u = 0; u < kUnits; ++u) {
                // Unique to worker and unit, such as "3-17", so no two workers claim for the same
                // unit.
                const QString address = QStringLiteral("%1-%2").arg(w).arg(u);
                // Half of them carry a number, some of which another worker carries too.
                const std::optional<int> existing = u % 2 ? std::optional<int>(u) : std::nullopt;
                // For u = 17 all eight workers ask for 17 under different addresses; at most one
                // can get it and the others must be given new numbers.
                const int number = numbers.Claim(address, existing);
                // The repeat has to give the first answer even where the number carried was
                // refused.
                EXPECT_EQ(numbers.Claim(address, existing), number);
                claimed[w].push_back(number);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Filled only after every worker has been joined. A number given twice collapses into one
    // entry, so the set would end up smaller than the 1600 claims.
    QSet<int> all;
    for (const auto& list : claimed)
        for (const int number : list)
            all.insert(number);
    EXPECT_EQ(all.size(), kWorkers * kUnits);
}

TEST(UnitsFile, NormalisesAddresses)
{
    // The normal form: upper-case hex pairs with single spaces between them. Rows and look-ups
    // meet in this form, whatever separators the file uses.
    const char* expected = "00 1A 7D DA 71 13";
    for (const char* text : {"00 1A 7D DA 71 13", "00:1a:7d:da:71:13", "00-1A-7D-DA-71-13", "001a7dDA7113",
                             " 00 1A 7D DA 71 13 "})
        EXPECT_EQ(NormalisedAddress(QString::fromUtf8(text)),
                  std::optional<QString>(QString::fromUtf8(expected)))
            << text;
    // One separator has to be used throughout, or none. "0x1A7DDA7113" has the right length, but x
    // is no hex digit. The last entry holds a full-width 1, which Unicode counts as a digit, so a
    // check by character class instead of ASCII range would let it in.
    for (const char* text :
         {"", "00 1A 7D DA 71", "00:1A-7D:DA:71:13", "00 1A 7D DA 71 1G", "001A7DDA71134", "001A7DDA711",
          "00 1A 7D DA 7113", "0x1A7DDA7113", "00.1A.7D.DA.71.13", "001A7DDA71１3"})
        EXPECT_EQ(NormalisedAddress(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(UnitsFile, ReadsRowsByAddress)
{
    const QString a = QStringLiteral("00 1A 7D DA 71 13");
    const QString b = QStringLiteral("00 1A 7D DA 71 14");
    using Values = QList<std::pair<QString, QString>>;
    // Keeps the pairs in the order given, as the comparison with ValuesOf depends on the order of
    // the columns.
    auto v = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        Values values;
        for (const auto& [key, value] : list)
            values.append({QString::fromUtf8(key), QString::fromUtf8(value)});
        return values;
    };
    // An empty field gives no pair at all, quoted or not: ",,z" leaves only K2. A line break
    // inside quotes is kept byte for byte, CR LF included, while outside quotes it ends the row.
    const struct
    {
        const char* what;
        QByteArray bytes;
        Values ofA;
        Values ofB;
    } cases[] = {
        {"separators and case, a last line feed",
         "Bluetooth Address,Bluetooth Device Name\n001a7dda7113,One\n00:1A:7D:DA:71:14,Two\n",
         v({{"Bluetooth Device Name", "One"}}), v({{"Bluetooth Device Name", "Two"}})},
        {"CR LF, a byte order mark, no last line end",
         "\xEF\xBB\xBF"
         "Bluetooth Address,K1,K2\r\n00-1A-7D-DA-71-13,x,y\r\n00 1A 7D DA 71 14,,z",
         v({{"K1", "x"}, {"K2", "y"}}), v({{"K2", "z"}})},
        {"quoted commas, quotes and line breaks",
         "Bluetooth Address,K1,K2\n\"00 1A 7D DA 71 13\",\"a, b\",\"say \"\"hi\"\"\"\n"
         "001A7DDA7114,\"two\r\nlines\",\"one\nmore\"\n",
         v({{"K1", "a, b"}, {"K2", "say \"hi\""}}), v({{"K1", "two\r\nlines"}, {"K2", "one\nmore"}})},
        {"empty lines, UTF-8 text",
         "Bluetooth Address,K1\n\n001A7DDA7113,Grüße ✓\r\n\r\n001A7DDA7114,\"\"\n\n\n",
         v({{"K1", "Grüße ✓"}}), v({})},
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<UnitsTable> table = ReadUnitsCsv(c.bytes, &error);
        // Has to stop the test on failure, since the table is dereferenced below.
        ASSERT_TRUE(table) << c.what << ": " << error.toStdString();
        // Empty lines in the input must not count as rows.
        EXPECT_EQ(table->rows.size(), 2) << c.what;
        EXPECT_EQ(table->ValuesOf(a), std::optional<Values>(c.ofA)) << c.what;
        EXPECT_EQ(table->ValuesOf(b), std::optional<Values>(c.ofB)) << c.what;
        // An address not in the table gives no value, unlike a listed unit whose fields are all
        // empty, which gives an empty list.
        EXPECT_EQ(table->ValuesOf(QStringLiteral("00 1A 7D DA 71 15")), std::nullopt) << c.what;
    }
    QString error;
    // A header alone is a valid table without units; its keys leave out the address column.
    const std::optional<UnitsTable> headerOnly = ReadUnitsCsv("Bluetooth Address,K1,K2\r\n", &error);
    ASSERT_TRUE(headerOnly) << error.toStdString();
    EXPECT_EQ(headerOnly->keys, QStringList({QStringLiteral("K1"), QStringLiteral("K2")}));
    EXPECT_TRUE(headerOnly->rows.isEmpty());
}

TEST(UnitsFile, RefusesWhatIsNotATableOfUnits)
{
    const char* header = "Bluetooth Address,K1,K2\n";
    const struct
    {
        // Bytes and not text, because some cases are not valid UTF-8: C3 opens a two-byte sequence
        // that 28 cannot continue.
        QByteArray bytes;
        const char* named; // a part of the error
    } cases[] = {
        {"", "is empty"},
        {"\xEF\xBB\xBF", "is empty"},
        {"Address,K1\n001A7DDA7113,x\n", "Line 1, column 1"},
        {"bluetooth address,K1\n", "Line 1, column 1"},
        {"Bluetooth Address,K1,\n", "Line 1, column 3"},
        {"Bluetooth Address,K1,K1\n",
         "Line 1, column 3: the header names \"K1\" a second time (first in column 2)"},
        {"Bluetooth Address,%1,%1\n", "the header names \"%1\" a second time (first in column 2)"},
        {QByteArray(header) + "001A7DDA7113,x\n", "Line 2 has 2 fields; the header has 3."},
        {QByteArray(header) + "001A7DDA7113,x,y,z\n", "Line 2 has more fields"},
        {QByteArray(header) + "001A7DDA7113,x,y\n00:1a:7d:da:71:13,x,y\n",
         "Line 3: the address 00 1A 7D DA 71 13 comes a second time (first on line 2)"},
        {QByteArray(header) + "001A7DDA711,x,y\n",
         "Line 2, column 1: \"001A7DDA711\" is not a Bluetooth address"},
        {QByteArray(header) + "001A7DDA7113,\"x,y\n", "Line 2, column 2: the quote"},
        {QByteArray(header) + "001A7DDA7113,\"x\"y,z\n", "Line 2, column 2: text follows"},
        {QByteArray(header) + "001A7DDA7113,x,y\"z\"\n", "Line 2, column 3: a quote inside"},
        {QByteArray(header) + "001A7DDA7113,x\ry,z\n", "Line 2, column 2: a carriage return"},
        // Lines count the line breaks inside quoted fields.
        {QByteArray(header) + "001A7DDA7113,\"a\nb\nc\",y\n001A7DDA7114,x\n", "Line 5 has 2 fields"},
        {QByteArray(header) + "001A7DDA7113,x,y\n001A7DDA7114,\xC3\x28,y\n",
         "Line 3 holds bytes that are not UTF-8"},
        {QByteArray(header) + "001A7DDA7113,\xC0\xAF,y\n", "Line 2 holds bytes"},         // overlong
        {QByteArray(header) + "001A7DDA7113,\xED\xA0\x80,y\n", "Line 2 holds bytes"},     // a surrogate
        {QByteArray(header) + "001A7DDA7113,\xF4\x90\x80\x80,y\n", "Line 2 holds bytes"}, // past U+10FFFF
        {QByteArray(header) + "001A7DDA7113,x,\xE2\x82", "Line 2 holds bytes"},           // cut at the end
        {"Bluetooth Address,\xFF\n", "Line 1 holds bytes"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ReadUnitsCsv(c.bytes, &error)) << c.bytes.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named)))
            << c.bytes.toStdString() << "\n -> " << error.toStdString();
    }
    QString error;
    // The address and 4096 keys make 4097 columns, one too many. The keys are also all alike, so
    // the limit has to be reported ahead of the repeated name.
    EXPECT_FALSE(ReadUnitsCsv("Bluetooth Address" + QByteArray(",k").repeated(4096) + "\n", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Line 1: the header has more than 4096 columns")))
        << error.toStdString();
    // One byte over the limit.
    QByteArray huge(UnitsTable::MaxFileSize + 1, ' ');
    // The header line is exactly 18 bytes, so the size stays the same, and the start is valid:
    // only the size is left as a reason to refuse.
    huge.replace(0, 18, "Bluetooth Address\n");
    EXPECT_FALSE(ReadUnitsCsv(huge, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("16 MiB"))) << error.toStdString();
}

TEST(UnitsFile, LoadsAFileAndNamesItWhenItCannot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.csv"));
    QString error;
    // The file does not exist yet, so this is the failure to open.
    EXPECT_FALSE(LoadUnitsCsv(path, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Bluetooth Address,K1\n001A7DDA7113,x\n001A7DDA7113,y\n");
    // Closed first, so that the buffered bytes are in the file before it is loaded.
    file.close();
    EXPECT_FALSE(LoadUnitsCsv(path, &error));
    // An error in the contents has to name the file too, besides the line of the repeated address.
    EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("Line 3:"))) << error.toStdString();
}

TEST(StationLog, AppendsWholeLinesToWhatIsThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("station.jsonl"));
    {
        // In a scope of its own, so that the file is flushed and closed before the log opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"outcome\":\"configured\",\"n\":1}\n");
    }
    StationLog log;
    QString error;
    ASSERT_TRUE(log.Open(path, &error)) << error.toStdString();
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(log.Path(), path);
    // The error text holds a line feed and quotes; JSON escapes them, which keeps the record on
    // one line. QJsonObject orders its keys, so "error" is written before "outcome" in the text
    // expected below.
    ASSERT_TRUE(log.Append(QJsonObject{{QStringLiteral("outcome"), QStringLiteral("failed")},
                                       {QStringLiteral("error"), QStringLiteral("line one\nline \"two\"")}},
                           &error))
        << error.toStdString();
    EXPECT_EQ(readAll(path),
              QStringLiteral("{\"outcome\":\"configured\",\"n\":1}\n"
                             "{\"error\":\"line one\\nline \\\"two\\\"\",\"outcome\":\"failed\"}\n"));

    // A second log on the same file, as a second run: appended to, never truncated.
    StationLog again;
    // The first log is still open on the same file, so both have to write at the end and not at a
    // position of their own.
    ASSERT_TRUE(again.Open(path, &error)) << error.toStdString();
    ASSERT_TRUE(again.Append(QJsonObject{{QStringLiteral("n"), 3}}, &error));
    const QList<QJsonObject> records = StationLog::Records(bytesOf(path));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].value(QStringLiteral("n")).toInt(), 1);
    EXPECT_EQ(records[1].value(QStringLiteral("error")).toString(), QStringLiteral("line one\nline \"two\""));
    EXPECT_EQ(records[2].value(QStringLiteral("n")).toInt(), 3);

    struct stat st
    {
    };
    // Shows that the file is not there yet, so the mode read after Open is the one Open gave it.
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("new.jsonl"))).constData(), &st), -1);
    StationLog fresh;
    ASSERT_TRUE(fresh.Open(dir.filePath(QStringLiteral("new.jsonl")), &error));
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("new.jsonl"))).constData(), &st), 0);
    // 0133 covers the execute bits of all three classes and the write bits of group and others.
    // The umask may take away more, so the test asks for no exact mode.
    EXPECT_EQ(st.st_mode & 0133, 0u) << std::oct << st.st_mode; // at most 0644

    // Opening again with a path that fails must not leave the log on its former file: it is closed
    // afterwards, and Append fails.
    EXPECT_FALSE(fresh.Open(dir.filePath(QStringLiteral("no/such/folder.jsonl")), &error));
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_TRUE(error.contains(QStringLiteral("no/such/folder.jsonl"))) << error.toStdString();
    EXPECT_FALSE(fresh.Append(QJsonObject{}, &error));
}

// All workers share one log object, so each record has to reach the file whole before another
// begins.
TEST(StationLog, RecordsFromManyWorkersNeverMix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("station.jsonl"));
    StationLog log;
    QString error;
    ASSERT_TRUE(log.Open(path, &error)) << error.toStdString();
    constexpr int kWorkers = 8;
    constexpr int kRecords = 40;
    const QString payload(5000, QLatin1Char('x')); // records larger than a pipe's atomic write
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&log, &payload, w] {
            for (int r = 0; r < kRecords; ++r) {
                QString failure;
                EXPECT_TRUE(log.Append(QJsonObject{{QStringLiteral("worker"), w},
                                                   {QStringLiteral("record"), r},
                                                   {QStringLiteral("payload"), payload}},
                                       &failure))
                    << failure.toStdString();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const QByteArray contents = bytesOf(path);
    EXPECT_TRUE(contents.endsWith('\n'));
    const QList<QByteArray> lines = contents.split('\n');
    // 8 workers with 40 records each make 320 lines, so splitting gives 321 pieces.
    EXPECT_EQ(lines.size(), kWorkers * kRecords + 1); // the last is the empty text after the last line feed
    QSet<int> seen;
    for (const QJsonObject& record : StationLog::Records(contents)) {
        EXPECT_EQ(record.value(QStringLiteral("payload")).toString(), payload);
        // Records stay below 40, so multiplying the worker by 1000 keeps the pairs distinct:
        // worker 3, record 7 is 3007. With 320 lines and 320 distinct keys, none is lost or
        // doubled.
        seen.insert(record.value(QStringLiteral("worker")).toInt() * 1000 +
                    record.value(QStringLiteral("record")).toInt());
    }
    EXPECT_EQ(seen.size(), kWorkers * kRecords);
}

// What a crash or a full disk leaves: the start of one line. Reading skips it, and the records appended
// after it stay whole.
TEST(StationLog, ACutLineSwallowsNoRecord)
{
    const QByteArray whole = "{\"n\":1}\n{\"n\":2}\n";
    // Only {"n":3} counts as a record, being a complete object that merely lacks its line feed.
    // [1,2] is valid JSON but no object, so it is skipped like the broken texts.
    for (const QByteArray& cut : {QByteArray("{\"outcome\":\"conf"), QByteArray("{\"n\":3}"),
                                  QByteArray("[1,2]"), QByteArray("not json"), QByteArray("\n\n")}) {
        const QList<QJsonObject> records = StationLog::Records(whole + cut);
        ASSERT_EQ(records.size(), cut == "{\"n\":3}" ? 3 : 2) << cut.toStdString();
        EXPECT_EQ(records[1].value(QStringLiteral("n")).toInt(), 2);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("station.jsonl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file now ends in the middle of a line, without a line feed.
        file.write(whole + "{\"outcome\":\"conf");
    }
    QString error;
    {
        StationLog log;
        ASSERT_TRUE(log.Open(path, &error));
        // The record has to begin on a new line; joined to the cut one, both would be unreadable.
        ASSERT_TRUE(log.Append(QJsonObject{{QStringLiteral("n"), 3}}, &error));
    }
    // The two whole records and the appended one; the cut line between them is skipped.
    EXPECT_EQ(StationLog::Records(bytesOf(path)).size(), 3);

    // A disk that takes only part of a record: the append fails and says so; the next one is whole again.
    const qint64 size = QFile(path).size();
    StationLog log;
    ASSERT_TRUE(log.Open(path, &error));
    const QJsonObject big{{QStringLiteral("payload"), QString(1000, QLatin1Char('y'))}};
    {
        // Leaves room for 100 more bytes, while the record has over 1000, so the system takes only
        // its start. The limit holds for the whole process and ends with this scope, before the
        // next append. With the signal ignored, a write at the limit returns an error instead of
        // ending the program.
        const FileSizeLimit limit(static_cast<rlim_t>(size + 100));
        EXPECT_FALSE(log.Append(big, &error));
        EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("whole"))) << error.toStdString();
        EXPECT_FALSE(log.Append(big, &error)); // the file is full: the system's reason
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // The 100 bytes of the failed record stay in the file, and the second attempt added nothing.
    EXPECT_EQ(QFile(path).size(), size + 100);
    // The same open log has to recover by itself, starting a new line after the part left behind.
    ASSERT_TRUE(log.Append(QJsonObject{{QStringLiteral("n"), 4}}, &error)) << error.toStdString();
    const QList<QJsonObject> records = StationLog::Records(bytesOf(path));
    // Records 1 to 4; neither of the two cut lines counts.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[3].value(QStringLiteral("n")).toInt(), 4);
}

TEST(StationLog, TimeIsUtcWithMilliseconds)
{
    const QString time = StationTime();
    // Fixed width, always with three digits of milliseconds and the Z of UTC.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                    .match(time)
                    .hasMatch())
        << time.toStdString();
    const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.timeSpec(), Qt::UTC);
    // Five seconds leave room for a slow machine, yet local time marked as UTC would be off by far
    // more, 3600000 ms for one hour.
    EXPECT_LT(std::abs(parsed.msecsTo(QDateTime::currentDateTimeUtc())), 5000);
}
