// The device searches of both generations without any widget, against the simulator on a pseudo-terminal:
// each device arrives once, in the order the module reported it, then the end with its reason; a stop, a
// deadline, a stop asked for and a refused start each end the search once, with the module's cancel sent
// once where a search ran.

#include "DeviceSearch3.h"
#include "DeviceSearch4.h"
#include "SimOnPty.h"
#include "mSerial.h"

#include <QDeadlineTimer>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 8s; // what a step may take at most; none waits for it unless something is wrong

RemoteDevice device(std::uint8_t last, std::string name)
{
    RemoteDevice d;
    d.address = {0x00, 0x11, 0x22, 0x33, 0x44, last};
    d.name = std::move(name);
    return d;
}

const std::vector<RemoteDevice> kDevices = {device(7, "Alpha"), device(3, "Bravo Car Kit"), device(9, "Cue")};

std::vector<BtAddress> addressesOf(const std::vector<RemoteDevice>& devices)
{
    std::vector<BtAddress> addresses;
    for (const RemoteDevice& d : devices)
        addresses.push_back(d.address);
    return addresses;
}

// What a listener of a search heard.
struct Heard
{
    std::vector<BtAddress> found;
    std::vector<QByteArray> names;
    std::vector<SearchEnd> ended;
};

template <class Search, class Record>
void listen(Search& search, Heard& heard)
{
    QObject::connect(&search, &Search::Found, &search, [&heard](const Record& record) {
        heard.found.push_back(record.address);
        if constexpr (std::is_same_v<Record, deviceType>)
            heard.names.push_back(record.name);
        else
            heard.names.push_back(record.Name());
    });
    QObject::connect(&search, &Search::Ended, &search,
                     [&heard](SearchEnd why) { heard.ended.push_back(why); });
}

bool waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer until(kPatience);
    SearchWaits::WaitForEvents([&] { return condition() || until.hasExpired(); });
    return condition();
}

class CoreSearch : public ::testing::Test
{
protected:
    void connectTo(const std::string& profile)
    {
        sim = std::make_unique<SimOnPty>(profile);
        serial = std::make_unique<mSerial>();
        serial->device = sim->device();
        serial->baudrate = mBaud38400;
        serial->databits = mData8;
        ASSERT_EQ(serial->Open(), 0) << serial->LastErrorText.toStdString();
        comm.SetSerial(serial.get());
        comm.SetAnswerTimeout(500ms);
        sim->with([](ModuleSimulator& m) {
            m.SetRemoteDevices(kDevices);
            m.SetReportInterval(150ms); // each device taken before the next comes
            m.SetInquiryUnit(100ms);
        });
    }
    // The module's searches take long from now on: one device at once, the next far later.
    void slowModule()
    {
        sim->with([](ModuleSimulator& m) {
            m.SetReportInterval(1500ms);
            m.SetInquiryUnit(1000ms);
        });
    }
    std::vector<std::uint8_t> opcodes()
    {
        std::vector<std::uint8_t> sent;
        for (const std::vector<std::uint8_t>& frame : sim->requests())
            sent.push_back(frame.at(0));
        return sent;
    }
    void TearDown() override
    {
        if (serial)
            serial->Close();
    }

    std::unique_ptr<SimOnPty> sim;
    std::unique_ptr<mSerial> serial;
    Communicator comm;
};

} // namespace

// Taking each device before the next comes, the search hands them over in the module's order, each once,
// with its name, and ends once, as the module reported; the records are what was handed over.
TEST_F(CoreSearch, Generation3HandsOverEachDeviceInOrderThenTheReportedEnd)
{
    connectTo("qz345-3.02");
    DeviceSearch3 search;
    search.SetCommunicator(&comm);
    search.SetTick(5ms);
    Heard heard;
    listen<DeviceSearch3, deviceType>(search, heard);

    EXPECT_EQ(search.Run(kPatience), SearchEnd::Reported);
    EXPECT_EQ(heard.found, addressesOf(kDevices));
    EXPECT_EQ(heard.names, (std::vector<QByteArray>{"Alpha", "Bravo Car Kit", "Cue"}));
    EXPECT_EQ(heard.ended, std::vector<SearchEnd>{SearchEnd::Reported});
    EXPECT_FALSE(search.Searching());
    ASSERT_EQ(search.Count(), 3);
    EXPECT_EQ(search.DeviceInRow(1)->address, kDevices[1].address);
    EXPECT_EQ(opcodes(), std::vector<std::uint8_t>{0x60});
}

