// The Connection, Notification and HCM pages in the real main window with both simulated generation-4
// modules: what a whole write sends for them after a read, the file round trip, a passkey that would be
// refused stopping the write before anything is sent, and values loaded into the generation-4 pages never
// blocking the write of a generation-3 module.

#include "ConEpSetHandler.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"

#include <QLineEdit>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Gen4Window : public MainWindowFixture
{
protected:
    // The frames of the set commands of these three pages, in order.
    std::vector<Frame> framesOfThesePages()
    {
        static const std::vector<std::uint8_t> opcodes{0x13, 0x27, 0x17, 0x19, 0x65, 0x63, 0x23, 0x25, 0x03};
        std::vector<Frame> frames;
        for (const Frame& f : sim->requests())
            if (std::find(opcodes.begin(), opcodes.end(), f.at(0)) != opcodes.end())
                frames.push_back(f);
        return frames;
    }
    // The frames from the first of `opcode` on.
    std::vector<Frame> framesFrom(std::uint8_t opcode)
    {
        const std::vector<Frame> frames = sim->requests();
        const auto first = std::find_if(frames.begin(), frames.end(),
                                        [opcode](const Frame& f) { return f.at(0) == opcode; });
        return {first, frames.end()};
    }
};

TEST_F(Gen4Window, WholeWriteAfterAReadSendsWhatWasRead)
{
    struct Row
    {
        const char* profile;
        std::vector<Frame> frames;
    };
    const Row rows[] = {
        // Master with channel 3, security "Service" with its passkey, point-to-point encryption;
        // notifications in modes 1 and 3; HCM after the UART data.
        {"qz345-4.01",
         {{0x13, 1, 1},
          {0x27, 2, 1, 3},
          {0x17, 6, 0x00, 0x1E, 0x3D, 0x58, 0xA0, 0x07},
          {0x65, 4, '2', '4', '6', '8'},
          {0x63, 2, 2, 1},
          {0x23, 8, 1, 'C', 'O', 'N', 'N', 'E', 'C', 'T'},
          {0x25, 11, 3, 'N', 'O', ' ', 'C', 'A', 'R', 'R', 'I', 'E', 'R'},
          {0x03, 1, 1}}},
        // Slave accepting one unit, "Non secure" (no passkey); the closed notification sends the address;
        // HCM not allowed and unchanged: left out.
        {"p5-4.00",
         {{0x13, 1, 2},
          {0x19, 6, 0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13},
          {0x63, 2, 1, 0},
          {0x23, 2, 0, 0},
          {0x25, 2, 2, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        readFirst(row.profile);
        ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
        EXPECT_EQ(framesOfThesePages(), row.frames);

        // What the window saves it loads back unchanged.
        const QByteArray saved = MainForm->SettingsFileBytes();
        EXPECT_TRUE(saved.contains("# Connection settings\r\n"));
        EXPECT_TRUE(saved.contains("# Notification settings\r\n"));
        EXPECT_TRUE(saved.contains("# HCM settings\r\n"));
        MainForm->LoadSettings(SettingsFile(saved));
        EXPECT_EQ(MainForm->SettingsFileBytes(), saved);
        DestroyForms();
    }
    CreateForms(); // for TearDown
}

// A passkey that SetPasskey4 would refuse stops the write at validation, as master too: nothing is sent
// and the Connection page comes to the front.
TEST_F(Gen4Window, PasskeyTheModuleWouldRefuseStopsTheWriteFirst)
{
    readFirst("qz345-4.01");
    control<QLineEdit>("ConEpPinCodeText")->clear();
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorLines,
              QStringList{QStringLiteral(
                  "When the device is configured to require PIN code, a PIN code must be entered")});
    EXPECT_EQ(currentPage(), QStringLiteral("con_epTab"));
    EXPECT_TRUE(sim->requests().empty());
}

// A failed command of the page brings the page to the front.
TEST_F(Gen4Window, FailedPasskeyWriteShowsItsCode)
{
    readFirst("qz345-4.01");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x65, SimFault::status(253)); });
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::CommunicationError);
    EXPECT_EQ(errorCaption, QStringLiteral("Error - communication (0x0265)"));
    EXPECT_EQ(currentPage(), QStringLiteral("con_epTab"));
}

// The generation-4 pages are not written to a generation-3 module: what a file put into them never stops
// that module's write.
TEST_F(Gen4Window, Generation4ValuesNeverBlockAGeneration3Write)
{
    readFirst("qz345-3.02");
    MainForm->LoadSettings(SettingsFile("Connection established notification enabled: Yes\r\n"
                                        "Connection established notification mode: Notification\r\n"
                                        "Connection established notification: \r\n"
                                        "Allowed to switch to HCM: No\r\n"));
    EXPECT_EQ(MainForm->FullWrite(), Outcome::Done);
    EXPECT_TRUE(framesFrom(0x23).empty());
    EXPECT_TRUE(framesFrom(0x03).empty());
}

} // namespace
