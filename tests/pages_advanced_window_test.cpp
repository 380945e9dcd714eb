// The Other, Power save and Power mode table pages in the real main window against the simulator: a read
// followed by a write leaves each module as it was, the power table is checked against the link timeout the
// Other page holds at the time of the write, the advanced pages and their file sections, and F1 on the
// Other page's controls.

#include "Help.h"
#include "MainWindowFixture.h"
#include "OtherSetHandler.h"
#include "PowerSetHandler.h"
#include "SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The module's settings these pages read and write, by get opcode.
constexpr std::uint8_t kSettings[] = {0xC0, 0xC2, 0xC8, 0xCA, 0xCC, 0xD6, 0xDA, 0xDE};

class ReadThenWrite : public MainWindowFixture, public ::testing::WithParamInterface<const char*>
{
};

// With no edit, every setting in effect goes back as it was read.
TEST_P(ReadThenWrite, LeavesTheModuleAsItWas)
{
    readFirst(GetParam());
    std::map<std::uint8_t, SimBytes> before;
    sim->with([&before](ModuleSimulator& m) {
        for (std::uint8_t key : kSettings)
            before[key] = m.Setting(key);
    });
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    sim->with([&before](ModuleSimulator& m) {
        for (std::uint8_t key : kSettings) {
            SCOPED_TRACE(key);
            EXPECT_EQ(m.Setting(key), before[key]);
        }
    });
    const std::vector<std::uint8_t> sent = opcodesSent();
    const std::set<std::uint8_t> written(sent.begin(), sent.end());
    const bool gen4 = MainForm->ProtocolVersion() == 4;
    for (std::uint8_t set : {0xC1, 0xC3, 0xCD, 0xDB})
        EXPECT_TRUE(written.contains(set)) << int{set};
    EXPECT_EQ(written.contains(0xDF), gen4);
    EXPECT_EQ(written.contains(0xC9), !gen4);
    EXPECT_EQ(written.contains(0xCB), !gen4);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ReadThenWrite, ::testing::Values("qz345-3.02", "qz345-4.01", "p5-4.00"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             std::string name = row.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

class AdvancedPages : public MainWindowFixture
{
};

// The link timeout of the power table's check is the Other page's as it stands at the write: loaded,
// edited, or read.
TEST_F(AdvancedPages, PowerTableIsCheckedAgainstTheLinkTimeoutOfTheOtherPageNow)
{
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);                        // the user works the Other page's controls
    EXPECT_EQ(MainForm->powerSetHandler->LinkTimeout, 3200); // handed over before the table's read
    MainForm->LoadSettings(SettingsFile("Link timeout enabled: Yes\r\nLink timeout value: 8000\r\n"
                                        "Power state 1 - Power mode: Sniff\r\n"
                                        "Power state 1 - Min interval: 100\r\n"
                                        "Power state 1 - Max interval: 10000\r\n"
                                        "Power state 1 - Attempt: 1\r\n"
                                        "Power state 1 - Timeout: 0\r\n"
                                        "Power state 1 - Duration: 0\r\n"));
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(currentPage(), QStringLiteral("powerTab"));
    EXPECT_EQ(errorLines,
              QStringList{QStringLiteral("The field \"Minimum interval\" must be less than the \"Link "
                                         "Supervision Timeout\" value on the \"Other\" tab")});
    EXPECT_TRUE(sim->requests().empty());

    // The user moves the bar to 7 seconds: 11200 slots, above the interval.
    control<QSlider>("lstBar")->setValue(7);
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    EXPECT_EQ(sim->with([](ModuleSimulator& m) { return m.Setting(0xC2); }), (SimBytes{0x2B, 0xC0}));
    EXPECT_EQ(sim->with([](ModuleSimulator& m) { return m.Setting(0xDE); }),
              (SimBytes{1, 1, 0x00, 0x64, 0x27, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));

    // Switched off, the link timeout checks nothing.
    control<QCheckBox>("linkTimeoutEnabled")->click();
    MainForm->powerSetHandler->States[0].maxInterval = 60000;
    EXPECT_EQ(MainForm->FullWrite(), Outcome::Done);
}

// Five states in use stop the write before the first page is written.
TEST_F(AdvancedPages, FiveStatesStopTheWriteBeforeAnythingIsSent)
{
    readFirst("qz345-4.01");
    for (auto& state : MainForm->powerSetHandler->States)
        state = {1, 0, 0, 0, 0, 0, 10};
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(currentPage(), QStringLiteral("powerTab"));
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(AdvancedPages, AdvancedGateShowsThePagesOfTheGenerationAndTheirSections)
{
    struct Row
    {
        const char* profile;
        const char* powerPage;
        const char* otherPowerPage;
        const char* powerSection; // after the connection pages, before the Other settings
    };
    for (const Row& row : {Row{"qz345-4.01", "Power mode", "Power save", "# Power mode settings\r\n"},
                           Row{"qz345-3.02", "Power save", "Power mode", "# Power save settings\r\n"}}) {
        SCOPED_TRACE(row.profile);
        readFirst(row.profile);
        EXPECT_FALSE(shownPages().contains(QStringLiteral("Other")));
        const QByteArray basic = MainForm->SettingsFileBytes();
        EXPECT_FALSE(basic.contains("# Other settings"));
        EXPECT_FALSE(basic.contains("# Power save settings"));
        EXPECT_EQ(basic.contains("# Power mode settings"), MainForm->ProtocolVersion() == 4); // always saved

        MainForm->SetAdvancedShown(true);
        EXPECT_TRUE(shownPages().contains(QStringLiteral("Other")));
        EXPECT_TRUE(shownPages().contains(QString::fromLatin1(row.powerPage)));
        EXPECT_FALSE(shownPages().contains(QString::fromLatin1(row.otherPowerPage)));
        const QByteArray advanced = MainForm->SettingsFileBytes();
        const qsizetype power = advanced.indexOf(row.powerSection);
        ASSERT_GE(power, 0);
        EXPECT_LT(power, advanced.indexOf("# Other settings\r\n"));
        EXPECT_FALSE(MainForm->AnyPageModified());
        DestroyForms();
    }
}

// Context 94 serves the Serial page's error and the Other page's handshake controls: F1 on the Other page
// opens its section.
TEST_F(AdvancedPages, HelpOnTheOtherPageOpensItsSections)
{
    readFirst("qz345-3.02");
    MainForm->SetAdvancedShown(true);
    control<QTabWidget>("PageControl1")->setCurrentWidget(MainForm->Tab(OtherPage));
    struct Row
    {
        const char* control;
        int topic;
    };
    for (const Row& row : {Row{"emuSerEnabled", 94}, Row{"emuSerChoose", 94}, Row{"lstBar", 95},
                           Row{"codValueBox", 93}, Row{"comboQoS", 92}, Row{"labelCoD", 93}}) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(MainForm->ContextHelpTopic(control<QWidget>(row.control)), row.topic);
    }
    EXPECT_EQ(Help::TopicUrl(94).fragment(), QStringLiteral("adv3"));
    EXPECT_EQ(MainForm->ContextHelpTopic(nullptr), 91);
    control<QTabWidget>("PageControl1")->setCurrentWidget(MainForm->Tab(SerialPage));
    EXPECT_NE(Help::TopicUrl(94).fragment(), QStringLiteral("adv3"));
    control<QTabWidget>("PageControl1")->setCurrentWidget(MainForm->Tab(PowerSavePage));
    EXPECT_EQ(MainForm->ContextHelpTopic(control<QWidget>("parkBeaMin")), 83);
    EXPECT_EQ(MainForm->ContextHelpTopic(nullptr), 81);
}

} // namespace
