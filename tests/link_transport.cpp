// The command transport against the simulator on a pseudo-terminal: Ping, time-outs, wrong and short
// answers, status errors and their texts, a line closed in the middle of a command, a paced line, and
// whole searches and pairings of both generations as a module reports them.

#include "Communicator.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kGen3 = "qz345-3.02";
constexpr const char* kGen4 = "qz345-4.01";

// Tests call Connect themselves because the profile differs between them. The simulator is
// replaced by each Connect, with its faults, settings and list of requests, while the serial line
// and the Communicator live for the whole test. The simulator is declared first and so destroyed
// last, after the line that has its device open.
class TransportTest : public ::testing::Test
{
protected:
    // A test that connects a second time closes the serial line first, since the same mSerial is
    // opened again on the new simulator's device.
    void Connect(const char* profile, bool paced = false)
    {
        sim = std::make_unique<SimOnPty>(profile, paced);
        serial.device = sim->device();
        serial.baudrate = mBaud38400;
        serial.databits = mData8;
        serial.WriteTimeout = 1000;
        ASSERT_EQ(serial.Open(), 0);
        comm.SetSerial(&serial);
        // Tests that expect a missing answer lower this first to stay short, or raise it to show
        // that a command returned before its time-out.
        comm.SetAnswerTimeout(1s);
    }
    void Fault(std::uint8_t opcode, const SimFault& fault)
    {
        sim->with([&](ModuleSimulator& m) { m.SetFault(opcode, fault); });
    }

    std::unique_ptr<SimOnPty> sim;
    mSerial serial;
    Communicator comm;
};

// ---- Ping ----------------------------------------------------------------------------------------------

TEST_F(TransportTest, PingCountsAnyEchoOfItsOpcode)
{
    Connect(kGen3);
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
    EXPECT_EQ(sim->requests().at(0), (SimBytes{0x01, 0x04, 0xFF, 0x00, 0x55, 0xAA}));

    Fault(0x01, SimFault::status(0x00, 1)); // [0x01][1][0x00]
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
    Fault(0x01, SimFault::opcode(0x02, 1)); // [0x02][1][0x01]
    EXPECT_EQ(comm.Ping(), CommResult::BadResponse);
    comm.SetAnswerTimeout(100ms);
    Fault(0x01, SimFault::noAnswer(1));
    EXPECT_EQ(comm.Ping(), CommResult::Timeout);
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
}

// ---- Failures of an answer ------------------------------------------------------------------------------

TEST_F(TransportTest, NoAnswerTimesOutAfterTheAnswerTimeOut)
{
    Connect(kGen3);
    comm.SetAnswerTimeout(100ms);
    Fault(0x1C, SimFault::noAnswer());
    ModuleText<32> name;
    name.length = 3;
    const auto start = Clock::now();
    EXPECT_EQ(comm.GetDeviceName(name), CommResult::Timeout);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 100ms);
    EXPECT_LT(elapsed, 1s);
    EXPECT_EQ(name.length, 3);
    EXPECT_EQ(comm.ResultText(CommResult::Timeout), QStringLiteral("Communication timeout"));
}

TEST_F(TransportTest, AnotherOpcodeIsABadResponseEvenWithStatusOne)
{
    Connect(kGen3);
    Fault(0x14, SimFault::opcode(0x15));
    ModuleSerialSettings settings;
    settings.baudIndex = 9;
    EXPECT_EQ(comm.GetSerialSettings(settings), CommResult::BadResponse);
    EXPECT_EQ(settings.baudIndex, 9);
    EXPECT_EQ(comm.ResultText(CommResult::BadResponse), QStringLiteral("Got invalid response"));
}

