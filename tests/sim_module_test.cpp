// The module simulator on its own: answers, settings, checks, faults, event streams, profiles.
// Everything runs on an explicit clock, so no test waits.

#include "ModuleSimulator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

using namespace std::chrono_literals;

namespace {

// The tests give their moments as offsets from this one. It lies well after the clock's epoch, so
// it cannot be equal to a default-constructed SimTime.
const SimTime t0 = SimTime{} + 1000s;

// "1c 10 01 4b" -> bytes
SimBytes hex(std::string_view text)
{
    // Characters that are no hex digit are skipped wherever they stand, so the tables may group
    // bytes with spaces or colons as they like. A digit left without a partner at the end is
    // dropped: "1c 1" gives the single byte 0x1c.
    SimBytes out;
    int nibbles = 0;
    unsigned value = 0;
    for (const char c : text) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) {
            continue;
        }
        // Two digits make a byte, high one first: for "4b" the value is 4, then 4 * 16 + 11 = 75.
        // Both counters start again after each pair, or the next byte would carry the old one
        // along.
        value = value * 16 + static_cast<unsigned>(digit);
        if (++nibbles == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            nibbles = 0;
            value = 0;
        }
    }
    return out;
}

// Gives lower-case pairs with one space between them and an empty string for no bytes. Tests
// compare show(hex(text)) with show(answer), so the spacing and case of a table's text do not
// matter, and a failure prints readable bytes.
std::string show(const SimBytes& b)
{
    std::string s;
    for (const auto x : b) {
        static const char digits[] = "0123456789abcdef";
        s += (s.empty() ? "" : " ");
        s += digits[x >> 4];
        s += digits[x & 15];
    }
    return s;
}

// A module and one request at a time, answered at t0.
struct Module
{
    // The profile is dereferenced without a check, so the name must be one of the built-in ones.
    explicit Module(std::string_view profile)
        : sim(*BuiltInProfile(profile))
    {
    }
    // Returns whatever is due by the given time, not just the answer to this request: an event
    // that falls due at the same moment comes back behind the answer. Output due later stays
    // queued for TakeOutput, which is how the tests on searches and pairing fetch their events.
    SimBytes ask(const SimBytes& request, SimTime at = t0)
    {
        sim.Receive(request.data(), request.size(), at);
        return sim.TakeOutput(at);
    }
    ModuleSimulator sim;
};

struct Exchange
{
    const char* profile;
    const char* request;
    const char* answer;
};