// In both modes each device is handed over once, in the order found; the RSSI mode shows every record
// again on every tick.
TEST_F(CoreSearch, Generation4HandsOverEachDeviceOnceInOrderThenTheReportedEnd)
{
    connectTo("qz345-4.01");
    for (const std::uint8_t mode : {0, 1}) {
        SCOPED_TRACE(mode ? "RSSI mode" : "standard mode");
        sim->clearRequests();
        DeviceSearch4 search;
        search.SetCommunicator(&comm);
        search.SetTick(20ms);
        Heard heard;
        listen<DeviceSearch4, InquiryRecord4>(search, heard);
        int shown = 0;
        QObject::connect(&search, &DeviceSearch4::Shown, &search, [&shown] { ++shown; });
        InquiryParameters4 parameters;
        parameters.inquiryMode = mode;
        parameters.inquiryLength = 5;

        EXPECT_EQ(search.Run(parameters, kPatience), SearchEnd::Reported);
        EXPECT_EQ(heard.found, addressesOf(kDevices));
        EXPECT_EQ(heard.ended, std::vector<SearchEnd>{SearchEnd::Reported});
        EXPECT_FALSE(search.Searching());
        ASSERT_EQ(search.Count(), 3);
        EXPECT_EQ(search.Records()[2].address, kDevices[2].address);
        if (mode)
            EXPECT_GT(shown, 3);
        else
            EXPECT_EQ(shown, 3);
        EXPECT_EQ(opcodes(), std::vector<std::uint8_t>{0x60});
    }
}

// However a running search is ended before the module's end (Stop after the first device, the deadline of
// a run, a stop asked for during a run), the cancel goes out once and the end is heard once, with its
// reason; what was found stays.
TEST_F(CoreSearch, EveryStopCancelsOnceAndEndsOnceWithItsReason)
{
    enum class How
    {
        Stop,
        Deadline,
        AskedDuringRun
    };
    const struct Case
    {
        const char* profile;
        How how;
        SearchEnd expected;
    } cases[] = {
        {"qz345-3.02", How::Stop, SearchEnd::Asked},
        {"qz345-3.02", How::Deadline, SearchEnd::Deadline},
        {"qz345-3.02", How::AskedDuringRun, SearchEnd::Asked},
        {"qz345-4.01", How::Stop, SearchEnd::Asked},
        {"qz345-4.01", How::Deadline, SearchEnd::Deadline},
        {"qz345-4.01", How::AskedDuringRun, SearchEnd::Asked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " case " + std::to_string(static_cast<int>(c.how)));
        connectTo(c.profile);
        slowModule();
        Heard heard;
        const bool gen4 = std::string(c.profile).ends_with("4.01");
        DeviceSearch3 search3;
        DeviceSearch4 search4;
        search3.SetCommunicator(&comm);
        search4.SetCommunicator(&comm);
        search3.SetTick(5ms);
        search4.SetTick(20ms);
        listen<DeviceSearch3, deviceType>(search3, heard);
        listen<DeviceSearch4, InquiryRecord4>(search4, heard);
        const auto firstFound = [&heard] { return !heard.found.empty(); };
        InquiryParameters4 parameters;
        parameters.inquiryLength = 10; // 10 s of the slow module
        switch (c.how) {
        case How::Stop:
            if (gen4)
                ASSERT_TRUE(search4.Start(parameters));
            else
                search3.Start();
            ASSERT_TRUE(waitFor(firstFound));
            EXPECT_TRUE(gen4 ? search4.Stop() : search3.Stop());
            break;
        case How::Deadline:
            if (gen4) {
                parameters.inquiryLength = 1; // the run's deadline: 1.28 s and the margin
                sim->with([](ModuleSimulator& m) { m.SetInquiryUnit(10s); });
                EXPECT_EQ(search4.Run(parameters, 0ms), c.expected);
            } else {
                EXPECT_EQ(search3.Run(400ms), c.expected);
            }
            break;
        case How::AskedDuringRun:
            EXPECT_EQ(gen4 ? search4.Run(parameters, kPatience, firstFound)
                           : search3.Run(kPatience, firstFound),
                      c.expected);
            EXPECT_EQ(heard.found.size(), 1u);
            break;
        }
        EXPECT_EQ(heard.ended, std::vector<SearchEnd>{c.expected});
        EXPECT_FALSE(search3.Searching() || search4.Searching());
        EXPECT_EQ(opcodes(), (std::vector<std::uint8_t>{0x60, 0x80}));
        serial->Close();
    }
}

// A start the module refuses is heard as refused, once, and nothing is searched or cancelled.
TEST_F(CoreSearch, Generation4RefusedStartEndsOnceAsRefused)
{
    connectTo("qz345-4.01");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x60, SimFault::status(253, 1)); });
    DeviceSearch4 search;
    search.SetCommunicator(&comm);
    Heard heard;
    listen<DeviceSearch4, InquiryRecord4>(search, heard);
    EXPECT_EQ(search.Run(InquiryParameters4{}, kPatience), SearchEnd::Refused);
    EXPECT_TRUE(heard.found.empty());
    EXPECT_EQ(heard.ended, std::vector<SearchEnd>{SearchEnd::Refused});
    EXPECT_FALSE(search.Searching());
    EXPECT_EQ(opcodes(), std::vector<std::uint8_t>{0x60});
}