TEST_F(TransportTest, CutAnswersTimeOutAndShortSuccessAnswersAreBad)
{
    Connect(kGen3);
    comm.SetAnswerTimeout(100ms);
    // The line stops after some bytes of the answer: it never completes.
    for (const std::size_t sent : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE(sent);
        Fault(0x14, SimFault::shortAnswer(sent, 1));
        ModuleSerialSettings settings;
        EXPECT_EQ(comm.GetSerialSettings(settings), CommResult::Timeout);
    }
    // A complete answer with status 1 whose data is too short for the command.
    const struct
    {
        std::uint8_t opcode;
        SimBytes data;
    } shortData[] = {
        {0x14, {0x05, 0x01, 0x00}}, {0x42, {0x00, 0x07, 0x80}}, {0x40, {}}, {0xC8, {0x00, 0x10}}};
    for (const auto& answer : shortData) {
        sim->with([&](ModuleSimulator& m) { m.SetSetting(answer.opcode, answer.data); });
    }
    ModuleSerialSettings settings;
    settings.baudIndex = 9;
    EXPECT_EQ(comm.GetSerialSettings(settings), CommResult::BadResponse);
    EXPECT_EQ(settings.baudIndex, 9);
    BtAddress address{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(comm.GetLocalAddress(address), CommResult::BadResponse);
    EXPECT_EQ(address, (BtAddress{1, 2, 3, 4, 5, 6}));
    std::array<std::uint8_t, 12> info{};
    EXPECT_EQ(comm.GetProductInfo(info), CommResult::BadResponse);
    SniffModeSettings sniff;
    EXPECT_EQ(comm.GetSniffMode(sniff), CommResult::BadResponse);
    // The link is in step afterwards.
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
}

TEST_F(TransportTest, StatusErrorsCarryTheirText)
{
    Connect(kGen3);
    const struct
    {
        int status;
        const char* text;
    } statuses[] = {{17, "Connection complete"},
                    {18, "Connection timeout"},
                    {19, "Connection cancelled"},
                    {20, "Connection cancelled"},
                    {21, "Connection service not supported"},
                    {22, "Connection failed"},
                    {23, "Connection disconnect"},
                    {24, "Connection disconnect abnormal"},
                    {25, "Data req error - no space"},
                    {224, "Pairing timeout"},
                    {225, "Pairing failed"},
                    {226, "Pairing cancelled"},
                    {227, "Pairing error"},
                    {252, "RF not ready"},
                    {253, "Command invalid parameter"},
                    {254, "Command failed"},
                    {255, "Command error"}};
    for (const auto& s : statuses) {
        SCOPED_TRACE(s.status);
        Fault(0x1C, SimFault::status(static_cast<std::uint8_t>(s.status), 1));
        ModuleText<32> name;
        name.length = 7;
        EXPECT_EQ(comm.GetDeviceName(name), CommResult::StatusError);
        EXPECT_EQ(name.length, 7);
        EXPECT_EQ(comm.StatusCode(), s.status);
        EXPECT_EQ(comm.StatusText(), QString::fromLatin1(s.text));
        EXPECT_EQ(comm.ResultText(CommResult::StatusError),
                  QStringLiteral("Status error - ") + QString::fromLatin1(s.text));
    }
    // A status the table does not know is named by its number, not by the text of the last known one.
    Fault(0x1D, SimFault::status(100, 1));
    EXPECT_EQ(comm.SetDeviceName("x"), CommResult::StatusError);
    EXPECT_EQ(comm.StatusCode(), 100);
    EXPECT_EQ(comm.StatusText(), QStringLiteral("unknown status 100"));
    EXPECT_EQ(comm.ResultText(CommResult::StatusError), QStringLiteral("Status error - unknown status 100"));
}

TEST(ResultTextTest, TextsOfTheResultCodes)
{
    Communicator comm;
    EXPECT_EQ(comm.StatusText(), QString());
    EXPECT_EQ(comm.ResultText(CommResult::StatusError), QStringLiteral("Status error - "));
    comm.DescribeStatus(3); // not in the table: named by its number
    EXPECT_EQ(comm.StatusText(), QStringLiteral("unknown status 3"));
    EXPECT_EQ(comm.ResultText(CommResult::BadParameter), QStringLiteral("Bad parameter"));
    EXPECT_EQ(comm.ResultText(CommResult::Ok), QStringLiteral("unknown error"));
    EXPECT_EQ(comm.ResultText(static_cast<CommResult>(7)), QStringLiteral("unknown error"));
}

TEST_F(TransportTest, FailedSetKeepsTheCallersPower)
{
    Connect(kGen3);
    Fault(0xD3, SimFault::status(252));
    std::int16_t power = 4;
    EXPECT_EQ(comm.SetDefaultTxPower(power), CommResult::StatusError);
    EXPECT_EQ(power, 4);
    EXPECT_EQ(comm.StatusText(), QStringLiteral("RF not ready"));
}

// ---- The line ---------------------------------------------------------------------------------------------

TEST_F(TransportTest, LineClosedDuringACommandEndsItAtOnce)
{
    Connect(kGen3);
    comm.SetAnswerTimeout(4s);
    Fault(0x1C, SimFault::closeLine());
    ModuleText<32> name;
    const auto start = Clock::now();
    EXPECT_EQ(comm.GetDeviceName(name), CommResult::Timeout);
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_TRUE(serial.LineFailed());
    // Later commands come back at once too, and the event readers deliver nothing.
    const auto again = Clock::now();
    EXPECT_EQ(comm.Ping(), CommResult::Timeout);
    EXPECT_EQ(comm.PollInquiry3(), comm.SearchState());
    EXPECT_EQ(comm.PollInquiry4(), comm.SearchState());
    EXPECT_EQ(comm.PollPairingResult(), PAIRING_WAITING);
    EXPECT_LT(Clock::now() - again, 500ms);
}

TEST_F(TransportTest, AnswersAssembleOverAPacedLine)
{
    Connect(kGen3, true);
    const std::string name(32, 'P');
    sim->with([&](ModuleSimulator& m) { m.SetSetting(0x1C, SimBytes(name.begin(), name.end())); });
    ModuleText<32> got;
    ASSERT_EQ(comm.GetDeviceName(got), CommResult::Ok);
    EXPECT_EQ(got.toByteArray(), QByteArray::fromStdString(name));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(comm.Ping(), CommResult::Echoed);
    }
}

