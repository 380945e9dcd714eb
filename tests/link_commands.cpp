// Every command of the Communicator against the simulator on a pseudo-terminal: the exact request
// frame, the decoded outputs, the argument checks that send nothing, and the status error every
// command reports when the module refuses it.

#include "Communicator.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The profile decides what an opcode means, so a row must name the generation its command belongs
// to. Opcode 0x62, for instance, reads the paired device in the kGen3 rows and the security mode
// in the kGen4 rows.
constexpr const char* kGen3 = "qz345-3.02";
constexpr const char* kGen4 = "qz345-4.01";

// All six bytes differ, so a reversed, shifted or shortened address cannot compare equal by
// accident.
const BtAddress kAddress{0x00, 0x07, 0x80, 0xA1, 0xB2, 0xC3};

// Takes the characters only: a string_view made from a literal stops before its terminator. Rows
// whose module data ends in a zero byte add it themselves with Concat.
SimBytes Text(std::string_view text)
{
    return SimBytes(text.begin(), text.end());
}

// The first argument is taken by value, so a braced frame header can be passed in, extended and
// returned, while the second stays as it was. Nesting works too: InitiatePairing joins its header,
// the address and the passkey this way.
SimBytes Concat(SimBytes a, const SimBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the array's order, so byte 0 of the address is the first one on the line.
SimBytes AddressBytes(const BtAddress& a)
{
    return SimBytes(a.begin(), a.end());
}

// Runs the command; when `check` is set, also checks what it decoded. Returns the result code.
using Call = std::function<CommResult(Communicator&, bool check)>;

// One row feeds both parameterised tests. Rows are filled by position and most stop after the
// call, leaving the last three fields at their defaults. A new field therefore belongs at the end
// with a default; put in the middle, it would shift the values of every row. A row that sets
// sendOnly has to spell out result and statusChecked as well.
struct CommandCase
{
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores, as gtest demands of parameter names.
    std::string name;
    const char* profile;
    SimBytes request;         // the exact frame sent
    std::uint8_t setting = 0; // a get opcode whose data the module holds first (0: none)
    SimBytes settingData;     // ... and that data
    Call call;
    CommResult result = CommResult::Ok; // what a module that accepts the command makes of it
    bool statusChecked = true;          // a refusal by status gives CommResult::StatusError
    bool sendOnly = false;              // no answer is read
};

// gtest prints a parameter in failure messages; the case's name says all.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// Without this function gtest would number the cases, and a failure or a filter would show an
// index instead of the command.
std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info)
{
    return info.param.name;
}

// Connects the real mSerial and Communicator to a simulated module of a profile.
class LinkOnSim
{
public:
    // Opens the port the way the program does, but on the simulator's device. The order matters:
    // the device name must be set before Open(), and the Communicator gets the port after that.
    explicit LinkOnSim(const char* profile)
        : sim(profile)
    {
        serial.device = sim.device();
        serial.baudrate = mBaud38400;
        serial.databits = mData8;
        serial.WriteTimeout = 1000;
        // An ASSERT macro returns from the function it stands in, which a constructor does not
        // allow, so the failure is only recorded here. The test goes on, and its later checks fail
        // as well.
        if (serial.Open() != 0) {
            ADD_FAILURE() << "cannot open " << sim.device().toStdString();
        }
        comm.SetSerial(&serial);
        // Limits how long a test waits for an answer that does not come.
        comm.SetAnswerTimeout(1s);
    }