TEST(ModuleSimulator, AnswersInTheModulesFormats)
{
    // A request is opcode, payload length, payload; an answer is opcode, length, status, data,
    // where the length counts the status byte too. The device name answer has length 0x10 = 16:
    // one status byte and 15 bytes of text with its closing zero. The power table answer has 0x23
    // = 35: status, state count, and three states of 11 bytes. The first row shows that opcode
    // 0x01 is answered without its payload being sent back.
    const Exchange table[] = {
        {"qz345-3.02", "01 04 ff 00 55 aa", "01 01 01"},
        {"qz345-3.02", "01 00", "01 01 01"},
        {"qz345-3.02", "40 00", "40 0d 01  00 09  12 34 05 01 00 02  03 02 00 00"},
        {"qz345-4.01", "40 00", "40 0d 01  00 09  12 34 06 02 00 01  04 01 12 00"},
        {"p5-4.00", "40 00", "40 0d 01  00 05  50 00 01 00 00 04  04 00 00 00"},
        {"qz345-3.02", "41 00", "41 0c 01 51 5a 33 34 35 2d 31 30 31 2d 41"}, // QZ345-101-A
        {"qz345-3.02", "42 00", "42 07 01 00 07 80 1a 2b 3c"},
        {"qz345-3.02", "1c 00", "1c 10 01 4b 65 73 74 72 61 76 61 20 51 5a 33 34 35 00"},
        {"qz345-3.02", "14 00", "14 06 01 05 01 00 08 01"},
        {"qz345-3.02", "62 00", "62 01 fe"},                   // nothing paired
        {"qz310-3.01", "62 00", "62 07 01 00 0b ce 04 71 2d"}, // paired
        {"qz345-4.01", "66 00", "66 07 01 00 1e 3d 58 a0 07"},
        {"p5-4.00", "66 00", "66 01 fe"},
        {"qz345-3.02", "66 00", "66 04 01 01 01 01"}, // generation 3: security flags
        {"qz345-4.01", "62 00", "62 03 01 02 01"},    // generation 4: security and encryption mode
        {"qz345-4.01", "64 00", "64 05 01 32 34 36 38"},
        {"qz345-4.01", "22 00", "22 09 01 01 43 4f 4e 4e 45 43 54"},
        {"qz345-4.01", "de 00",
         "de 23 01 03  00 0000 0000 0000 0000 0032  01 0190 0320 0004 0001 012c  ff 0000 0000 "
         "0000 0000 0000"},
        {"qz345-4.01", "f0 00", "f0 11 01 01 00 00 1f 40 00 00 1f 40 00 0a 00 00 01 00 38"},
        {"qz345-3.02", "f0 00", "f0 04 01 01 00 80"},
        {"qz345-3.02", "d2 00", "d2 03 01 00 04"},
        {"qz345-3.02", "50 00", "50 01 01"},
        {"qz345-3.02", "99 00", "99 01 ff"},    // unknown opcode
        {"qz345-3.02", "1c 01 00", "1c 01 fd"}, // a get with a payload
        {"qz345-4.01", "c8 00", "c8 01 ff"},    // sniff mode: generation 3 only
        {"qz345-3.02", "de 00", "de 01 ff"},    // power table: generation 4 only
        {"qz345-3.02", "22 00", "22 01 ff"},    // notifications: generation 4 only
        {"qz100-2.09", "41 00", "41 01 ff"},    // article number: software 3.0 and later
        {"qz100-2.09", "d8 00", "d8 01 ff"},    // user baud rate likewise
        {"qz310-3.01", "da 00", "da 01 ff"},    // quality of service: 3.02 and later
        {"qz310-3.01", "f0 00", "f0 01 ff"},    // audio: QZ300 family with 3.02 up to 4.0
        {"p5-4.00", "d6 00", "d6 01 ff"},       // serial emulation: QZ300 family only
        {"p5-4.00", "f0 00", "f0 11 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Exchange& e : table) {
        // A new module for each row keeps one exchange from changing the answer to the next.
        Module m(e.profile);
        EXPECT_EQ(show(m.ask(hex(e.request))), show(hex(e.answer))) << e.profile << ": " << e.request;
    }
}

struct SetThenGet
{
    const char* profile;
    const char* set;
    std::uint8_t get;
    const char* data; // what the get answers after the status byte
};

TEST(ModuleSimulator, ASetChangesWhatTheNextGetReturns)
{
    // Many rows sit on the edge of what is accepted: a service name of 18 bytes, or all zeros to
    // turn scan, sniff or park off. The refusal table below holds the neighbours of several of
    // them, such as 19 bytes, or a scan interval without a window.
    const SetThenGet table[] = {
        {"qz345-3.02", "1d 03 41 42 00", 0x1C, "41 42 00"},
        {"qz345-3.02", "1f 12 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 00", 0x1E,
         "31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 00"},
        {"qz345-3.02", "13 01 01", 0x12, "01"},
        {"qz345-3.02", "15 05 0b 01 02 08 02", 0x14, "0b 01 02 08 02"},
        {"qz345-3.02", "17 06 01 02 03 04 05 06", 0x16, "01 02 03 04 05 06"},
        {"qz345-3.02", "19 06 00 00 00 00 00 00", 0x18, "00 00 00 00 00 00"},
        {"qz345-3.02", "d9 03 01 00 e1", 0xD8, "01 00 e1"},
        {"qz345-3.02", "d9 03 00 00 00", 0xD8, "00 00 00"},
        {"qz345-3.02", "c1 01 02", 0xC0, "02"},
        {"qz345-3.02", "c3 02 7d 00", 0xC2, "7d 00"},
        {"qz345-3.02", "c5 04 00 00 00 00", 0xC4, "00 00 00 00"}, // scan off
        {"qz345-3.02", "c7 04 08 00 00 12", 0xC6, "08 00 00 12"},
        {"qz345-3.02", "c9 08 00 00 00 05 00 00 00 00", 0xC8, "00 00 00 05 00 00 00 00"}, // sniff off
        {"qz345-3.02", "c9 08 03 20 01 90 00 04 00 01", 0xC8, "03 20 01 90 00 04 00 01"},
        {"qz345-3.02", "cb 04 00 00 00 00", 0xCA, "00 00 00 00"},
        {"qz345-3.02", "cd 04 00 20 04 04", 0xCC, "00 20 04 04"},
        {"qz345-3.02", "d7 01 00", 0xD6, "00"},
        {"qz345-3.02", "db 05 02 00 0f 42 40", 0xDA, "02 00 0f 42 40"},
        {"qz345-3.02", "67 03 00 01 00", 0x66, "00 01 00"},
        {"qz345-3.02", "69 04 39 38 37 36", 0x68, "39 38 37 36"},
        {"qz345-3.02", "f1 03 01 01 00", 0xF0, "01 01 00"},
        {"qz345-3.02", "f4 02 00 07", 0xF3, "00 07"},
        {"qz345-3.02", "f7 02 00 00", 0xF6, "00 00"},
        {"qz345-4.01", "03 01 00", 0x02, "00"},
        {"qz345-4.01", "23 06 03 52 49 4e 47 00", 0x22, "03 52 49 4e 47 00"},
        {"qz345-4.01", "25 02 00 00", 0x24, "00 00"},
        {"qz345-4.01", "27 02 01 ff", 0x26, "01 ff"},
        {"qz345-4.01", "63 02 03 02", 0x62, "03 02"},
        {"qz345-4.01", "65 02 31 32", 0x64, "31 32"},
        {"qz345-4.01", "df 01 00", 0xDE, "00"}, // no power states
        {"qz345-4.01", "df 0c 01 01 00 0a 00 14 00 02 00 03 00 64", 0xDE,
         "01 01 00 0a 00 14 00 02 00 03 00 64"},
        {"qz345-4.01", "f1 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0xF0,
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const SetThenGet& c : table) {
        Module m(c.profile);
        const SimBytes set = hex(c.set);
        // A successful set is answered with its own opcode, length 1 and status 1, without the new
        // value. The power commands are different and have their own test below.
        EXPECT_EQ(show(m.ask(set)), show({set[0], 1, 1})) << c.profile << ": " << c.set;
        // The stored value is checked first without any framing, then as the get sends it, so a
        // failure shows whether storing or answering went wrong.
        EXPECT_EQ(show(m.sim.Setting(c.get)), show(hex(c.data))) << c.set;
        // The length byte is the data plus one for the status: for "41 42 00" it is 4, and the
        // whole answer reads 1c 04 01 41 42 00.
        SimBytes answer{c.get, static_cast<std::uint8_t>(hex(c.data).size() + 1), 1};
        for (const auto b : hex(c.data)) {
            answer.push_back(b);
        }
        EXPECT_EQ(show(m.ask({c.get, 0})), show(answer)) << c.set;
    }
}

struct Refusal
{
    const char* profile;
    const char* request;
    // Printed when a check fails; the test never compares it.
    const char* why;
};

TEST(ModuleSimulator, RefusesOutOfRangeSetsWithInvalidParameterAndKeepsTheSetting)
{
    // Several rows lie one step past an accepted value: -91 dBm is refused here, while the power
    // test below has -90 accepted and raised to the radio's floor. Others break a rule between
    // fields: a window above its interval, a minimum above its maximum, or a state count that does
    // not fit the length. A power table with one state takes 1 + 11 = 12 bytes, so 13 bytes are no
    // whole number of states, and a count of 2 in 12 bytes does not match.
    const Refusal table[] = {
        {"qz345-3.02", "1d 00", "empty device name"},
        {"qz345-3.02",
         "1d 21 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
         "41 41 41",
         "device name of 33 bytes"},
        {"qz345-3.02", "1f 13 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39",
         "service name of 19 bytes"},
        {"qz345-3.02", "13 01 03", "device mode 3"},
        {"qz345-3.02", "15 05 0c 01 00 08 01", "baud index 12"},
        {"qz345-3.02", "15 05 00 01 00 08 01", "baud index 0"},
        {"qz100-2.09", "15 05 08 00 00 08 01", "230400 on a QZ100"},
        {"qz345-3.02", "15 05 05 02 00 08 01", "flow control 2"},
        {"qz345-3.02", "15 05 05 01 03 08 01", "parity 3"},
        {"qz345-3.02", "15 05 05 01 00 09 01", "9 data bits"},
        {"qz345-3.02", "15 05 05 01 00 08 00", "0 stop bits"},
        {"qz345-3.02", "15 04 05 01 00 08", "short serial settings"},
        {"qz345-3.02", "d9 03 01 18 01", "user baud value 6145"},
        {"qz345-3.02", "d9 03 01 00 00", "user baud on with value 0"},
        {"qz345-3.02", "c5 04 00 14 00 00", "inquiry scan interval 20, window 0"},
        {"qz345-3.02", "c5 04 10 01 00 12", "inquiry scan interval 4097"},
        {"qz345-3.02", "c7 04 00 20 00 40", "page scan window above the interval"},
        {"qz345-3.02", "c9 08 00 10 00 08 00 00 00 00", "sniff on with attempt 0"},
        {"qz345-3.02", "c9 08 00 10 00 20 00 01 00 00", "sniff min above max"},
        {"qz345-3.02", "c9 08 00 10 00 08 80 00 00 00", "sniff attempt 32768"},
        {"qz345-3.02", "cb 04 00 00 00 05", "park max 0 with min 5"},
        {"qz345-3.02", "c1 01 00", "performance mode 0"},
        {"qz345-3.02", "d3 02 ff a5", "default power -91 dBm"},
        {"qz345-3.02", "d5 02 00 15", "max power 21 dBm"},
        {"qz345-3.02", "d7 01 03", "serial emulation 3"},
        {"qz345-3.02", "db 05 03 00 00 00 01", "QoS mode 3"},
        {"qz345-3.02", "db 05 01 00 00 00 00", "QoS latency 0"},
        {"qz345-3.02", "67 03 00 02 00", "security flag 2"},
        {"qz345-3.02", "69 00", "empty passkey"},
        {"qz345-3.02", "69 11 31 31 31 31 31 31 31 31 31 31 31 31 31 31 31 31 31", "passkey of 17"},
        {"qz345-3.02", "f1 03 01 00 10", "SCO packet type 0x10"},
        {"qz345-3.02", "f1 03 02 00 80", "SCO enabled 2"},
        {"qz345-3.02", "f4 02 00 08", "output gain above its maximum"},
        {"qz345-4.01", "23 01 01", "connect notification without text"},
        {"qz345-4.01", "23 16 01 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41",
         "text of 21"},
        {"qz345-4.01", "23 02 04 41", "notification mode 4"},
        {"qz345-4.01", "03 01 02", "HCM mode 2"},
        {"qz345-4.01", "27 02 02 01", "server channel enabled 2"},
        {"qz345-4.01", "63 02 04 00", "security mode 4"},
        {"qz345-4.01", "63 02 01 03", "encryption mode 3"},
        {"qz345-4.01", "65 00", "empty passkey"},
        {"qz345-4.01", "df 0d 01 00 00 00 00 00 00 00 00 00 00 00 00", "power table of 13 bytes"},
        {"qz345-4.01", "df 0c 02 00 00 00 00 00 00 00 00 00 00 00", "state count 2 with one state"},
        {"qz345-4.01", "df 0c 01 03 00 00 00 00 00 00 00 00 00 00", "power mode 3"},
        {"qz345-4.01", "df 0c 01 01 00 0a 00 14 00 00 00 00 00 00", "sniff state with attempt 0"},
        {"qz345-4.01", "f1 10 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "sync enabled 2"},
        {"qz345-4.01", "f1 0f 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "sync record of 15"},
    };
    for (const Refusal& r : table) {
        Module m(r.profile);
        const SimBytes request = hex(r.request);
        // The get that reads a setting back has the opcode just below its set: 0x1d gives 0x1c,
        // and 0xf4 gives 0xf3.
        const std::uint8_t get = request[0] == 0xF4 ? 0xF3 : static_cast<std::uint8_t>(request[0] - 1);
        // Taken before the request, as the starting value depends on the profile. Without it, a
        // set that was refused but stored all the same would go unseen.
        const SimBytes before = m.sim.Setting(get);
        // 253 (0xfd) is the status for an invalid parameter. The refusal has the same three-byte
        // form as a success, so only the status byte tells them apart.
        EXPECT_EQ(show(m.ask(request)), show({request[0], 1, 253})) << r.profile << ": " << r.why;
        EXPECT_EQ(show(m.sim.Setting(get)), show(before)) << r.why;
    }
}

// These sets differ from the others in that the answer carries a value, and it may not be the one
// asked for. Values are signed 16-bit numbers in dBm, high byte first: 00 14 asks for 20, and the
// answer 00 11 says that 17 was applied.
TEST(ModuleSimulator, PowerCommandsAnswerTheValueTheRadioApplied)
{
    struct Case
    {
        const char* profile;
        const char* set;
        const char* answer;
        // Both settings are checked after either command, because setting one can move the other:
        // lowering the maximum to 2 brings the default down from 4 to 2. Raising the default stops
        // at the maximum, so 19 becomes 17 and the maximum stays.
        std::int16_t defaultAfter, maxAfter;
    };
    const Case table[] = {
        {"qz345-3.02", "d5 02 00 14", "d5 03 01 00 11", 4, 17},  // 20 dBm: the radio gives 17
        {"qz345-3.02", "d3 02 00 13", "d3 03 01 00 11", 17, 17}, // default up to the maximum
        {"qz345-3.02", "d5 02 00 02", "d5 03 01 00 02", 2, 2},   // a lower maximum pulls the default down
        {"qz345-3.02", "d3 02 ff f6", "d3 03 01 ff f6", -10, 17},
        {"qz100-2.09", "d3 02 ff a6", "d3 03 01 ff ec", -20, 4}, // -90 dBm: the floor is -20
    };
    for (const Case& c : table) {
        Module m(c.profile);
        EXPECT_EQ(show(m.ask(hex(c.set))), show(hex(c.answer))) << c.profile << ": " << c.set;
        // The two bytes are joined as an int and then narrowed, which restores the sign: ff f6 is
        // 65526 as an int and -10 as a 16-bit value.
        const auto s16 = [](const SimBytes& b) { return static_cast<std::int16_t>((b[0] << 8) | b[1]); };
        EXPECT_EQ(s16(m.sim.Setting(0xD2)), c.defaultAfter) << c.set;
        EXPECT_EQ(s16(m.sim.Setting(0xD4)), c.maxAfter) << c.set;
    }
}

TEST(ModuleSimulator, FaultsPerOpcode)
{
    struct Case
    {
        SimFault fault;
        const char* answer;
        // A wrong opcode or a shortened answer spoils just the reply, so the module has already
        // taken the new name. With no answer, a forced status or a closed line, the old name
        // stays.
        bool applied; // did the set take effect
    };
    const Case table[] = {
        {SimFault::noAnswer(), "", false},          {SimFault::status(254), "1d 01 fe", false},
        {SimFault::opcode(0x1E), "1e 01 01", true}, {SimFault::shortAnswer(2), "1d 01", true},
        {SimFault::closeLine(), "", false},
    };
    for (const Case& c : table) {
        Module m("qz345-3.02");
        // The fault is tied to the set opcode 0x1d, so the get 0x1c that follows must still be
        // answered in its usual form.
        m.sim.SetFault(0x1D, c.fault);
        // Sets the device name to "Z" with its closing zero; the next check reads the setting
        // directly to see whether that took effect.
        EXPECT_EQ(show(m.ask(hex("1d 02 5a 00"))), show(hex(c.answer)));
        EXPECT_EQ(m.sim.Setting(0x1C) == hex("5a 00"), c.applied);
        EXPECT_EQ(m.sim.TakeLineCloseRequest(), c.fault.kind == SimFault::Kind::CloseLine);
        EXPECT_EQ(m.sim.Requests().size(), 1u) << "a faulted request is still recorded";
        // This also runs after the closeLine fault: the simulator only asks for the line to be
        // closed and still answers what it receives.
        EXPECT_EQ(show(m.ask(hex("1c 00"))).substr(0, 2), "1c") << "other opcodes are not touched";
    }

    Module once("qz345-3.02");
    // The second argument is how many requests the fault lasts. The third request then gets the
    // normal product information of 15 bytes: opcode, length and the 13 bytes that the length 0x0d
    // counts.
    once.sim.SetFault(0x40, SimFault::status(253, 2));
    EXPECT_EQ(show(once.ask(hex("40 00"))), "40 01 fd");
    EXPECT_EQ(show(once.ask(hex("40 00"))), "40 01 fd");
    EXPECT_EQ(once.ask(hex("40 00")).size(), 15u) << "the fault clears itself after two requests";

    Module cleared("qz345-3.02");
    cleared.sim.SetFault(0x01, SimFault::noAnswer());
    // The fault is removed before any request has met it, so the very first answer must already be
    // the normal one.
    cleared.sim.ClearFault(0x01);
    EXPECT_EQ(show(cleared.ask(hex("01 00"))), "01 01 01");
}

TEST(ModuleSimulator, AssemblesRequestsSplitOrSeveralInOneChunk)
{
    Module m("qz345-3.02");
    const SimBytes request = hex("1d 03 41 42 00");
    // Stops one byte short of the end; the last byte goes in through ask below, and only then may
    // the answer appear.
    for (std::size_t i = 0; i + 1 < request.size(); ++i) {
        m.sim.Receive(&request[i], 1, t0);
        EXPECT_TRUE(m.sim.TakeOutput(t0).empty()) << "answered before the request was whole";
    }
    EXPECT_EQ(show(m.ask({request.back()})), "1d 01 01");

    // Holds two whole requests and the first byte of a third. Both whole ones are answered at once
    // and in order, while the lone 1c waits for its length byte. When 00 arrives, the answer holds
    // the name set at the start of the test.
    const SimBytes two = hex("01 00  42 00  1c");
    EXPECT_EQ(show(m.ask(two)), "01 01 01 42 07 01 00 07 80 1a 2b 3c");
    EXPECT_EQ(show(m.ask(hex("00"))), "1c 04 01 41 42 00");

    // The record lists whole requests in the order they were completed, however they were cut into
    // chunks: the one sent byte by byte counts once.
    const std::vector<SimBytes> expected = {request, hex("01 00"), hex("42 00"), hex("1c 00")};
    EXPECT_EQ(m.sim.Requests(), expected);
    m.sim.ClearRequests();
    EXPECT_TRUE(m.sim.Requests().empty());
}

// Drains the module's output over time: (offset from t0, bytes) for each moment something is due.
std::vector<std::pair<std::chrono::milliseconds, std::string>> drain(ModuleSimulator& sim)
{
    std::vector<std::pair<std::chrono::milliseconds, std::string>> out;
    // Each round jumps to the next moment at which something is due and takes it, so time moves
    // without waiting. The loop ends because TakeOutput removes what it returns; bytes due at the
    // same moment end up in one entry.
    while (const auto next = sim.NextOutputTime()) {
        out.emplace_back(std::chrono::duration_cast<std::chrono::milliseconds>(*next - t0),
                         show(sim.TakeOutput(*next)));
    }
    return out;
}

TEST(ModuleSimulator, Generation3SearchReportsDevicesAsEventsOverTime)
{
    Module m("qz345-3.02");
    m.sim.SetReportInterval(100ms);
    m.sim.SetRemoteDevices({
        {{1, 2, 3, 4, 5, 6}, "AB", 0, 0, 1, 0, -50},
        {{7, 8, 9, 10, 11, 12}, "", 0, 0, 1, 0, -60},
    });
    // An accepted search is silent here, so an empty answer means that it has started. A refused
    // one does get an answer, as the end of this test shows.
    EXPECT_TRUE(m.ask(hex("60 06 0c 00 00 00 00 01")).empty()) << "generation 3 does not confirm";
    EXPECT_TRUE(m.sim.SearchRunning());
    const auto events = drain(m.sim);
    // Device events come one report interval apart, and the closing event with length 0 one
    // interval after the last device. The first event's length 0x0a = 10 is the status, six
    // address bytes, and "AB" with its closing zero; a device without a name still sends the zero,
    // which gives 8.
    const decltype(events) expected = {
        {100ms, "60 0a 01 01 02 03 04 05 06 41 42 00"},
        {200ms, "60 08 01 07 08 09 0a 0b 0c 00"},
        {300ms, "60 00"},
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(m.sim.SearchRunning());

    // The inquiry length bounds the search: 2 units of 150 ms find the devices due by 300 ms.
    m.sim.SetRemoteDevices(std::vector<RemoteDevice>(5, RemoteDevice{{1, 1, 1, 1, 1, 1}, "x"}));
    m.sim.SetInquiryUnit(150ms);
    // The report interval is still 100 ms, so devices fall due at 100, 200 and 300 ms, and the
    // search ends after 2 * 150 = 300 ms.
    m.ask(hex("60 06 02 00 00 00 00 01"));
    // Each event is 11 bytes long here: opcode, length, status, six address bytes, and "x" with
    // its zero. Just before the end, two of them are due.
    EXPECT_EQ(m.sim.TakeOutput(t0 + 299ms).size(), 2 * 11u);
    // A device due exactly at the end is still reported, ahead of the closing event.
    EXPECT_EQ(show(m.sim.TakeOutput(t0 + 300ms)), "60 09 01 01 01 01 01 01 01 78 00 60 00");
    // The last two of the five devices are dropped with the end of the search and do not stay
    // queued.
    EXPECT_FALSE(m.sim.NextOutputTime());

    EXPECT_EQ(show(m.ask(hex("60 06 1f 00 00 00 00 01"))), "60 01 fd") << "inquiry length 31";
    EXPECT_FALSE(m.sim.NextOutputTime());
}

TEST(ModuleSimulator, Generation4SearchConfirmsThenReportsRecordsAndEnds)
{
    Module m("qz345-4.01");
    // With no time between reports, the confirmation, the records and the end are all due at t0,
    // so one ask returns the whole stream. That is why each row below holds a single string, and
    // why the search is over as soon as ask returns.
    m.sim.SetReportInterval(0ms);
    m.sim.SetRemoteDevices({
        {{1, 2, 3, 4, 5, 6}, "AB", 0x5A020C, 0x1234, 2, 1, -50},
        {{7, 8, 9, 10, 11, 12}, "", 0x002000, 0x0001, 1, 0, -70},
    });
    struct Case
    {
        const char* request; // access code, max responses, length, filter, mode, name request
        std::vector<std::string> stream;
    };
    // A record is status, six address bytes, four bytes of device class, two of clock offset, two
    // single bytes, two of RSSI, and the name with its zero. That makes 18 bytes with an empty
    // name and 20 (0x14) with "AB"; an RSSI of -50 goes out as ff ce. The limited inquiry finds
    // just the second device, as its class 0x002000 has bit 13 set and 0x5a020c does not.
    const Case table[] = {
        {"60 0c 00 9e 8b 33 00 0c 00 00 00 00 01 01",
         {"60 01 01 "
          "61 14 01 01 02 03 04 05 06 00 5a 02 0c 12 34 02 01 ff ce 41 42 00 "
          "61 12 01 07 08 09 0a 0b 0c 00 00 20 00 00 01 01 00 ff ba 00 "
          "61 01 01"}},
        // standard inquiry: no RSSI (0x7FFF); no name request: every record of length 18
        {"60 0c 00 9e 8b 33 00 0c 00 00 00 00 00 00",
         {"60 01 01 "
          "61 12 01 01 02 03 04 05 06 00 5a 02 0c 12 34 02 01 7f ff 00 "
          "61 12 01 07 08 09 0a 0b 0c 00 00 20 00 00 01 01 00 7f ff 00 "
          "61 01 01"}},
        // at most one response
        {"60 0c 00 9e 8b 33 01 0c 00 00 00 00 00 00",
         {"60 01 01 61 12 01 01 02 03 04 05 06 00 5a 02 0c 12 34 02 01 7f ff 00 61 01 01"}},
        // limited inquiry: only the device in limited discoverable mode
        {"60 0c 00 9e 8b 00 00 0c 00 00 00 00 00 00",
         {"60 01 01 61 12 01 07 08 09 0a 0b 0c 00 00 20 00 00 01 01 00 7f ff 00 61 01 01"}},
        {"60 0c 00 9e 8b 33 00 31 00 00 00 00 00 00", {"60 01 fd"}}, // inquiry length 49
        {"60 0c 00 9e 8b 33 00 00 00 00 00 00 00 00", {"60 01 fd"}}, // inquiry length 0
    };
    for (const Case& c : table) {
        // The answer is wrapped in a vector of one element to match the type of the stream field.
        EXPECT_EQ(std::vector<std::string>{show(m.ask(hex(c.request)))}, c.stream) << c.request;
        EXPECT_FALSE(m.sim.SearchRunning());
    }

    m.sim.SetReportInterval(150ms);
    m.ask(hex("60 0c 00 9e 8b 33 00 0c 00 00 00 00 00 00"));
    // The confirmation has left with the ask above, so the next thing due is the first record, one
    // full interval after the start.
    EXPECT_EQ(m.sim.NextOutputTime(), t0 + 150ms);
}

TEST(ModuleSimulator, CancelInquiryEndsTheSearchInEachGenerationsForm)
{
    struct Case
    {
        const char* profile;
        const char* start;
        const char* cancelStream;
    };
    const Case table[] = {
        {"qz345-3.02", "60 06 0c 00 00 00 00 01", "80 01 01 60 00"},
        {"qz345-4.01", "60 0c 00 9e 8b 33 00 0c 00 00 00 00 01 01", "80 01 01 61 01 01"},
    };
    for (const Case& c : table) {
        Module m(c.profile);
        m.ask(hex(c.start));
        // The devices come from the profile itself, as the test sets none. Taking this output
        // first leaves the later reports queued, so the cancel has something to drop.
        const SimBytes first = m.sim.TakeOutput(t0 + 150ms); // one device reported
        EXPECT_FALSE(first.empty());
        // The cancel is confirmed, and the search then closes with the same event it would have
        // sent at its natural end: 60 00 for generation 3, 61 01 01 for generation 4. Both are due
        // at the moment of the cancel.
        EXPECT_EQ(show(m.ask(hex("80 00"), t0 + 200ms)), c.cancelStream) << c.profile;
        EXPECT_FALSE(m.sim.SearchRunning());
        EXPECT_FALSE(m.sim.NextOutputTime()) << "nothing more of the search";
        EXPECT_EQ(show(m.ask(hex("80 00"), t0 + 300ms)), "80 01 01") << "cancel while idle";
    }
}

TEST(ModuleSimulator, PairingAnswersAtOnceThenSendsTheOutcomeEvent)
{
    const SimAddress remote{0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31};
    const SimAddress initiated{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
    // 1 is success and the other four are failures, which must leave no paired device behind.
    for (const std::uint8_t outcome : {1, 224, 225, 226, 227}) {
        for (const bool accept : {true, false}) {
            Module m("qz345-3.02");
            m.sim.SetPairingOutcome(outcome);
            m.sim.SetPairingDelay(250ms);
            m.sim.SetPairingRemote(remote);
            // Accepting (0x63) carries just the passkey, so the partner's address has to come from
            // SetPairingRemote. Initiating (0x64) carries the address in front of the passkey: 6 +
            // 4 = 10 bytes, the 0a in the length.
            const SimBytes request =
                accept ? hex("63 04 31 32 33 34") : hex("64 0a a1 a2 a3 a4 a5 a6 31 32 33 34");
            EXPECT_EQ(show(m.ask(request)), show({request[0], 1, 1}));
            EXPECT_TRUE(m.sim.PairingPending());
            EXPECT_EQ(m.sim.NextOutputTime(), t0 + 250ms);
            // Both ways of pairing end in the same event 0x65, whose status byte is the outcome.
            // The answer before it only says that the request was taken.
            EXPECT_EQ(show(m.sim.TakeOutput(t0 + 250ms)), show({0x65, 1, outcome}));
            EXPECT_FALSE(m.sim.PairingPending());
            // The profile starts without a paired device, so after a failure none is expected.
            // After a success it is the configured remote when accepting, and the address from the
            // request when initiating; the two differ, so a mix-up would show.
            const auto expected = outcome == 1 ? std::optional(accept ? remote : initiated) : std::nullopt;
            EXPECT_EQ(m.sim.PairedDevice(), expected) << int(outcome) << (accept ? " accept" : " initiate");
        }
    }

    Module cancelled("qz345-3.02");
    cancelled.ask(hex("63 04 31 32 33 34"));
    // A cancel ends a waiting pairing as well: the outcome event follows the confirmation at once,
    // with status 0xe2 = 226, and does not wait for the pairing delay.
    EXPECT_EQ(show(cancelled.ask(hex("80 00"), t0 + 10ms)), "80 01 01 65 01 e2");
    EXPECT_FALSE(cancelled.sim.NextOutputTime());
    EXPECT_FALSE(cancelled.sim.PairedDevice());

    Module refused("qz345-3.02");
    EXPECT_EQ(show(refused.ask(hex("63 00"))), "63 01 fd");
    EXPECT_EQ(show(refused.ask(hex("64 06 01 02 03 04 05 06"))), "64 01 fd") << "no passkey";
    EXPECT_FALSE(refused.sim.PairingPending());
}

TEST(ModuleSimulator, SettingsByGetOpcodeFollowTheGeneration)
{
    Module m("qz345-3.02");
    EXPECT_EQ(m.sim.Generation(), 3);
    // The same value sent over the line as 13 01 03 is refused. SetSetting goes around the range
    // check, which lets a test make the module answer with values that the program could not have
    // set.
    m.sim.SetSetting(0x12, {3}); // any content, unchecked
    EXPECT_EQ(show(m.ask(hex("12 00"))), "12 02 01 03");
    m.sim.SetPairedDevice(SimAddress{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(show(m.ask(hex("62 00"))), "62 07 01 01 02 03 04 05 06");

    // The generation follows from the software version, so this turns the running module into one
    // of generation 4. The paired device set before the change must be kept and answered under the
    // other opcode.
    m.sim.SetProductInfo(9, 0x04000000);
    EXPECT_EQ(m.sim.Generation(), 4);
    EXPECT_EQ(show(m.ask(hex("66 00"))), "66 07 01 01 02 03 04 05 06") << "the paired device moves to 0x66";
    EXPECT_EQ(show(m.ask(hex("62 00"))), "62 03 01 01 00") << "0x62 is the security mode now";
    m.sim.SetPairedDevice(std::nullopt);
    EXPECT_EQ(show(m.ask(hex("66 00"))), "66 01 fe");

    // The version is in the last four bytes, high byte first: 05 00 00 00 reads back as
    // 0x05000000. The twelve bytes must come back as given, also for a version that none of the
    // built-in profiles has.
    std::array<std::uint8_t, 12> info{0x00, 0x10, 1, 2, 3, 4, 5, 6, 0x05, 0, 0, 0};
    m.sim.SetProductInfo(info);
    EXPECT_EQ(m.sim.ProductInfo(), info);
    EXPECT_EQ(m.sim.SoftwareVersion(), 0x05000000u);
}

TEST(ModuleSimulator, SendRawQueuesArbitraryOutputAfterAnswers)
{
    Module m("qz345-3.02");
    // The two pieces are one device event cut after its status byte: the length 8 counts that
    // status and the seven bytes sent 4 ms later. This is how a test can make a reader meet an
    // event in parts.
    m.sim.SendRaw(hex("60 08 01"), t0 + 5ms);
    m.sim.SendRaw(hex("01 02 03 04 05 06 00"), t0 + 9ms);
    // The answer is due at t0 and leaves before the raw bytes, although those were queued first:
    // the due time sets the order.
    EXPECT_EQ(show(m.ask(hex("01 00"))), "01 01 01");
    EXPECT_EQ(show(m.sim.TakeOutput(t0 + 5ms)), "60 08 01");
    // Output that is overdue is still delivered: these bytes were due at 9 ms and are taken at 20
    // ms.
    EXPECT_EQ(show(m.sim.TakeOutput(t0 + 20ms)), "01 02 03 04 05 06 00");
    m.sim.SendRaw(hex("ff"), t0 + 1s);
    // Resetting the line throws away output that is queued but not yet due.
    m.sim.ResetLine();
    EXPECT_FALSE(m.sim.NextOutputTime());
}

// The transcript holds both directions in the order they passed: requests when whole, answers and events
// when they leave (a shortened answer as sent, nothing for an ignored request), and nothing until it is on.
TEST(ModuleSimulator, TranscriptKeepsBothDirectionsInTheOrderTheyPassed)
{
    Module m("qz345-3.02");
    // Passes before recording is switched on, so neither its request nor its answer may appear in
    // the list below.
    EXPECT_EQ(show(m.ask(hex("01 00"))), "01 01 01");
    m.sim.SetRecordTranscript(true);
    m.sim.SetFault(0x1C, SimFault::noAnswer(1));
    m.sim.SetFault(0x42, SimFault::shortAnswer(3, 1));
    m.sim.SetPairingDelay(10ms);
    // Both requests arrive in one chunk and are recorded before any answer leaves. The expected
    // list therefore has two ToModule frames in a row, and then one answer, as 0x1c meets its
    // fault.
    m.ask(hex("01 00  1c 00"));
    m.ask(hex("42 00"));
    m.ask(hex("64 0a 01 02 03 04 05 06 31 32 33 34"));
    m.sim.TakeOutput(t0 + 10ms);

    using D = SimFrame::Direction;
    // The shortened answer appears with the three bytes that were really sent, although its length
    // byte still says 07. The last frame is the pairing event, which is recorded when it is taken
    // at 10 ms.
    const std::vector<SimFrame> expected = {
        {D::ToModule, hex("01 00")},      {D::ToModule, hex("1c 00")},
        {D::FromModule, hex("01 01 01")}, {D::ToModule, hex("42 00")},
        {D::FromModule, hex("42 07 01")}, {D::ToModule, hex("64 0a 01 02 03 04 05 06 31 32 33 34")},
        {D::FromModule, hex("64 01 01")}, {D::FromModule, hex("65 01 01")},
    };
    EXPECT_EQ(m.sim.Transcript(), expected);
}

// The addresses of the modules of one kestrava-sim --count run: a carry moves up through the last three
// bytes and wraps at their top; the first three never change.
TEST(ModuleSimulator, AddressPlusCountsInTheLastThreeBytesOnly)
{
    struct Case
    {
        const char* address;
        std::uint32_t offset;
        const char* expected;
    };
    // The last three bytes count as one 24-bit number. For FF FF FE plus 3 the sum is 0x1000001,
    // of which 00 00 01 remains; the carry out of the top is lost and does not reach the first
    // three bytes.
    const Case table[] = {
        {"00 07 80 1A 2B 3C", 0, "00 07 80 1A 2B 3C"}, {"00 07 80 1A 2B 3C", 63, "00 07 80 1A 2B 7B"},
        {"00 07 80 1A 2B FF", 1, "00 07 80 1A 2C 00"}, {"00 07 80 1A FF FF", 1, "00 07 80 1B 00 00"},
        {"00 07 80 FF FF FF", 1, "00 07 80 00 00 00"}, {"FF FF FF FF FF FE", 3, "FF FF FF 00 00 01"},
    };
    for (const Case& c : table) {
        const SimBytes in = hex(c.address);
        SimAddress address{};
        // Fills a fixed array of six bytes, so each address in the table must have exactly six.
        std::copy(in.begin(), in.end(), address.begin());
        const SimAddress out = AddressPlus(address, c.offset);
        EXPECT_EQ(SimBytes(out.begin(), out.end()), hex(c.expected)) << c.address << " + " << c.offset;
    }
}

// ---- profiles ------------------------------------------------------------------------------------------

// The program's own decoding of the product information.
struct Decoded
{
    int product;
    std::string software;
    int generation;
};

Decoded decode(const std::array<std::uint8_t, 12>& b)
{
    // The four hex digits of the first two bytes are read as decimal digits: 00 09 is product 9,
    // and 00 10 is product 10, not 16.
    const int product = 1000 * (b[0] >> 4) + 100 * (b[0] & 15) + 10 * (b[1] >> 4) + (b[1] & 15);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", b[8], b[9]);
    std::string software = text;
    if (b[10] || b[11]) {
        std::snprintf(text, sizeof text, ".%d%d", b[10] >> 4, b[10] & 15);
        software += text;
    }
    if (b[11]) {
        std::snprintf(text, sizeof text, ".%d%d", b[11] >> 4, b[11] & 15);
        software += text;
    }
    // Puts the four version bytes into one number, so that a plain comparison finds the
    // generation: 04 01 12 00 becomes 0x04011200, which is not below 0x04000000. The top byte is
    // widened first because a shift by 24 could overflow an int.
    const std::uint32_t v = (std::uint32_t{b[8]} << 24) | (b[9] << 16) | (b[10] << 8) | b[11];
    return {product, software, v >= 0x04000000u ? 4 : 3};
}

TEST(ModuleProfiles, EveryBuiltInProfileDecodesToItsModelAndVersion)
{
    struct Case
    {
        const char* name;
        Decoded expected;
    };
    const Case table[] = {
        {"qz100-2.09", {1, "2.09", 3}},    {"qz310-3.01", {2, "3.01", 3}}, {"qz345-3.02", {9, "3.02", 3}},
        {"qz345-4.01", {9, "4.01.12", 4}}, {"p5-4.00", {5, "4.00", 4}},
    };
    // A new built-in profile needs a row in the table, or the test stops here.
    ASSERT_EQ(BuiltInProfileNames().size(), std::size(table));
    std::set<std::string> deviceNames;
    std::set<SimAddress> addresses;
    for (const Case& c : table) {
        Module m(c.name);
        const SimBytes answer = m.ask(hex("40 00"));
        // Stops the test on a wrong size, because the copy below writes into an array of exactly
        // twelve bytes: 15 less the opcode, length and status.
        ASSERT_EQ(answer.size(), 15u) << c.name;
        std::array<std::uint8_t, 12> info{};
        std::copy(answer.begin() + 3, answer.end(), info.begin());
        const Decoded d = decode(info);
        EXPECT_EQ(d.product, c.expected.product) << c.name;
        EXPECT_EQ(d.software, c.expected.software) << c.name;
        EXPECT_EQ(d.generation, c.expected.generation) << c.name;
        EXPECT_EQ(m.sim.Generation(), c.expected.generation) << c.name;
        deviceNames.insert(m.sim.Profile().deviceName);
        addresses.insert(m.sim.Profile().localAddress);
        const auto remotes = m.sim.RemoteDevices().size();
        EXPECT_TRUE(remotes >= 4 && remotes <= 8) << c.name;
    }
    // A set keeps equal entries once, so a smaller size means that two profiles share a name or an
    // address.
    EXPECT_EQ(deviceNames.size(), std::size(table)) << "each profile has its own name";
    EXPECT_EQ(addresses.size(), std::size(table)) << "and its own address";
    EXPECT_FALSE(BuiltInProfile("qz999-1.00"));
}

// What the program reads from a module in a full read, by its capabilities; every command must succeed
// (status 1; the paired device may answer 254), or the program would end after connecting.
TEST(ModuleProfiles, EveryBuiltInProfileAnswersAWholeRead)
{
    for (const std::string& name : BuiltInProfileNames()) {
        Module m(name);
        const std::uint32_t sw = m.sim.SoftwareVersion();
        const int product = decode(m.sim.ProductInfo()).product;
        // The version bounds are 3.00 up to but not including 5.00. Outside them only the basic
        // reads and those of the generation are tried: the 2.09 profile answers 0x41 and 0xd8 with
        // 0xff, which would fail the check below.
        const bool known = sw >= 0x03000000u && sw < 0x05000000u;
        const bool family = product != 1 && product != 5;
        const bool v302 = sw >= 0x03020000u;
        // These are the audio reads of generation 3. Every 4.x version also passes the 3.02 test,
        // so the generation has to be asked for separately; generation 4 adds its own audio reads
        // below.
        const bool audio = m.sim.Generation() == 3 && v302 && family;
        std::vector<std::uint8_t> reads = {0x01, 0x40, 0x1C, 0x1E, 0x42, 0x14};
        const auto add = [&reads](std::initializer_list<std::uint8_t> ops) {
            reads.insert(reads.end(), ops);
        };
        if (known) {
            add({0x41, 0xD8, 0xC4, 0xC6, 0xD2, 0xD4, 0xC0, 0xCC, 0xC2});
            if (family) {
                add({0xD6});
            }
            if (v302) {
                add({0xDA});
            }
        }
        if (audio) {
            add({0xF0, 0xF2, 0xF3, 0xF5, 0xF6});
        }
        // The generations share several opcodes with different meanings: the paired device is read
        // with 0x62 in generation 3 and 0x66 in generation 4.
        if (m.sim.Generation() == 4) {
            add({0x12, 0x66, 0x16, 0x62, 0x26, 0x18, 0x64});
            if (known) {
                add({0x22, 0x24, 0x02, 0xF0, 0xF2, 0xF3, 0xF5, 0xF6, 0xDE});
            }
        } else {
            add({0x12, 0x62, 0x18, 0x66, 0x68, 0x16});
            if (known) {
                add({0xC8, 0xCA});
            }
        }
        for (const std::uint8_t op : reads) {
            const SimBytes answer = m.ask({op, 0});
            ASSERT_GE(answer.size(), 3u) << name << " " << int(op);
            // Status 254 is accepted only for the opcode that reads the paired device in the
            // module's own generation. The same status from the other of the two opcodes is a
            // failure.
            const bool pairedNone =
                (op == 0x62 || op == 0x66) && answer[2] == 254 && m.sim.Generation() == (op == 0x62 ? 3 : 4);
            EXPECT_TRUE(answer[2] == 1 || pairedNone)
                << name << ": opcode " << int(op) << " -> " << show(answer);
            EXPECT_EQ(answer.size(), answer[1] + 2u) << name << " " << int(op);
        }
    }
}

TEST(ModuleProfiles, JsonRoundTripsEveryBuiltInProfile)
{
    for (const std::string& name : BuiltInProfileNames()) {
        const QByteArray json = ProfileToJson(*BuiltInProfile(name));
        QString error;
        const auto back = ProfileFromJson(json, &error);
        ASSERT_TRUE(back) << name << ": " << error.toStdString();
        // Compares the two dumps as text, so a field that is written but not read back shows as a
        // difference, unless it happens to have its default value.
        EXPECT_EQ(ProfileToJson(*back), json) << name;
        Module original(name);
        ModuleSimulator loaded(*back);
        // Some of these opcodes are not supported by every profile. That is fine here, as the
        // loaded module only has to answer just like the built-in one, refusals included.
        for (const std::uint8_t op : {0x40, 0x41, 0x42, 0x1C, 0x14, 0x62, 0x66, 0xDE, 0xF0}) {
            loaded.Receive(std::array<std::uint8_t, 2>{op, 0}.data(), 2, t0);
            EXPECT_EQ(show(loaded.TakeOutput(t0)), show(original.ask({op, 0}))) << name << " " << int(op);
        }
    }
}

// A module's texts are bytes: a text given as an array of byte values is kept byte for byte, served so,
// and dumped as the array again when it is no UTF-8; a UTF-8 text stays a string.
TEST(ModuleProfiles, TextsGivenAsByteValuesAreKeptByteForByte)
{
    QString error;
    const auto p = ProfileFromJson(R"({
        "base": "qz345-3.02", "name": "bytes", "deviceName": [69, 118, 10, 0, 233, 155, 27],
        "serviceName": "Caf\u00e9\n", "remoteDevices": [{"address": "0A 0B 0C 0D 0E 0F", "name": [13, 200]}]
    })",
                                   &error);
    ASSERT_TRUE(p) << error.toStdString();
    // The length is given because the text holds a zero byte, at which a string made from the
    // literal alone would end after "Ev\n".
    EXPECT_EQ(p->deviceName, std::string("Ev\n\0\xe9\x9b\x1b", 7));
    EXPECT_EQ(p->serviceName, "Caf\xc3\xa9\n");
    EXPECT_EQ(p->remoteDevices.at(0).name, "\r\xc8");
    ModuleSimulator sim(*p);
    sim.Receive(hex("1c 00").data(), 2, t0);
    // The zero inside the name does not cut it short: length 9 is the status, the seven bytes and
    // the closing zero.
    EXPECT_EQ(show(sim.TakeOutput(t0)), "1c 09 01 45 76 0a 00 e9 9b 1b 00");

    const QJsonObject dumped = QJsonDocument::fromJson(ProfileToJson(*p)).object();
    // 0xe9 opens a three-byte UTF-8 sequence, but the byte 0x1b in third place cannot continue it.
    // The name is thus no valid UTF-8 and has to be dumped as numbers; as a string it would not
    // come back byte for byte.
    EXPECT_EQ(dumped.value(QStringLiteral("deviceName")), (QJsonArray{69, 118, 10, 0, 233, 155, 27}));
    EXPECT_EQ(dumped.value(QStringLiteral("serviceName")), QJsonValue(QStringLiteral("Caf\u00e9\n")));
    const auto back = ProfileFromJson(ProfileToJson(*p), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->deviceName, p->deviceName);
    EXPECT_EQ(back->remoteDevices.at(0).name, p->remoteDevices.at(0).name);
}

TEST(ModuleProfiles, LoadsTheExampleFile)
{
    QString error;
    // FindProfile takes the path of a file here and the name of a profile in the test below. The
    // directory is a string literal defined at build time and is joined to the file name by the
    // compiler.
    const auto profile = FindProfile(QStringLiteral(KESTRAVA_SIM_PROFILES_DIR "/qz350-example.json"), &error);
    ASSERT_TRUE(profile) << error.toStdString();
    Module m("qz345-3.02");
    // Module can only be built from a built-in profile, so its simulator is replaced by one made
    // from the file.
    m.sim = ModuleSimulator(*profile);
    const Decoded d = decode(m.sim.ProductInfo());
    EXPECT_EQ(d.product, 10);
    EXPECT_EQ(d.software, "3.02.00.05");
    EXPECT_EQ(show(m.ask(hex("1c 00"))).substr(0, 2), "1c");
    EXPECT_EQ(m.sim.Generation(), 3);
    EXPECT_GE(m.sim.RemoteDevices().size(), 4u);
    EXPECT_TRUE(m.sim.Supports(0xF0)) << "a QZ350 with 3.02 has audio";
}

TEST(ModuleProfiles, JsonFieldsAndErrors)
{
    QString error;
    const auto p = ProfileFromJson(R"({
        "base": "qz345-4.01", "name": "mine", "softwareVersion": "4.01.12",
        "localAddress": "01:02:03:04:05:06", "classOfDevice": "0x240404", "pairedDevice": null,
        "remoteDevices": [{"address": "0A 0B 0C 0D 0E 0F", "name": "R", "rssi": -40}],
        "faults": [{"opcode": "0x40", "kind": "status", "value": 254, "times": 1}]
    })",
                                   &error);
    ASSERT_TRUE(p) << error.toStdString();
    EXPECT_EQ(p->name, "mine");
    EXPECT_EQ(p->deviceName, "Kestrava QZ345 v4") << "from the base";
    EXPECT_EQ(p->softwareVersion, 0x04011200u);
    EXPECT_EQ(p->localAddress, (SimAddress{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(p->classOfDevice, 0x240404u);
    // The base profile has a paired device, so this shows that a null in the JSON removes it,
    // whereas a field left out keeps the base's value.
    EXPECT_FALSE(p->pairedDevice);
    ASSERT_EQ(p->remoteDevices.size(), 1u);
    EXPECT_EQ(p->remoteDevices[0].rssi, -40);
    ModuleSimulator sim(*p);
    sim.Receive(hex("40 00 40 00").data(), 4, t0);
    // The first request gets the forced status in a three-byte answer, and the second the full
    // product information of 15 bytes.
    EXPECT_EQ(sim.TakeOutput(t0).size(), 3u + 15u) << "the fault from the file hits once";

    // Each message needs to contain just the given text, which in most rows is the field's name.
    // An error in a nested entry gives its path, as in faults[0].kind, so that the user of a
    // hand-written file can find it.
    const struct
    {
        const char* json;
        const char* message;
    } bad[] = {
        {R"({"name": "x", "baudIdx": 3})", "unknown field \"baudIdx\""},
        {R"({"name": "x", "baudIndex": 300})", "baudIndex"},
        {R"({"name": "x", "localAddress": "01 02 03"})", "localAddress"},
        {R"({"name": "x", "softwareVersion": "four"})", "softwareVersion"},
        {R"({"name": "x", "faults": [{"opcode": 64, "kind": "later"}]})", "faults[0].kind"},
        {R"({"base": "qz999"})", "base"},
        {R"({"deviceName": "no name"})", "name"},
        {R"([1, 2])", "object"},
        {R"({"name": )", "not JSON"},
    };
    for (const auto& b : bad) {
        QString why;
        EXPECT_FALSE(ProfileFromJson(b.json, &why)) << b.json;
        EXPECT_TRUE(why.contains(QLatin1String(b.message))) << b.json << " -> " << why.toStdString();
    }
    // A power table is as long as one answer carries: 23 states.
    const auto table = [](int states) {
        QByteArray json = R"({"name": "x", "powerTable": [)";
        for (int i = 0; i < states; ++i)
            json += QByteArray(i ? "," : "") + R"({"mode": 0, "duration": 1})";
        return json + "]}";
    };
    QString tooLong;
    // 23 states of 11 bytes are 253, and with the state count and the status they make 255, the
    // most that the one-byte length can say. One more state would need 266.
    EXPECT_TRUE(ProfileFromJson(table(23)));
    EXPECT_FALSE(ProfileFromJson(table(24), &tooLong));
    EXPECT_TRUE(tooLong.contains(QLatin1String("powerTable"))) << tooLong.toStdString();

    QString why;
    EXPECT_FALSE(FindProfile(QStringLiteral("qz999-9.99"), &why));
    EXPECT_TRUE(why.contains(QLatin1String("qz345-3.02")))
        << "names the built-in profiles: " << why.toStdString();
}

} // namespace