TEST_F(TransportTest, EndSessionIsAnswered)
{
    Connect(kGen4);
    EXPECT_EQ(comm.EndSession(), CommResult::Ok);
    EXPECT_EQ(sim->requests().back(), (SimBytes{0x50, 0x00}));
}

// After a command that got no answer, the end of the session still goes out but waits at most half a
// second; on a line that has failed it is not sent at all.
TEST_F(TransportTest, EndSessionAfterAMissedAnswerWaitsHalfASecondAndOnAFailedLineNotAtAll)
{
    Connect(kGen3);
    comm.SetAnswerTimeout(3s);
    Fault(0x1C, SimFault::noAnswer());
    Fault(0x50, SimFault::noAnswer());
    ModuleText<32> name;
    EXPECT_EQ(comm.GetDeviceName(name), CommResult::Timeout);
    auto start = Clock::now();
    EXPECT_EQ(comm.EndSession(), CommResult::Timeout);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(sim->requests().back(), (SimBytes{0x50, 0x00}));
    EXPECT_EQ(comm.AnswerTimeout(), 3s);
    // An answered command gives the end its whole time-out again.
    sim->with([](ModuleSimulator& m) { m.ClearFaults(); });
    EXPECT_EQ(comm.Ping(), CommResult::Echoed);
    EXPECT_EQ(comm.EndSession(), CommResult::Ok);

    Fault(0x1C, SimFault::closeLine());
    EXPECT_EQ(comm.GetDeviceName(name), CommResult::Timeout);
    ASSERT_TRUE(serial.LineFailed());
    const auto sent = sim->requests().size();
    start = Clock::now();
    EXPECT_EQ(comm.EndSession(), CommResult::Timeout);
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(sim->requests().size(), sent);
    EXPECT_EQ(serial.LastErrorCode, 4) << "the line's failure stays the reason";
}

// ---- Searches and pairing as the module reports them
// -------------------------------------------------------