    // Waits, boundedly, until the module has received `count` requests.
    bool WaitForRequests(std::size_t count)
    {
        // A steady clock is used so that a change of the system time can neither shorten nor
        // stretch the two seconds.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        // The size is looked at before the clock in each round, so requests that are already there
        // count even when the deadline has just passed. More than `count` requests also end the
        // wait with true; a caller that needs an exact number must compare it afterwards, as the
        // frame test does.
        while (sim.requests().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

    // The order of these members is needed. The Communicator holds a pointer to the port, and the
    // port is open on the simulator's device. Members are destroyed in reverse, so the
    // Communicator goes first, then the port, and the simulator last.
    SimOnPty sim;
    mSerial serial;
    Communicator comm;
};

// Empty on purpose: the profile comes with the parameter, so each test body builds its own
// LinkOnSim and starts with a module that has seen no requests.
class CommandTest : public ::testing::TestWithParam<CommandCase>
{
};

// Covers the accepted path of a row: the module is given its data, the command runs with its
// output checks on, and then the recorded frame is compared byte for byte.
TEST_P(CommandTest, SendsTheFrameAndDecodesTheAnswer)
{
    const CommandCase& c = GetParam();
    LinkOnSim link(c.profile);
    // The data has to be in place before the command runs, since the answer is made from it. Zero
    // stands for "nothing to store", which is how the set commands leave both fields.
    if (c.setting != 0) {
        link.sim.with([&](ModuleSimulator& m) { m.SetSetting(c.setting, c.settingData); });
    }
    // Not an ASSERT, so that a wrong result still lets the frame be compared. The two together
    // show whether the request or the reading of the answer went wrong.
    EXPECT_EQ(c.call(link.comm, true), c.result);
    // A command that reads no answer may return while its bytes are still on the way to the
    // simulator. The other commands have already had their answer, which proves that the request
    // arrived.
    if (c.sendOnly) {
        ASSERT_TRUE(link.WaitForRequests(1));
    }
    const auto requests = link.sim.requests();
    // One call must cost exactly one frame, so a repeat or an extra query fails here. It also has
    // to stop the test, because the next line reads the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.request);
}

// Covers the refused path of the same row. The module's setting is not prepared and the call gets
// check = false, because a refused command has no decoded values to compare.
TEST_P(CommandTest, RefusalByStatusIsAStatusError)
{
    const CommandCase& c = GetParam();
    if (c.sendOnly) {
        GTEST_SKIP() << "no answer is read";
    }
    LinkOnSim link(c.profile);
    // The fault is tied to the opcode, which is the first byte of the row's frame, so every row
    // needs a non-empty request.
    link.sim.with([&](ModuleSimulator& m) { m.SetFault(c.request[0], SimFault::status(253)); });
    // Of the rows in the tables only CancelInquiry3 gets this far with statusChecked off: the
    // other three that clear it are send-only and were skipped above. Its result stays Echoed even
    // though the module refuses.
    if (!c.statusChecked) {
        EXPECT_EQ(c.call(link.comm, false), c.result); // an echo of the opcode is enough
        return;
    }
    // Holds for each remaining row whatever its accepted result is.
    // GetDeviceModeRefusesOtherValues expects BadResponse for a bad value, but here the refusal is
    // what must be reported.
    EXPECT_EQ(c.call(link.comm, false), CommResult::StatusError);
    // The module's own code stays readable after the call, and the text for StatusError must give
    // its meaning too, not just the name of the result.
    EXPECT_EQ(link.comm.StatusCode(), 253);
    EXPECT_EQ(link.comm.ResultText(CommResult::StatusError),
              QStringLiteral("Status error - Command invalid parameter"));
}

// ---- The table ---------------------------------------------------------------------------------------

std::vector<CommandCase> IdentityAndNames()
{
    // Frames in all the tables are an opcode, a length and that many payload bytes.
    // SetDeviceName("Module") becomes 1D 06 and six characters; a read has no payload, so its
    // length is 0. SetServiceName is tried with 18 characters (0x12), the longest the argument
    // checks let through.
    return {
        {"GetProductInfo",
         kGen3,
         {0x40, 0x00},
         0x40,
         SimBytes{0x00, 0x09, 0x12, 0x34, 0x05, 0x01, 0x00, 0x02, 0x03, 0x02, 0x00, 0x07},
         [](Communicator& c, bool check) {
             std::array<std::uint8_t, 12> info{};
             const CommResult r = c.GetProductInfo(info);
             if (check) {
                 // The answer must reach the caller as it is, all twelve bytes in the order the
                 // module holds them.
                 EXPECT_EQ(info, (std::array<std::uint8_t, 12>{0x00, 0x09, 0x12, 0x34, 0x05, 0x01, 0x00, 0x02,
                                                               0x03, 0x02, 0x00, 0x07}));
             }
             return r;
         }},
        {"GetArticleNumber",
         kGen3,
         {0x41, 0x00},
         0x41,
         Text("QZ345-101-A"),
         [](Communicator& c, bool check) {
             // The stored number has no zero byte at its end, so the text has to end where the
             // answer ends, here after 11 characters.
             ModuleText<20> text;
             const CommResult r = c.GetArticleNumber(text);
             if (check) {
                 EXPECT_EQ(text.toByteArray(), "QZ345-101-A");
             }
             return r;
         }},
        {"GetArticleNumberKeepsTwentyCharacters",
         kGen3,
         {0x41, 0x00},
         0x41,
         Text("ABCDEFGHIJKLMNOPQRSTUV"),
         [](Communicator& c, bool check) {
             // The module holds 22 letters, A to V, and the output has room for 20. The surplus U
             // and V are dropped and the command still succeeds; an answer that is too long is not
             // an error.
             ModuleText<20> text;
             const CommResult r = c.GetArticleNumber(text);
             if (check) {
                 EXPECT_EQ(text.toByteArray(), "ABCDEFGHIJKLMNOPQRST");
             }
             return r;
         }},
        {"GetLocalAddress",
         kGen3,
         {0x42, 0x00},
         0x42,
         AddressBytes(kAddress),
         [](Communicator& c, bool check) {
             // Starts as zeros, so an output that was never written cannot pass for the expected
             // address.
             BtAddress a{};
             const CommResult r = c.GetLocalAddress(a);
             if (check) {
                 EXPECT_EQ(a, kAddress);
             }
             return r;
         }},
        {"EndSession", kGen3, {0x50, 0x00}, 0, {}, [](Communicator& c, bool) { return c.EndSession(); }},
        {"GetDeviceName",
         kGen3,
         {0x1C, 0x00},
         0x1C,
         Concat(Text("Kestrava QZ345"), {0x00}),
         [](Communicator& c, bool check) {
             // Here the module sends 15 bytes, 14 characters and a zero. The zero ends the text
             // and must not show up in it; compare the article number, which comes without one.
             ModuleText<32> name;
             const CommResult r = c.GetDeviceName(name);
             if (check) {
                 EXPECT_EQ(name.toByteArray(), "Kestrava QZ345");
             }
             return r;
         }},
        {"GetDeviceNameKeepsThirtyTwoBytes",
         kGen3,
         {0x1C, 0x00},
         0x1C,
         Text(std::string(40, 'N')),
         [](Communicator& c, bool check) {
             // Forty characters are cut to 32. The text then fills its whole capacity and there is
             // no zero byte in the data to end it.
             ModuleText<32> name;
             const CommResult r = c.GetDeviceName(name);
             if (check) {
                 EXPECT_EQ(name.toByteArray(), QByteArray(32, 'N'));
             }
             return r;
         }},
        {"SetDeviceName",
         kGen3,
         Concat({0x1D, 0x06}, Text("Module")),
         0,
         {},
         [](Communicator& c, bool) { return c.SetDeviceName("Module"); }},
        {"GetServiceName",
         kGen3,
         {0x1E, 0x00},
         0x1E,
         Concat(Text("Serial Port"), {0x00}),
         [](Communicator& c, bool check) {
             // The service name has the smallest capacity of the module texts used here, 18
             // characters, which is also the longest that SetServiceName accepts.
             ModuleText<18> name;
             const CommResult r = c.GetServiceName(name);
             if (check) {
                 EXPECT_EQ(name.toByteArray(), "Serial Port");
             }
             return r;
         }},
        {"SetServiceName",
         kGen3,
         Concat({0x1F, 0x12}, Text(std::string(18, 'S'))),
         0,
         {},
         [](Communicator& c, bool) { return c.SetServiceName(QByteArray(18, 'S')); }},
        {"GetConnectNotification",
         kGen4,
         {0x22, 0x00},
         0x22,
         Concat({0x01}, Text("CONNECT")),
         [](Communicator& c, bool check) {
             // The first byte of the answer is the mode and the rest is the text, so 01 followed
             // by CONNECT gives mode 1 and seven characters. When setting, the mode counts in the
             // length: mode 3 with RING is sent as 23 05 03 and four characters.
             std::uint8_t mode = 0;
             ModuleText<20> text;
             const CommResult r = c.GetConnectNotification(mode, text);
             if (check) {
                 EXPECT_EQ(mode, 1);
                 EXPECT_EQ(text.toByteArray(), "CONNECT");
             }
             return r;
         }},
        {"SetConnectNotification",
         kGen4,
         Concat({0x23, 0x05, 0x03}, Text("RING")),
         0,
         {},
         [](Communicator& c, bool) { return c.SetConnectNotification(3, "RING"); }},
        {"GetDisconnectNotification",
         kGen4,
         {0x24, 0x00},
         0x24,
         Concat({0x02}, Text("NO CARRIER")),
         [](Communicator& c, bool check) {
             // Same layout as the connect notification. The matching set row uses the longest
             // text, 20 characters, which with the mode byte makes a length of 21, or 0x15.
             std::uint8_t mode = 0;
             ModuleText<20> text;
             const CommResult r = c.GetDisconnectNotification(mode, text);
             if (check) {
                 EXPECT_EQ(mode, 2);
                 EXPECT_EQ(text.toByteArray(), "NO CARRIER");
             }
             return r;
         }},
        {"SetDisconnectNotification",
         kGen4,
         Concat({0x25, 0x15, 0x01}, Text(std::string(20, 'D'))),
         0,
         {},
         [](Communicator& c, bool) { return c.SetDisconnectNotification(1, QByteArray(20, 'D')); }},
    };
}

std::vector<CommandCase> ConnectionAndSerial()
{
    return {
        {"GetHcmMode",
         kGen4,
         {0x02, 0x00},
         0x02,
         {0x01},
         [](Communicator& c, bool check) {
             // Starts at a value other than the expected one, so a command that succeeds without
             // storing anything is caught.
             std::uint8_t v = 0;
             const CommResult r = c.GetHcmMode(v);
             if (check) {
                 EXPECT_EQ(v, 1);
             }
             return r;
         }},
        {"SetHcmMode",
         kGen4,
         {0x03, 0x01, 0x01},
         0,
         {},
         [](Communicator& c, bool) { return c.SetHcmMode(1); }},
        {"GetDeviceMode",
         kGen3,
         {0x12, 0x00},
         0x12,
         {0x01},
         [](Communicator& c, bool check) {
             std::uint8_t v = 0;
             const CommResult r = c.GetDeviceMode(v);
             if (check) {
                 EXPECT_EQ(v, 1);
             }
             return r;
         }},
        {"GetDeviceModeRefusesOtherValues",
         kGen3,
         {0x12, 0x00},
         0x12,
         {0x03},
         [](Communicator& c, bool check) {
             // The module answers 3, a mode that SetDeviceMode would refuse as well. The answer is
             // well formed but its value is not valid, so the result is BadResponse and the
             // caller's variable must keep what it held, here 9.
             std::uint8_t v = 9;
             const CommResult r = c.GetDeviceMode(v);
             if (check) {
                 EXPECT_EQ(v, 9);
             }
             return r;
         },
         CommResult::BadResponse},
        {"SetDeviceMode",
         kGen3,
         {0x13, 0x01, 0x02},
         0,
         {},
         [](Communicator& c, bool) { return c.SetDeviceMode(2); }},
        {"GetSerialSettings",
         kGen3,
         {0x14, 0x00},
         0x14,
         {0x05, 0x01, 0x02, 0x07, 0x02},
         [](Communicator& c, bool check) {
             // Five single bytes in the order of the struct's checks below. The baud rate travels
             // as an index, not as a rate.
             ModuleSerialSettings s;
             const CommResult r = c.GetSerialSettings(s);
             if (check) {
                 EXPECT_EQ(s.baudIndex, 5);
                 EXPECT_EQ(s.flowControl, 1);
                 EXPECT_EQ(s.parity, 2);
                 EXPECT_EQ(s.dataBits, 7);
                 EXPECT_EQ(s.stopBits, 2);
             }
             return r;
         }},
        {"SetSerialSettings",
         kGen3,
         {0x15, 0x05, 0x0B, 0x00, 0x02, 0x08, 0x02},
         0,
         {},
         [](Communicator& c, bool) {
             // Index 11 is the highest that is accepted, as 12 is refused by the argument checks.
             // Parity 2, 8 data bits and 2 stop bits are likewise the last values before a refused
             // one.
             return c.SetSerialSettings({11, 0, 2, 8, 2});
         }},
        {"GetConnectAddress",
         kGen3,
         {0x16, 0x00},
         0x16,
         AddressBytes(kAddress),
         [](Communicator& c, bool check) {
             BtAddress a{};
             const CommResult r = c.GetConnectAddress(a);
             if (check) {
                 EXPECT_EQ(a, kAddress);
             }
             return r;
         }},
        {"SetConnectAddress",
         kGen3,
         Concat({0x17, 0x06}, AddressBytes(kAddress)),
         0,
         {},
         [](Communicator& c, bool) { return c.SetConnectAddress(kAddress); }},
        {"GetAcceptAddress",
         kGen3,
         {0x18, 0x00},
         0x18,
         AddressBytes(kAddress),
         [](Communicator& c, bool check) {
             BtAddress a{};
             const CommResult r = c.GetAcceptAddress(a);
             if (check) {
                 EXPECT_EQ(a, kAddress);
             }
             return r;
         }},
        {"SetAcceptAddress",
         kGen3,
         Concat({0x19, 0x06}, AddressBytes(kAddress)),
         0,
         {},
         [](Communicator& c, bool) { return c.SetAcceptAddress(kAddress); }},
        {"GetRemoteServerChannel",
         kGen4,
         {0x26, 0x00},
         0x26,
         {0x01, 0x05},
         [](Communicator& c, bool check) {
             // Two separate bytes, the switch first. The set row sends channel 200 as C8, so the
             // argument check on the switch does not extend to a small limit on the channel.
             std::uint8_t enabled = 0, channel = 0;
             const CommResult r = c.GetRemoteServerChannel(enabled, channel);
             if (check) {
                 EXPECT_EQ(enabled, 1);
                 EXPECT_EQ(channel, 5);
             }
             return r;
         }},
        {"SetRemoteServerChannel",
         kGen4,
         {0x27, 0x02, 0x01, 0xC8},
         0,
         {},
         [](Communicator& c, bool) { return c.SetRemoteServerChannel(1, 200); }},
        {"GetUserBaudrate",
         kGen3,
         {0xD8, 0x00},
         0xD8,
         {0x01, 0x18, 0x00},
         [](Communicator& c, bool check) {
             // The value after the switch is 16 bits wide with the high byte first: 18 00 is
             // 0x1800, or 6144. That is also the largest value that can be set while the switch is
             // on. With the switch off, 0 is accepted, as SetUserBaudrateOff shows.
             std::uint8_t enabled = 0;
             std::uint16_t value = 0;
             const CommResult r = c.GetUserBaudrate(enabled, value);
             if (check) {
                 EXPECT_EQ(enabled, 1);
                 EXPECT_EQ(value, 6144);
             }
             return r;
         }},
        {"SetUserBaudrate",
         kGen3,
         {0xD9, 0x03, 0x01, 0x18, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetUserBaudrate(1, 6144); }},
        {"SetUserBaudrateOff",
         kGen3,
         {0xD9, 0x03, 0x00, 0x00, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetUserBaudrate(0, 0); }},
    };
}

std::vector<CommandCase> RadioAndLink()
{
    // Numbers of two and four bytes travel with the high byte first in all these rows. Most test
    // values have unequal bytes, so a swapped order changes the result.
    return {
        {"GetPerformanceMode",
         kGen3,
         {0xC0, 0x00},
         0xC0,
         {0x02},
         [](Communicator& c, bool check) {
             std::uint8_t v = 0;
             const CommResult r = c.GetPerformanceMode(v);
             if (check) {
                 EXPECT_EQ(v, 2);
             }
             return r;
         }},
        {"SetPerformanceMode",
         kGen3,
         {0xC1, 0x01, 0x01},
         0,
         {},
         [](Communicator& c, bool) { return c.SetPerformanceMode(1); }},
        {"GetLinkTimeout",
         kGen3,
         {0xC2, 0x00},
         0xC2,
         {0x7D, 0x00},
         [](Communicator& c, bool check) {
             // 7D 00 is 0x7D00, or 32000; read the other way round it would be 125. The value lies
             // close to the top of the signed range, and the set row goes on to 0xFFFF, so the
             // type has to stay unsigned.
             std::uint16_t v = 0;
             const CommResult r = c.GetLinkTimeout(v);
             if (check) {
                 EXPECT_EQ(v, 32000);
             }
             return r;
         }},
        {"SetLinkTimeout",
         kGen3,
         {0xC3, 0x02, 0xFF, 0xFF},
         0,
         {},
         [](Communicator& c, bool) { return c.SetLinkTimeout(0xFFFF); }},
        {"GetInquiryScan",
         kGen3,
         {0xC4, 0x00},
         0xC4,
         {0x08, 0x00, 0x00, 0x12},
         [](Communicator& c, bool check) {
             // The interval comes before the window: 08 00 is 2048 and 00 12 is 18. For setting, a
             // pair of zeros turns the scan off, while a single zero is refused.
             std::uint16_t interval = 0, window = 0;
             const CommResult r = c.GetInquiryScan(interval, window);
             if (check) {
                 EXPECT_EQ(interval, 2048);
                 EXPECT_EQ(window, 18);
             }
             return r;
         }},
        {"SetInquiryScan",
         kGen3,
         {0xC5, 0x04, 0x10, 0x00, 0x00, 0x12},
         0,
         {},
         [](Communicator& c, bool) { return c.SetInquiryScan(4096, 18); }},
        {"SetInquiryScanOff",
         kGen3,
         {0xC5, 0x04, 0x00, 0x00, 0x00, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetInquiryScan(0, 0); }},
        {"GetPageScan",
         kGen3,
         {0xC6, 0x00},
         0xC6,
         {0x00, 0x12, 0x10, 0x00},
         [](Communicator& c, bool check) {
             // Same order as the inquiry scan, with the small number first this time: 00 12 is an
             // interval of 18 and 10 00 a window of 4096. The read hands out a window larger than
             // the interval without objecting.
             std::uint16_t interval = 0, window = 0;
             const CommResult r = c.GetPageScan(interval, window);
             if (check) {
                 EXPECT_EQ(interval, 18);
                 EXPECT_EQ(window, 4096);
             }
             return r;
         }},
        {"SetPageScan",
         kGen3,
         {0xC7, 0x04, 0x08, 0x00, 0x00, 0x20},
         0,
         {},
         [](Communicator& c, bool) { return c.SetPageScan(2048, 32); }},
        {"GetSniffMode",
         kGen3,
         {0xC8, 0x00},
         0xC8,
         {0x03, 0x20, 0x01, 0x90, 0x00, 0x04, 0x00, 0x02},
         [](Communicator& c, bool check) {
             // Four 16-bit numbers with the maximum before the minimum: 03 20 is 800, 01 90 is
             // 400, then 4 attempts and a timeout of 2. Mixing up the first two would still give
             // plausible numbers, which is why they differ here.
             SniffModeSettings s;
             const CommResult r = c.GetSniffMode(s);
             if (check) {
                 EXPECT_EQ(s.maxInterval, 800);
                 EXPECT_EQ(s.minInterval, 400);
                 EXPECT_EQ(s.attempt, 4);
                 EXPECT_EQ(s.timeout, 2);
             }
             return r;
         }},
        {"SetSniffMode",
         kGen3,
         {0xC9, 0x08, 0xFF, 0xFF, 0x00, 0x01, 0x7F, 0xFF, 0x7F, 0xFF},
         0,
         {},
         [](Communicator& c, bool) {
             // The upper edges. The maximum interval may use all 16 bits, but attempt and timeout
             // end at 32767 (7F FF); 32768 is refused for both.
             return c.SetSniffMode({0xFFFF, 1, 32767, 32767});
         }},
        {"SetSniffModeOffWithAnyMinimum",
         kGen3,
         {0xC9, 0x08, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00},
         0,
         {},
         [](Communicator& c, bool) {
             // A maximum of 0 turns sniff mode off. The minimum is then not judged and is sent as
             // given, here 5, but a timeout other than 0 is refused in that state.
             return c.SetSniffMode({0, 5, 0, 0});
         }},
        {"GetParkMode",
         kGen3,
         {0xCA, 0x00},
         0xCA,
         {0x00, 0x10, 0x00, 0x08},
         [](Communicator& c, bool check) {
             // The maximum comes first, as in sniff mode. Setting takes both as zero for off,
             // while zero in just one of them is a bad parameter.
             std::uint16_t beaconMax = 0, beaconMin = 0;
             const CommResult r = c.GetParkMode(beaconMax, beaconMin);
             if (check) {
                 EXPECT_EQ(beaconMax, 16);
                 EXPECT_EQ(beaconMin, 8);
             }
             return r;
         }},
        {"SetParkMode",
         kGen3,
         {0xCB, 0x04, 0x00, 0x10, 0x00, 0x08},
         0,
         {},
         [](Communicator& c, bool) { return c.SetParkMode(16, 8); }},
        {"SetParkModeOff",
         kGen3,
         {0xCB, 0x04, 0x00, 0x00, 0x00, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetParkMode(0, 0); }},
        {"GetClassOfDevice",
         kGen3,
         {0xCC, 0x00},
         0xCC,
         {0x00, 0x5A, 0x02, 0x0C},
         [](Communicator& c, bool check) {
             // Four bytes, high byte first. The leading zero byte is part of the frame and must be
             // sent too when setting.
             std::uint32_t v = 0;
             const CommResult r = c.GetClassOfDevice(v);
             if (check) {
                 EXPECT_EQ(v, 0x005A020Cu);
             }
             return r;
         }},
        {"SetClassOfDevice",
         kGen3,
         {0xCD, 0x04, 0x00, 0x1F, 0x00, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetClassOfDevice(0x001F0000); }},
        {"GetDefaultTxPower",
         kGen3,
         {0xD2, 0x00},
         0xD2,
         {0xFF, 0xE5},
         [](Communicator& c, bool check) {
             // Power is signed: FF E5 is 65509 as an unsigned number and -27 as a signed 16-bit
             // one. Decoding into a wider type without the sign would return a large positive
             // power.
             std::int16_t v = 0;
             const CommResult r = c.GetDefaultTxPower(v);
             if (check) {
                 EXPECT_EQ(v, -27);
             }
             return r;
         }},
        {"GetMaxTxPower",
         kGen3,
         {0xD4, 0x00},
         0xD4,
         {0x00, 0x11},
         [](Communicator& c, bool check) {
             // The positive counterpart: 00 11 is 17. The two power reads differ only in their
             // opcode.
             std::int16_t v = 0;
             const CommResult r = c.GetMaxTxPower(v);
             if (check) {
                 EXPECT_EQ(v, 17);
             }
             return r;
         }},
        {"GetSerialEmulation",
         kGen3,
         {0xD6, 0x00},
         0xD6,
         {0x02},
         [](Communicator& c, bool check) {
             std::uint8_t v = 0;
             const CommResult r = c.GetSerialEmulation(v);
             if (check) {
                 EXPECT_EQ(v, 2);
             }
             return r;
         }},
        {"SetSerialEmulation",
         kGen3,
         {0xD7, 0x01, 0x02},
         0,
         {},
         [](Communicator& c, bool) { return c.SetSerialEmulation(2); }},
        {"GetQualityOfService",
         kGen3,
         {0xDA, 0x00},
         0xDA,
         {0x01, 0x00, 0x00, 0x27, 0x10},
         [](Communicator& c, bool check) {
             // A mode byte and then a 32-bit latency: 00 00 27 10 is 10000. The set row uses
             // 100000, which is 00 01 86 A0 and would not fit into 16 bits.
             std::uint8_t mode = 0;
             std::uint32_t latency = 0;
             const CommResult r = c.GetQualityOfService(mode, latency);
             if (check) {
                 EXPECT_EQ(mode, 1);
                 EXPECT_EQ(latency, 10000u);
             }
             return r;
         }},
        {"SetQualityOfService",
         kGen3,
         {0xDB, 0x05, 0x02, 0x00, 0x01, 0x86, 0xA0},
         0,
         {},
         [](Communicator& c, bool) { return c.SetQualityOfService(2, 100000); }},
    };
}

// The four gain reads share one form: a u16.
CommandCase GainRead(const char* name, std::uint8_t opcode, CommResult (Communicator::*get)(std::uint16_t&))
{
    // The opcode serves twice, as the request and as the key under which the module stores the
    // data. The method pointer is captured by value because the lambda is kept in the row and runs
    // long after this function has returned. The stored bytes 01 02 must read as 0x0102; in the
    // wrong order they would give 0x0201.
    return {name, kGen3, {opcode, 0x00}, opcode, {0x01, 0x02}, [get](Communicator& c, bool check) {
                std::uint16_t v = 0;
                const CommResult r = (c.*get)(v);
                if (check) {
                    EXPECT_EQ(v, 0x0102);
                }
                return r;
            }};
}

std::vector<CommandCase> CodecGains()
{
    // The reads differ only in opcode and method, so they share GainRead. The two set commands
    // send the gain as 16 bits, so 5 goes out as 00 05.
    return {
        GainRead("GetMaxOutputGain", 0xF2, &Communicator::GetMaxOutputGain),
        GainRead("GetOutputGain", 0xF3, &Communicator::GetOutputGain),
        GainRead("GetMaxInputGain", 0xF5, &Communicator::GetMaxInputGain),
        GainRead("GetInputGain", 0xF6, &Communicator::GetInputGain),
        {"SetOutputGain",
         kGen3,
         {0xF4, 0x02, 0x00, 0x05},
         0,
         {},
         [](Communicator& c, bool) { return c.SetOutputGain(5); }},
        {"SetInputGain",
         kGen3,
         {0xF7, 0x02, 0x00, 0x03},
         0,
         {},
         [](Communicator& c, bool) { return c.SetInputGain(3); }},
    };
}

std::vector<CommandCase> Generation3()
{
    // Several opcodes here come back in the generation-4 table with another meaning, such as 0x62
    // to 0x66 and 0xF0. The payload of InitiatePairing is the address followed by the passkey
    // without a separator: 6 and 16 bytes make the length 22, or 0x16.
    return {
        {"StartInquiry3",
         kGen3,
         {0x60, 0x06, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x01},
         0,
         {},
         [](Communicator& c, bool check) {
             // The six payload bytes are the duration 12 (0C), a 32-bit zero and the flag as 01.
             // No answer is read, so the state moves to running as soon as the request has been
             // sent.
             const CommResult r = c.StartInquiry3(12, 0, true);
             if (check) {
                 EXPECT_EQ(c.SearchState(), SEARCH_RUNNING);
             }
             return r;
         },
         CommResult::Ok,
         false,
         true},
        {"CancelInquiry3",
         kGen3,
         {0x80, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.CancelInquiry3(); },
         CommResult::Echoed,
         false},
        {"GetPairedDevice3",
         kGen3,
         {0x62, 0x00},
         0x62,
         AddressBytes(kAddress),
         [](Communicator& c, bool check) {
             // An answer with six bytes is an address; the next row covers the answer with none.
             BtAddress a{};
             const CommResult r = c.GetPairedDevice3(a);
             if (check) {
                 EXPECT_EQ(a, kAddress);
             }
             return r;
         }},
        {"GetPairedDevice3NonePaired",
         kGen3,
         {0x62, 0x00},
         0x62,
         {},
         [](Communicator& c, bool check) {
             // Filled with ones so that the zeros checked below must have been written by the
             // command. An empty answer means no device is paired: the call succeeds with an
             // all-zero address, and a caller has to test for that address rather than for an
             // error.
             BtAddress a{1, 1, 1, 1, 1, 1};
             const CommResult r = c.GetPairedDevice3(a);
             if (check) {
                 EXPECT_EQ(a, BtAddress{});
                 EXPECT_EQ(c.StatusCode(), 0); // not a status error
             }
             return r;
         }},
        {"AcceptPairing",
         kGen3,
         Concat({0x63, 0x04}, Text("1234")),
         0,
         {},
         [](Communicator& c, bool check) {
             // Ok means only that the module took the passkey. The pairing itself is still open,
             // which is what the waiting state records.
             const CommResult r = c.AcceptPairing("1234");
             if (check) {
                 EXPECT_EQ(c.PairingState(), PAIRING_WAITING);
             }
             return r;
         }},
        {"InitiatePairing",
         kGen3,
         Concat(Concat({0x64, 0x16}, AddressBytes(kAddress)), Text(std::string(16, '7'))),
         0,
         {},
         [](Communicator& c, bool) { return c.InitiatePairing(kAddress, QByteArray(16, '7')); }},
        {"GetSecurity",
         kGen3,
         {0x66, 0x00},
         0x66,
         {0x01, 0x00, 0x01},
         [](Communicator& c, bool check) {
             // Starts at 9 because both 0 and 1 are expected values. With a start of 0, an
             // authentication byte that was never stored would go unnoticed.
             std::uint8_t encryption = 9, authentication = 9, passkey = 9;
             const CommResult r = c.GetSecurity(encryption, authentication, passkey);
             if (check) {
                 EXPECT_EQ(encryption, 1);
                 EXPECT_EQ(authentication, 0);
                 EXPECT_EQ(passkey, 1);
             }
             return r;
         }},
        {"SetSecurity",
         kGen3,
         {0x67, 0x03, 0x01, 0x01, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetSecurity(1, 1, 0); }},
        {"GetPasskey3",
         kGen3,
         {0x68, 0x00},
         0x68,
         Text("0000"),
         [](Communicator& c, bool check) {
             ModuleText<16> passkey;
             const CommResult r = c.GetPasskey3(passkey);
             if (check) {
                 EXPECT_EQ(passkey.toByteArray(), "0000");
             }
             return r;
         }},
        {"SetPasskey3",
         kGen3,
         Concat({0x69, 0x06}, Text("123456")),
         0,
         {},
         [](Communicator& c, bool) { return c.SetPasskey3("123456"); }},
        {"GetScoSettings",
         kGen3,
         {0xF0, 0x00},
         0xF0,
         {0x01, 0x00, 0x80},
         [](Communicator& c, bool check) {
             // A switch and a 16-bit packet type, high byte first: 00 80 is 0x80, and the set row
             // sends 0x100 as 01 00. Not every type is allowed when setting; 0x10 is refused.
             std::uint8_t enabled = 0;
             std::uint16_t type = 0;
             const CommResult r = c.GetScoSettings(enabled, type);
             if (check) {
                 EXPECT_EQ(enabled, 1);
                 EXPECT_EQ(type, 0x80);
             }
             return r;
         }},
        {"SetScoSettings",
         kGen3,
         {0xF1, 0x03, 0x01, 0x01, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetScoSettings(1, 0x100); }},
    };
}

std::vector<CommandCase> Generation4()
{
    // Used both as the answer to the read and as the payload of the write, so the two rows
    // together show that a table survives a round trip unchanged. Its 12 bytes give the length 0C.
    const SimBytes powerTable = {0x01, 0x01, 0x00, 0x10, 0x00, 0x20, 0x00, 0x04, 0x00, 0x02, 0x00, 0x64};
    // Sixteen bytes, split as 1, 4, 4, 2, 2, 1 and 2. The bandwidths are 00 00 1F 40, or 8000, the
    // latency is 00 0A, or 10, and the last two bytes are the packet type 0x0380.
    const SimBytes sync = {0x01, 0x00, 0x00, 0x1F, 0x40, 0x00, 0x00, 0x1F,
                           0x40, 0x00, 0x0A, 0x00, 0x60, 0x02, 0x03, 0x80};
    return {
        {"StartInquiry4",
         kGen4,
         {0x60, 0x0C, 0x00, 0x9E, 0x8B, 0x00, 0x05, 0x30, 0x00, 0x5A, 0x02, 0x0C, 0x01, 0x00},
         0,
         {},
         [](Communicator& c, bool check) {
             // The payload is 4 + 1 + 1 + 4 + 1 + 1 = 12 bytes, with both the access code and the
             // device class sent as 32 bits. The third argument is tried at 48, its highest
             // accepted value. Unlike StartInquiry3, sending leaves the search requested, not yet
             // running.
             const CommResult r = c.StartInquiry4(0x9E8B00, 5, 48, 0x005A020C, 1, 0);
             if (check) {
                 EXPECT_EQ(c.SearchState(), SEARCH_REQUESTED);
             }
             return r;
         },
         CommResult::Ok,
         false,
         true},
        {"CancelInquiry4",
         kGen4,
         {0x80, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.CancelInquiry4(); },
         CommResult::Echoed,
         false,
         true},
        {"GetSecurityMode",
         kGen4,
         {0x62, 0x00},
         0x62,
         {0x03, 0x01},
         [](Communicator& c, bool check) {
             // Two bytes, security before encryption. The generation-3 read of security settings
             // has three and another opcode, so the two are not interchangeable.
             std::uint8_t security = 0, encryption = 0;
             const CommResult r = c.GetSecurityMode(security, encryption);
             if (check) {
                 EXPECT_EQ(security, 3);
                 EXPECT_EQ(encryption, 1);
             }
             return r;
         }},
        {"SetSecurityMode",
         kGen4,
         {0x63, 0x02, 0x02, 0x00},
         0,
         {},
         [](Communicator& c, bool) { return c.SetSecurityMode(2, 0); }},
        {"GetPasskey4",
         kGen4,
         {0x64, 0x00},
         0x64,
         Text("9876"),
         [](Communicator& c, bool check) {
             ModuleText<16> passkey;
             const CommResult r = c.GetPasskey4(passkey);
             if (check) {
                 EXPECT_EQ(passkey.toByteArray(), "9876");
             }
             return r;
         }},
        {"SetPasskey4",
         kGen4,
         Concat({0x65, 0x10}, Text(std::string(16, 'k'))),
         0,
         {},
         [](Communicator& c, bool) { return c.SetPasskey4(QByteArray(16, 'k')); }},
        {"GetPairedDevice4",
         kGen4,
         {0x66, 0x00},
         0x66,
         AddressBytes(kAddress),
         [](Communicator& c, bool check) {
             BtAddress a{};
             const CommResult r = c.GetPairedDevice4(a);
             if (check) {
                 EXPECT_EQ(a, kAddress);
             }
             return r;
         }},
        {"GetPairedDevice4NonePaired",
         kGen4,
         {0x66, 0x00},
         0x66,
         {},
         [](Communicator& c, bool check) {
             // The same rule as in generation 3, under another opcode: no data means no paired
             // device, reported as success with an address of zeros.
             BtAddress a{1, 1, 1, 1, 1, 1};
             const CommResult r = c.GetPairedDevice4(a);
             if (check) {
                 EXPECT_EQ(a, BtAddress{});
             }
             return r;
         }},
        {"GetPowerTable",
         kGen4,
         {0xDE, 0x00},
         0xDE,
         powerTable,
         [powerTable](Communicator& c, bool check) {
             // The lambda keeps its own copy of the expected table, because the local one is gone
             // when the rows are used.
             PowerTableData table;
             const CommResult r = c.GetPowerTable(table);
             if (check) {
                 // Only the first `length` bytes of the buffer belong to the answer, so the
                 // comparison stops there.
                 EXPECT_EQ(SimBytes(table.bytes.begin(), table.bytes.begin() + table.length), powerTable);
             }
             return r;
         }},
        {"SetPowerTable",
         kGen4,
         Concat({0xDF, 0x0C}, powerTable),
         0,
         {},
         [powerTable](Communicator& c, bool) { return c.SetPowerTable(powerTable); }},
        {"SetPowerTableWithoutStates",
         kGen4,
         {0xDF, 0x01, 0x00},
         0,
         {},
         [](Communicator& c, bool) {
             // A single zero byte is the shortest table that is accepted. An empty one is refused,
             // and so are two zero bytes.
             const std::uint8_t none[] = {0x00};
             return c.SetPowerTable(none);
         }},
        {"GetSyncConnection",
         kGen4,
         {0xF0, 0x00},
         0xF0,
         sync,
         [](Communicator& c, bool check) {
             // Checks every field of the 16 bytes, since one field read with the wrong width would
             // move all those after it.
             SyncConnectionSettings s;
             const CommResult r = c.GetSyncConnection(s);
             if (check) {
                 EXPECT_EQ(s.enabled, 1);
                 EXPECT_EQ(s.transmitBandwidth, 8000u);
                 EXPECT_EQ(s.receiveBandwidth, 8000u);
                 EXPECT_EQ(s.maxLatency, 10);
                 EXPECT_EQ(s.voiceSetting, 0x60);
                 EXPECT_EQ(s.retransmissionEffort, 2);
                 EXPECT_EQ(s.packetType, 0x0380);
             }
             return r;
         }},
        {"SetSyncConnection",
         kGen4,
         Concat({0xF1, 0x10}, sync),
         0,
         {},
         [](Communicator& c, bool) {
             // The same values as the read row in the same order, so the encoder must give back
             // exactly the bytes that the decoder was fed.
             return c.SetSyncConnection({1, 8000, 8000, 10, 0x60, 2, 0x0380});
         }},
    };
}

// Each row runs once per TEST_P, under names such as
// Identity/CommandTest.RefusalByStatusIsAStatusError/GetArticleNumber. A new table needs a line of
// its own here, or its rows never run.
INSTANTIATE_TEST_SUITE_P(Identity, CommandTest, ::testing::ValuesIn(IdentityAndNames()), CaseName);
INSTANTIATE_TEST_SUITE_P(Connection, CommandTest, ::testing::ValuesIn(ConnectionAndSerial()), CaseName);
INSTANTIATE_TEST_SUITE_P(Radio, CommandTest, ::testing::ValuesIn(RadioAndLink()), CaseName);
INSTANTIATE_TEST_SUITE_P(Gains, CommandTest, ::testing::ValuesIn(CodecGains()), CaseName);
INSTANTIATE_TEST_SUITE_P(Gen3, CommandTest, ::testing::ValuesIn(Generation3()), CaseName);
INSTANTIATE_TEST_SUITE_P(Gen4, CommandTest, ::testing::ValuesIn(Generation4()), CaseName);

// ---- Transmit power: the module's applied value replaces the caller's -----------------------------------

TEST(TxPowerTest, AppliedPowerReplacesTheCallersValue)
{
    // These two commands are not in the table because their argument is input and output at once.
    // Each entry pairs the set opcode with the get opcode under which the module keeps the result.
    const struct
    {
        std::uint8_t set, get;
        CommResult (Communicator::*call)(std::int16_t&);
    } forms[] = {{0xD3, 0xD2, &Communicator::SetDefaultTxPower}, {0xD5, 0xD4, &Communicator::SetMaxTxPower}};
    for (const auto& form : forms) {
        // 20 and -90 are the outermost values accepted; 21 and -91 are refused in the argument
        // test. The 4 lies in between.
        for (const std::int16_t wanted : {std::int16_t{20}, std::int16_t{-90}, std::int16_t{4}}) {
            // The cast to int makes the opcode print as a number; a std::uint8_t would be written
            // as a character.
            SCOPED_TRACE(testing::Message() << "opcode " << int(form.set) << " power " << wanted);
            // A new module for each value, so that request 0 below belongs to this call and no
            // power is left over from the last one.
            LinkOnSim link(kGen3);
            // A copy, because the call overwrites its argument while the wanted value is still
            // needed to check the frame.
            std::int16_t power = wanted;
            ASSERT_EQ((link.comm.*form.call)(power), CommResult::Ok);
            // Going through the unsigned type gives the two's complement bytes without shifting a
            // negative number: -90 becomes 0xFFA6 and is sent as FF A6.
            const auto w = static_cast<std::uint16_t>(wanted);
            EXPECT_EQ(link.sim.requests().at(0), (SimBytes{form.set, 0x02, static_cast<std::uint8_t>(w >> 8),
                                                           static_cast<std::uint8_t>(w)}));
            // Asks the module what it really stored. The caller's variable is compared with this
            // and not with the wanted value, since the module may settle on another power.
            const SimBytes applied = link.sim.with([&](ModuleSimulator& m) { return m.Setting(form.get); });
            ASSERT_EQ(applied.size(), 2u);
            // The shift works on int, so the cast back to 16 bits is what restores the sign: FF A6
            // is 65446 first and then -90.
            EXPECT_EQ(power, static_cast<std::int16_t>((applied[0] << 8) | applied[1]));
        }
    }
}

// ---- Argument checks: refused before anything is sent ---------------------------------------------------

TEST(ArgumentCheckTest, OutOfRangeArgumentsSendNothing)
{
    // The empty text and the zero-filled tables are locals; the lambdas that use them capture by
    // reference, which holds because they are all called within this test.
    const QByteArray none;
    const std::uint8_t table2[2] = {};
    const std::uint8_t table13[13] = {};
    const std::uint8_t table46[46] = {};
    // Most entries take a valid call and push one argument just past its limit: 33 characters
    // where 32 fit, 19 where 18 fit, 21 where 20 fit, 17 where 16 fit. When a limit changes, the
    // entry here and the row at the edge in the tables have to change together.
    const std::vector<std::pair<const char*, std::function<CommResult(Communicator&)>>> refused = {
        {"SetDeviceName empty", [&](Communicator& c) { return c.SetDeviceName(none); }},
        {"SetDeviceName 33", [](Communicator& c) { return c.SetDeviceName(QByteArray(33, 'x')); }},
        {"SetServiceName empty", [&](Communicator& c) { return c.SetServiceName(none); }},
        {"SetServiceName 19", [](Communicator& c) { return c.SetServiceName(QByteArray(19, 'x')); }},
        {"SetConnectNotification empty", [&](Communicator& c) { return c.SetConnectNotification(1, none); }},
        {"SetConnectNotification 21",
         [](Communicator& c) { return c.SetConnectNotification(1, QByteArray(21, 'x')); }},
        {"SetDisconnectNotification empty",
         [&](Communicator& c) { return c.SetDisconnectNotification(1, none); }},
        {"SetDisconnectNotification 21",
         [](Communicator& c) { return c.SetDisconnectNotification(1, QByteArray(21, 'x')); }},
        {"SetHcmMode 2", [](Communicator& c) { return c.SetHcmMode(2); }},
        {"SetDeviceMode 0", [](Communicator& c) { return c.SetDeviceMode(0); }},
        {"SetDeviceMode 3", [](Communicator& c) { return c.SetDeviceMode(3); }},
        {"SetSerialSettings baud 0",
         [](Communicator& c) {
             // Baud indexes start at 1. The other four fields are valid, so only the index can
             // cause the refusal; the entries that follow vary one field at a time in the same
             // way.
             return c.SetSerialSettings({0, 0, 0, 8, 1});
         }},
        {"SetSerialSettings baud 12",
         [](Communicator& c) {
             return c.SetSerialSettings({12, 0, 0, 8, 1});
         }},
        {"SetSerialSettings flow 2",
         [](Communicator& c) {
             return c.SetSerialSettings({5, 2, 0, 8, 1});
         }},
        {"SetSerialSettings parity 3",
         [](Communicator& c) {
             return c.SetSerialSettings({5, 0, 3, 8, 1});
         }},
        {"SetSerialSettings data 4",
         [](Communicator& c) {
             // Data bits are checked on both sides, 4 here and 9 next, while the tables show 7
             // being read and 8 being set.
             return c.SetSerialSettings({5, 0, 0, 4, 1});
         }},
        {"SetSerialSettings data 9",
         [](Communicator& c) {
             return c.SetSerialSettings({5, 0, 0, 9, 1});
         }},
        {"SetSerialSettings stop 0",
         [](Communicator& c) {
             return c.SetSerialSettings({5, 0, 0, 8, 0});
         }},
        {"SetSerialSettings stop 3",
         [](Communicator& c) {
             return c.SetSerialSettings({5, 0, 0, 8, 3});
         }},
        {"SetRemoteServerChannel 2", [](Communicator& c) { return c.SetRemoteServerChannel(2, 1); }},
        {"SetUserBaudrate 1 0", [](Communicator& c) { return c.SetUserBaudrate(1, 0); }},
        {"SetUserBaudrate 1 6145", [](Communicator& c) { return c.SetUserBaudrate(1, 6145); }},
        {"SetUserBaudrate 2 100", [](Communicator& c) { return c.SetUserBaudrate(2, 100); }},
        {"SetPerformanceMode 0", [](Communicator& c) { return c.SetPerformanceMode(0); }},
        {"SetPerformanceMode 3", [](Communicator& c) { return c.SetPerformanceMode(3); }},
        {"SetInquiryScan 20 0", [](Communicator& c) { return c.SetInquiryScan(20, 0); }},
        {"SetInquiryScan 17 17", [](Communicator& c) { return c.SetInquiryScan(17, 17); }},
        {"SetInquiryScan 4097 18", [](Communicator& c) { return c.SetInquiryScan(4097, 18); }},
        {"SetPageScan 0 20", [](Communicator& c) { return c.SetPageScan(0, 20); }},
        {"SetSniffMode max 0",
         [](Communicator& c) {
             // A maximum of 0 means off, and then a timeout of 1 does not fit. The minimum of 5 is
             // not the cause, as the accepted row with {0, 5, 0, 0} shows.
             return c.SetSniffMode({0, 5, 0, 1});
         }},
        {"SetSniffMode min 0",
         [](Communicator& c) {
             // With a maximum other than 0 the mode is on, and then neither the minimum nor, in
             // the next entry, the attempt may be 0.
             return c.SetSniffMode({10, 0, 1, 0});
         }},
        {"SetSniffMode attempt 0",
         [](Communicator& c) {
             return c.SetSniffMode({10, 5, 0, 0});
         }},
        {"SetSniffMode attempt 32768",
         [](Communicator& c) {
             // One above the accepted 32767. The field itself could hold the value, so the limit
             // has to be checked explicitly.
             return c.SetSniffMode({10, 5, 32768, 0});
         }},
        {"SetSniffMode timeout 32768",
         [](Communicator& c) {
             return c.SetSniffMode({10, 5, 1, 32768});
         }},
        {"SetParkMode 0 5", [](Communicator& c) { return c.SetParkMode(0, 5); }},
        {"SetParkMode 5 0", [](Communicator& c) { return c.SetParkMode(5, 0); }},
        {"SetSerialEmulation 3", [](Communicator& c) { return c.SetSerialEmulation(3); }},
        {"SetSecurity encryption 2", [](Communicator& c) { return c.SetSecurity(2, 0, 0); }},
        {"SetSecurity authentication 2", [](Communicator& c) { return c.SetSecurity(0, 2, 0); }},
        {"SetSecurity passkey 2", [](Communicator& c) { return c.SetSecurity(0, 0, 2); }},
        {"SetPasskey3 empty", [&](Communicator& c) { return c.SetPasskey3(none); }},
        {"SetPasskey3 17", [](Communicator& c) { return c.SetPasskey3(QByteArray(17, '1')); }},
        {"SetPasskey4 empty", [&](Communicator& c) { return c.SetPasskey4(none); }},
        {"SetPasskey4 17", [](Communicator& c) { return c.SetPasskey4(QByteArray(17, '1')); }},
        {"SetScoSettings enabled 2", [](Communicator& c) { return c.SetScoSettings(2, 0x80); }},
        {"SetScoSettings type 0x10", [](Communicator& c) { return c.SetScoSettings(1, 0x10); }},
        {"SetPowerTable 0", [](Communicator& c) { return c.SetPowerTable({}); }},
        {"SetPowerTable 2", [&](Communicator& c) { return c.SetPowerTable(table2); }},
        {"SetPowerTable 13", [&](Communicator& c) { return c.SetPowerTable(table13); }},
        {"SetPowerTable 46", [&](Communicator& c) { return c.SetPowerTable(table46); }},
        {"SetSyncConnection enabled 2",
         [](Communicator& c) {
             // All other fields are zero, so the switch value 2 is what the entry is about.
             return c.SetSyncConnection({2, 0, 0, 0, 0, 0, 0});
         }},
        {"AcceptPairing empty", [&](Communicator& c) { return c.AcceptPairing(none); }},
        {"InitiatePairing 17",
         [](Communicator& c) { return c.InitiatePairing(kAddress, QByteArray(17, '1')); }},
        {"StartInquiry3 0", [](Communicator& c) { return c.StartInquiry3(0, 0, true); }},
        {"StartInquiry3 31", [](Communicator& c) { return c.StartInquiry3(31, 0, true); }},
        {"StartInquiry4 0", [](Communicator& c) { return c.StartInquiry4(0x9E8B33, 10, 0, 0, 0, 0); }},
        {"StartInquiry4 49", [](Communicator& c) { return c.StartInquiry4(0x9E8B33, 10, 49, 0, 0, 0); }},
    };
    // One generation-3 link serves the commands of both generations. That works because a refused
    // call never reaches the module, so the profile plays no part.
    LinkOnSim link(kGen3);
    // Kept for the check after the loop: a refused StartInquiry must not leave the program
    // believing that a search is on.
    const int searchState = link.comm.SearchState();
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(link.comm), CommResult::BadParameter);
    }
    // The power setters stand apart because they need a variable to write to. After a refusal that
    // variable must still hold the caller's value, as there is no applied power to report.
    for (const std::int16_t power : {std::int16_t{-91}, std::int16_t{21}}) {
        std::int16_t value = power;
        EXPECT_EQ(link.comm.SetDefaultTxPower(value), CommResult::BadParameter);
        EXPECT_EQ(link.comm.SetMaxTxPower(value), CommResult::BadParameter);
        EXPECT_EQ(value, power);
    }
    EXPECT_EQ(link.comm.SearchState(), searchState);
    EXPECT_EQ(link.comm.ResultText(CommResult::BadParameter), QStringLiteral("Bad parameter"));
    // The module has seen nothing; a Ping afterwards is the first request it gets.
    EXPECT_EQ(link.comm.Ping(), CommResult::Echoed);
    // No waiting is needed here. The line keeps its order, so once the Ping has been answered, any
    // frame sent by an earlier call would already have been counted.
    EXPECT_EQ(link.sim.requests().size(), 1u);
}

} // namespace