std::vector<RemoteDevice> SomeDevices()
{
    // The addresses ascend, and Search3AsTheModuleReportsIt relies on it: it sorts what it found
    // by address and then compares by index. A device added here has to keep that order.
    RemoteDevice phone;
    phone.address = {0x00, 0x1A, 0x7D, 0x01, 0x02, 0x03};
    phone.name = "Phone";
    phone.classOfDevice = 0x5A020C;
    phone.clockOffset = 0x1234;
    phone.rssi = -55;
    // The name stays empty on purpose: a generation 3 search gives it back empty, a generation 4
    // record shows "N/A".
    RemoteDevice nameless;
    nameless.address = {0x00, 0x1A, 0x7D, 0x04, 0x05, 0x06};
    nameless.classOfDevice = 0x1F00;
    RemoteDevice headset;
    headset.address = {0x00, 0x1A, 0x7D, 0x07, 0x08, 0x09};
    headset.name = "Headset with a long name";
    headset.classOfDevice = 0x240404;
    return {phone, nameless, headset};
}

struct Found3
{
    BtAddress address;
    std::string name;
};

TEST_F(TransportTest, Search3AsTheModuleReportsIt)
{
    Connect(kGen3);
    const std::vector<RemoteDevice> devices = SomeDevices();
    sim->with([&](ModuleSimulator& m) {
        m.SetRemoteDevices(devices);
        m.SetReportInterval(5ms);
        m.SetInquiryUnit(10ms);
    });
    ASSERT_EQ(comm.StartInquiry3(12, 0, true), CommResult::Ok);

    std::vector<Found3> found;
    int state = comm.SearchState();
    const auto deadline = Clock::now() + 5s;
    while (state != SEARCH_ENDED_EMPTY && Clock::now() < deadline) {
        state = comm.PollInquiry3(); // gathers for up to the 20 ms event window
        if (state == SEARCH_FOUND || state == SEARCH_ENDED_FOUND) {
            Found3 f;
            std::array<char, 32> name{};
            ASSERT_GE(comm.TakeInquiryResult3(f.address, name), 0);
            f.name = std::string(name.data(), qstrnlen(name.data(), name.size()));
            found.push_back(f);
            state = comm.SearchState();
        }
    }
    EXPECT_EQ(state, SEARCH_ENDED_EMPTY);
    // Devices reported together are taken last first: compare in address order.
    std::sort(found.begin(), found.end(),
              [](const Found3& a, const Found3& b) { return a.address < b.address; });
    ASSERT_EQ(found.size(), devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(SimAddress(found[i].address), devices[i].address);
        EXPECT_EQ(found[i].name, devices[i].name);
    }
}

TEST_F(TransportTest, Search4AsTheModuleReportsIt)
{
    Connect(kGen4);
    const std::vector<RemoteDevice> devices = SomeDevices();
    sim->with([&](ModuleSimulator& m) {
        m.SetRemoteDevices(devices);
        m.SetReportInterval(5ms);
        m.SetInquiryUnit(10ms);
    });
    ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 4, 0, 1, 1), CommResult::Ok);
    int state = comm.SearchState();
    const auto deadline = Clock::now() + 5s;
    while (state != SEARCH_ENDED_FOUND && state != SEARCH_ENDED_EMPTY && Clock::now() < deadline) {
        serial.WaitForReadable(100);
        state = comm.PollInquiry4();
    }
    ASSERT_EQ(state, SEARCH_ENDED_FOUND);

    std::array<InquiryRecord4, Communicator::MaxRecords4> records{};
    ASSERT_EQ(comm.CopyInquiryResults4(records, 0), static_cast<int>(devices.size()));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SimAddress(records[i].address), devices[i].address);
        EXPECT_EQ(records[i].classOfDevice, devices[i].classOfDevice);
        EXPECT_EQ(records[i].clockOffset, devices[i].clockOffset);
        EXPECT_EQ(records[i].pageScanRepetitionMode, devices[i].pageScanRepetitionMode);
        EXPECT_EQ(records[i].pageScanMode, devices[i].pageScanMode);
        EXPECT_EQ(static_cast<std::int16_t>(records[i].rssi), devices[i].rssi);
        EXPECT_EQ(records[i].Name().toStdString(), devices[i].name.empty() ? "N/A" : devices[i].name);
    }
}

// A line that fails during a search ends it at the next poll, with the devices found so far, whichever
// generation searches.
TEST_F(TransportTest, AFailedLineEndsASearchAtOnce)
{
    for (const char* profile : {kGen3, kGen4}) {
        SCOPED_TRACE(profile);
        Connect(profile);
        sim->with([](ModuleSimulator& m) {
            m.SetRemoteDevices(SomeDevices());
            m.SetReportInterval(10ms);
            m.SetInquiryUnit(1s); // the module would report the end only after many seconds
        });
        const bool generation4 = profile == kGen4;
        ASSERT_EQ(generation4 ? comm.StartInquiry4(0x9E8B33, 10, 10, 0, 0, 0)
                              : comm.StartInquiry3(12, 0, true),
                  CommResult::Ok);
        const auto poll = [&] { return generation4 ? comm.PollInquiry4() : comm.PollInquiry3(); };
        const auto held = [&] {
            return generation4 ? comm.InquiryRecordCount4() : comm.HeldInquiryResults3();
        };
        const auto deadline = Clock::now() + 5s;
        while (held() == 0 && Clock::now() < deadline) {
            poll();
        }
        ASSERT_GT(held(), 0);

        sim->hangUp();
        const auto start = Clock::now();
        int state = poll();
        while (state != SEARCH_ENDED_FOUND && Clock::now() < deadline) {
            state = poll();
        }
        EXPECT_EQ(state, SEARCH_ENDED_FOUND);
        EXPECT_LT(Clock::now() - start, 500ms);
        EXPECT_TRUE(comm.LineFailed());
        EXPECT_GT(held(), 0) << "the devices found stay";
        serial.Close();
    }
}

TEST_F(TransportTest, CancelledSearchesEndWithinAHundredPolls)
{
    for (const char* profile : {kGen3, kGen4}) {
        SCOPED_TRACE(profile);
        Connect(profile);
        const bool gen4 = std::string(profile) == kGen4;
        sim->with([&](ModuleSimulator& m) {
            m.SetRemoteDevices(SomeDevices());
            m.SetReportInterval(2s); // nothing reported before the cancel
        });
        if (gen4) {
            ASSERT_EQ(comm.StartInquiry4(0x9E8B33, 10, 48, 0, 1, 1), CommResult::Ok);
            EXPECT_EQ(comm.CancelInquiry4(), CommResult::Echoed);
        } else {
            ASSERT_EQ(comm.StartInquiry3(30, 0, true), CommResult::Ok);
            EXPECT_EQ(comm.CancelInquiry3(), CommResult::Echoed);
        }
        int state = comm.SearchState();
        for (int poll = 0; poll < 100 && state != SEARCH_ENDED_EMPTY && state != SEARCH_ENDED_FOUND; ++poll) {
            if (gen4) {
                serial.WaitForReadable(10);
                state = comm.PollInquiry4();
            } else {
                state = comm.PollInquiry3();
            }
        }
        EXPECT_EQ(state, SEARCH_ENDED_EMPTY);
        ASSERT_EQ(serial.Close(), 0);
    }
}

TEST_F(TransportTest, PairingOutcomesAsTheModuleReportsThem)
{
    Connect(kGen3);
    const struct
    {
        std::uint8_t outcome;
        int state;
    } outcomes[] = {{1, PAIRING_PAIRED},
                    {224, PAIRING_TIMED_OUT},
                    {225, PAIRING_FAILED},
                    {226, PAIRING_CANCELLED},
                    {227, PAIRING_ERROR}};
    for (const auto& o : outcomes) {
        SCOPED_TRACE(int(o.outcome));
        sim->with([&](ModuleSimulator& m) {
            m.SetPairingOutcome(o.outcome);
            m.SetPairingDelay(30ms);
        });
        ASSERT_EQ(comm.InitiatePairing(BtAddress{0x00, 0x1A, 0x7D, 0x01, 0x02, 0x03}, "1234"),
                  CommResult::Ok);
        int state = comm.PairingState();
        const auto deadline = Clock::now() + 3s;
        while (state == PAIRING_WAITING && Clock::now() < deadline) {
            state = comm.PollPairingResult();
        }
        EXPECT_EQ(state, o.state);
    }
}

} // namespace
