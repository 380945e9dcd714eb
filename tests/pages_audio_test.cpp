// The Audio settings page against the simulator on a pseudo-terminal: when it takes part, what a read
// shows, the frames and progress of a write, the codec gain bars and their checks (shared with the
// synchronous connection page), the settings file's section and load rules; and through the main window,
// a read, an edit and the whole write of an audio module, and a loaded gain the module cannot take.

#include "AudioView.h"
#include "CodecGainBars.h"
#include "CodecGains.h"
#include "Help.h"
#include "MainWindowFixture.h"
#include "PageFixture.h"
#include "ScoSetHandler.h"
#include "UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The gain bar as both audio pages use it.
TEST(CodecGainBar, ShowsTheGainFromZeroAtTheBottomToTheMaximumAtTheTop)
{
    // The bar and labels stand on their own here, with no page around them. GainControls holds
    // only their addresses, so they must outlive it.
    QSlider bar;
    QLabel maxLabel, minLabel, valueLabel;
    const GainControls controls{&bar, &maxLabel, &minLabel, &valueLabel};
    // Set up once for all rows, while Show runs for each row. A row therefore starts with the
    // range and value that the row before it left in the bar.
    CodecGains::SetUpBar(&bar, GainChannel::Input);
    struct Row
    {
        CodecGain gain;
        int value, maximum;
        const char* maxText;
        const char* valueText;
    };
    // The maximum, not the gain, decides between number and N/A: {0, 15} and {0, 0} both hold gain
    // 0, but only the second has nothing to adjust and shows N/A in both labels.
    const Row rows[] = {
        {{2, 7}, 2, 7, "7", "Input gain: 2"},
        {{7, 7}, 7, 7, "7", "Input gain: 7"},
        {{0, 15}, 0, 15, "15", "Input gain: 0"},
        {{0, 0}, 0, 0, "N/A", "Input gain: N/A"},
        // Out of range (from a file): the bar at its nearest end, the label with the gain held.
        {{12, 7}, 7, 7, "7", "Input gain: 12"},
        {{-3, 7}, 0, 7, "7", "Input gain: -3"},
    };
    // The maximum runs 7, 7, 15, 0, 7, 7 over one bar, so Show has to set the range before the
    // value. Going from {0, 0} to {12, 7}, a value set while the maximum is still 0 would be cut
    // to 0, and raising the maximum afterwards would not bring it back to the expected 7.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.valueText);
        CodecGains::Show(controls, GainChannel::Input, row.gain);
        EXPECT_EQ(bar.value(), row.value);
        EXPECT_EQ(bar.maximum(), row.maximum);
        EXPECT_EQ(maxLabel.text(), QString::fromLatin1(row.maxText));
        EXPECT_EQ(minLabel.text(), QStringLiteral("0"));
        EXPECT_EQ(valueLabel.text(), QString::fromLatin1(row.valueText));
    }
    // A vertical slider in Qt has its maximum at the top unless its appearance is inverted, so
    // these two properties together prove the direction without painting anything.
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_FALSE(bar.invertedAppearance()) << "the highest gain must be at the top";
}

// Both ends of the range are allowed: with maximum 7, gains 0 and 7 pass and 8 fails, and -1 fails
// below 0. A maximum of 0 switches the check off, which is why 99 passes. The message is built
// from the channel's name and the maximum held with the gain.
TEST(CodecGainCheck, AGainMustLieWithinTheModulesMaximum)
{
    struct Row
    {
        GainChannel channel;
        CodecGain gain;
        const char* title; // nullptr: accepted
        const char* message;
    };
    const Row rows[] = {
        {GainChannel::Input, {0, 7}, nullptr, nullptr},
        {GainChannel::Input, {7, 7}, nullptr, nullptr},
        {GainChannel::Output, {99, 0}, nullptr, nullptr}, // not adjustable: never sent
        {GainChannel::Input,
         {8, 7},
         "Invalid input gain",
         "The field \"Input gain\" must have a value between 0 - 7 (the maximum the device reports)"},
        {GainChannel::Output,
         {-1, 15},
         "Invalid output gain",
         "The field \"Output gain\" must have a value between 0 - 15 (the maximum the device reports)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gain.Gain);
        const std::optional<GainFault> fault = CodecGains::Check(row.channel, row.gain);
        if (!row.title) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        // Stops the test when there is no fault, since reading the title through an empty optional
        // would be undefined.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->title, QString::fromLatin1(row.title));
        EXPECT_EQ(fault->message, QString::fromLatin1(row.message));
    }
}

// Drives the handler and its view directly, without the main window. Tests that need no module
// skip connect() and work on held values alone. GoogleTest builds a new fixture for each test, so
// no held setting carries over from one test to the next.
class AudioPage : public PageFixture
{
protected:
    // A module whose audio the page serves, its capabilities handed over as the main window does.
    void connect(const std::string& profile = "qz345-3.02", std::uint8_t audioCapable = 1)
    {
        connectTo(profile);
        attach(handler);
        // Two separate flags decide what the page does. The section tests set only this one, as
        // saving and loading need no audio-capable module, whereas AudioCapable at 0 is enough to
        // stop the read, the check and the write.
        handler.FamilyQZ300 = 1;
        handler.AudioCapable = audioCapable;
        // Empties the log, so that a test compares only the frames sent after connecting.
        sim->clearRequests();
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(view, name);
    }
    // Stores the values directly in the handler, past the controls and their limits, so that a
    // test can hold what a user could not set, such as gain 12 of 7. The view is refreshed last,
    // so that the controls show the new values.
    void setHeld(std::uint8_t enabled, std::int32_t type, CodecGain input, CodecGain output)
    {
        handler.ScoEnabled = enabled;
        handler.PacketType = type;
        handler.Input = input;
        handler.Output = output;
        view.UpdateView();
    }
    QByteArray savedSection() { return sectionOf(handler); }

    // Must stay above the view: members are built in the order they are declared and destroyed in
    // reverse, so the handler exists for as long as the view refers to it.
    ScoSetHandler handler;
    AudioView view{handler};
};

TEST_F(AudioPage, ReadShowsTheAudioSettingsWithoutProgressSteps)
{
    connect();
    ASSERT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    view.UpdateView();
    // A frame is the command byte, the payload length and the payload. These reads carry no
    // payload, hence the 0. Comparing the whole list also fixes the order and rules out extra
    // commands.
    EXPECT_EQ(sim->requests(), (std::vector<Frame>{{0xF0, 0}, {0xF2, 0}, {0xF3, 0}, {0xF5, 0}, {0xF6, 0}}));
    // The read leaves the progress bar where it was, in contrast to the write, which moves it by 2
    // or 3 steps.
    EXPECT_EQ(ProgForm->bar()->value(), 0);
    EXPECT_EQ(handler.ScoEnabled, 1);
    EXPECT_EQ(handler.PacketType, ScoSetHandler::HV3);
    EXPECT_TRUE(control<QCheckBox>("checkEnableSCO")->isChecked());
    EXPECT_EQ(control<QComboBox>("comboSCOPacketType")->currentText(), QStringLiteral("HV3"));
    EXPECT_EQ(control<QSlider>("trackInputGain")->value(), 3);
    EXPECT_EQ(control<QSlider>("trackOutputGain")->value(), 5);
    EXPECT_EQ(control<QLabel>("labelOutputGainValue")->text(), QStringLiteral("Output gain: 5"));
    // The bar is usable because two conditions hold: audio is switched on and the input gain has a
    // maximum above 0. EditingTheControls takes each of them away.
    EXPECT_TRUE(control<QSlider>("trackInputGain")->isEnabled());
}

// Outside a QZ300-family module with software 3.02 to 4.0 the page's commands do not apply.
TEST_F(AudioPage, TakesNoPartWithoutTheCapabilities)
{
    connect("qz345-3.02", 0);
    // Both values are wrong on purpose: 0x10 is no known packet type and 9 exceeds 7. If the check
    // below ran, it would fail, so its Done shows that it was skipped and not that it passed.
    setHeld(1, 0x10, {9, 7}, {0, 0});
    EXPECT_EQ(handler.ReadFromDevice(), PageOutcome::Done);
    EXPECT_EQ(handler.ValidateInput(), PageOutcome::Done);
    EXPECT_EQ(handler.WriteToDevice(), PageOutcome::Done);
    EXPECT_TRUE(sim->requests().empty());
    // With the family flag gone too, the settings file is left alone in both directions: the saved
    // section is empty, and the loaded "No" does not replace the 1 held since setHeld.
    handler.FamilyQZ300 = 0;
    EXPECT_EQ(savedSection(), QByteArray());
    handler.LoadFromFile(SettingsFile("SCO Connection enabled: No\r\n"));
    EXPECT_EQ(handler.ScoEnabled, 1);
}

TEST_F(AudioPage, WriteSendsWhatTheModuleCanTake)
{
    struct Row
    {
        const char* name;
        std::uint8_t enabled;
        std::int32_t type;
        CodecGain input, output;
        std::vector<Frame> frames;
        int steps;
    };
    // The payload of 0xF1 is the enabled flag and then the packet type, high byte first: HV3 goes
    // out as 0x00 0x80 and DV as 0x01 0x00. Switched off, the type is sent as 0 although HV2 is
    // held. The output gain (0xF4) goes before the input gain (0xF7), and each is sent only when
    // its maximum is above 0, even with audio off.
    const Row rows[] = {
        {"both gains",
         1,
         ScoSetHandler::HV3,
         {2, 7},
         {6, 7},
         {{0xF1, 3, 1, 0x00, 0x80}, {0xF4, 2, 0, 6}, {0xF7, 2, 0, 2}},
         3},
        {"no output gain",
         1,
         ScoSetHandler::DV,
         {2, 7},
         {6, 0},
         {{0xF1, 3, 1, 0x01, 0x00}, {0xF7, 2, 0, 2}},
         3},
        {"no gains", 1, ScoSetHandler::HV1, {2, 0}, {6, 0}, {{0xF1, 3, 1, 0x00, 0x20}}, 2},
        {"off", 0, ScoSetHandler::HV2, {0, 0}, {7, 7}, {{0xF1, 3, 0, 0, 0}, {0xF4, 2, 0, 7}}, 2},
    };
    connect();
    // The module's maxima as held, so that it takes the gains.
    sim->with([](ModuleSimulator& m) {
        // Both settings are two bytes with the 7 in the second, the same layout as the gains in
        // the write frames.
        m.SetSetting(0xF2, {0, 7});
        m.SetSetting(0xF5, {0, 7});
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim->clearRequests();
        setHeld(row.enabled, row.type, row.input, row.output);
        // The expected steps count from 0, so the progress is prepared anew for each row.
        ProgForm->Prepare(QStringLiteral("Writing settings"), QStringLiteral("Please wait"), 9);
        ASSERT_EQ(handler.ValidateInput(), PageOutcome::Done);
        ASSERT_EQ(handler.WriteToDevice(), PageOutcome::Done);
        EXPECT_EQ(sim->requests(), row.frames);
        // Steps are not the same as frames: "no output gain" sends two frames and makes three
        // steps. In these rows the count is 2, plus 1 when the input gain is adjustable.
        EXPECT_EQ(ProgForm->bar()->value(), row.steps);
    }
}

TEST_F(AudioPage, FailedCommandsShowTheirCodes)
{
    connect();
    // The list names each command the read sends, so a refusal at any point of the sequence is
    // tried.
    expectEachRefusalShowsItsCode({0xF0, 0xF2, 0xF3, 0xF5, 0xF6}, true,
                                  [this] { return handler.ReadFromDevice(); });
    // Both maxima are above 0 so that the write reaches all three commands. With a maximum of 0
    // the gain command would not be sent, and its refusal could not be seen.
    setHeld(1, ScoSetHandler::HV1, {1, 7}, {1, 7});
    expectEachRefusalShowsItsCode({0xF1, 0xF4, 0xF7}, false, [this] { return handler.WriteToDevice(); });
}

// The check box, the list and the bars as the user works them; every change shows the page again.
TEST_F(AudioPage, EditingTheControls)
{
    // Starts with audio off, no packet type and an output gain that cannot be adjusted. The input
    // bar is disabled although its maximum is 7, so being switched off outweighs the maximum.
    setHeld(0, 0, {2, 7}, {3, 0});
    EXPECT_FALSE(control<QSlider>("trackInputGain")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("comboSCOPacketType")->isEnabled());
    // The group shows its state by the colour of its text, so the test compares it with the
    // application's normal text colour.
    EXPECT_NE(control<QGroupBox>("groupCodecGains")->palette().color(QPalette::Active, QPalette::WindowText),
              QApplication::palette().color(QPalette::Active, QPalette::WindowText));

    // Switched on with no packet type chosen: HV1.
    control<QCheckBox>("checkEnableSCO")->click();
    EXPECT_EQ(handler.ScoEnabled, 1);
    // The held type was 0, which is none of the four types the check allows while audio is on.
    // Switching on has to supply one, or the next write would be refused.
    EXPECT_EQ(handler.PacketType, ScoSetHandler::HV1);
    EXPECT_TRUE(control<QSlider>("trackInputGain")->isEnabled());
    EXPECT_FALSE(control<QSlider>("trackOutputGain")->isEnabled()); // no adjustable output gain
    EXPECT_EQ(control<QLabel>("labelOutputGainMax")->text(), QStringLiteral("N/A"));
    EXPECT_EQ(control<QLabel>("labelOutputGainValue")->text(), QStringLiteral("Output gain: N/A"));

    auto* box = control<QComboBox>("comboSCOPacketType");
    // The entries stand in the order HV1, HV2, HV3, DV, so index 3 is DV. The window test below
    // picks index 0 for HV1.
    ChooseEntry(*box, 3);
    EXPECT_EQ(handler.PacketType, ScoSetHandler::DV);

    // The bar moved to the top: the highest gain, shown at once.
    control<QSlider>("trackInputGain")->setValue(7);
    // No UpdateView is called here: the slider's own change has to reach the handler and come back
    // to the label.
    EXPECT_EQ(handler.Input.Gain, 7);
    EXPECT_EQ(control<QLabel>("labelInputGainValue")->text(), QStringLiteral("Input gain: 7"));
    // A flag and not a count: after three edits it is still 1.
    EXPECT_EQ(handler.Modified, 1);
}

// A gain above the module's maximum is shown at the bar's top and stays held as it is: the check before a
// write refuses it, never cuts it. The same for a packet type the command does not know.
TEST_F(AudioPage, ValuesTheWriteWouldRefuseAreFoundByTheCheck)
{
    connect();
    struct Row
    {
        const char* name;
        std::uint8_t enabled;
        std::int32_t type;
        CodecGain input, output;
        const char* title;
        const char* message;
        int help;
    };
    // The first row has audio off and still fails, so the gains are checked whatever the enabled
    // flag says, while packet type 0 is no fault as long as audio is off. In the second row both
    // gains are too high, but only the output gain is reported. The third row has good gains,
    // which leaves the type as the only fault.
    const Row rows[] = {
        {"input gain above the maximum",
         0,
         0,
         {12, 7},
         {1, 7},
         "Invalid input gain",
         "The field \"Input gain\" must have a value between 0 - 7 (the maximum the device reports)",
         113},
        {"output gain checked first",
         1,
         ScoSetHandler::HV1,
         {12, 7},
         {16, 15},
         "Invalid output gain",
         "The field \"Output gain\" must have a value between 0 - 15 (the maximum the device reports)",
         113},
        {"unknown packet type",
         1,
         0x10,
         {1, 7},
         {1, 7},
         "Invalid SCO packet type",
         "The field \"SCO packet type\" must be HV1, HV2, HV3 or DV when audio (SCO) connection is enabled",
         112},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setHeld(row.enabled, row.type, row.input, row.output);
        // Showing gain 12 puts the bar at 7. If that move were taken for a user's edit, 7 would be
        // written back over the held 12 and the check below would find nothing to refuse.
        EXPECT_EQ(handler.Input.Gain, row.input.Gain) << "showing changed the held gain";
        ShownError shown;
        // Has to come before the check, because the dialog appears while ValidateInput is running.
        expectErrorDialog(shown);
        EXPECT_EQ(handler.ValidateInput(), PageOutcome::Failed);
        EXPECT_EQ(shown.title, QString::fromLatin1(row.title));
        EXPECT_EQ(shown.lines, QStringList{QString::fromLatin1(row.message)});
        EXPECT_EQ(shown.helpTopic, row.help);
        if (row.input.Gain > row.input.Max) {
            EXPECT_EQ(control<QSlider>("trackInputGain")->value(), 7) << "shown at the top";
        }
    }
    // connect() emptied the log, so this covers all three refused rows.
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(AudioPage, SectionOfTheSettingsFile)
{
    handler.FamilyQZ300 = 1;
    // A new handler has audio off, and then the enabled line is the only setting written. The two
    // blank lines that close the section are part of the format.
    EXPECT_EQ(savedSection(), QByteArray("# Audio settings\r\nSCO Connection enabled: No\r\n\r\n\r\n"));
    setHeld(1, ScoSetHandler::HV2, {3, 7}, {5, 7});
    EXPECT_EQ(savedSection(), QByteArray("# Audio settings\r\n"
                                         "SCO Connection enabled: Yes\r\n"
                                         "SCO Packet type: HV2\r\n"
                                         "Codec input gain: 3\r\n"
                                         "Codec output gain: 5\r\n"
                                         "\r\n\r\n"));
    // Type 0 has no text to write and the input gain has maximum 0, so both lines are left out. By
    // the load rules, a missing line leaves the held value as it is.
    setHeld(1, 0, {3, 0}, {5, 7});
    EXPECT_EQ(savedSection(), QByteArray("# Audio settings\r\n"
                                         "SCO Connection enabled: Yes\r\n"
                                         "Codec output gain: 5\r\n"
                                         "\r\n\r\n"));
}

TEST_F(AudioPage, LoadRules)
{
    struct Row
    {
        const char* name;
        QByteArray file;
        std::uint8_t enabled;
        std::int32_t type;
        int inputGain, outputGain;
    };
    // An expected HV3, 2 or 3 means that the held value was left alone. The enabled line decides
    // whether the section is read at all, and any text other than exactly "Yes" counts as off.
    // Type names are compared with their case, so "hv2" is unknown. Gain 0 is taken and -1
    // ignored, while 40 is taken for the check before a write to refuse.
    const Row rows[] = {
        {"whole section",
         "SCO Connection enabled: Yes\r\nSCO Packet type: DV\r\nCodec input gain: 6\r\n"
         "Codec output gain: 0\r\n",
         1, ScoSetHandler::DV, 6, 0},
        {"without CR", "SCO Connection enabled: Yes\nSCO Packet type: HV1\n", 1, ScoSetHandler::HV1, 2, 3},
        // Off with other lines (not a file the page writes) still takes them.
        {"off takes the other lines too",
         "SCO Connection enabled: No\r\nSCO Packet type: DV\r\nCodec input gain: 6\r\n", 0, ScoSetHandler::DV,
         6, 3},
        {"off alone leaves the rest", "SCO Connection enabled: No\r\n", 0, ScoSetHandler::HV3, 2, 3},
        {"without the enabled line nothing is read", "SCO Packet type: DV\r\nCodec input gain: 6\r\n", 1,
         ScoSetHandler::HV3, 2, 3},
        {"other text is off", "SCO Connection enabled: yes\r\n", 0, ScoSetHandler::HV3, 2, 3},
        {"unknown type and -1 gain leave theirs",
         "SCO Connection enabled: Yes\r\nSCO Packet type: hv2\r\nCodec input gain: -1\r\n", 1,
         ScoSetHandler::HV3, 2, 3},
        {"gain above the maximum is taken",
         "SCO Connection enabled: Yes\r\nCodec input gain: 40\r\n"
         "Max input gain: 99\r\n",
         1, ScoSetHandler::HV3, 40, 3},
    };
    handler.FamilyQZ300 = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Restores the same starting values for each row, so that nothing loaded by an earlier row
        // can pass for an unchanged value.
        setHeld(1, ScoSetHandler::HV3, {2, 7}, {3, 7});
        EXPECT_EQ(handler.LoadFromFile(SettingsFile(row.file)), PageOutcome::Done);
        EXPECT_EQ(handler.ScoEnabled, row.enabled);
        EXPECT_EQ(handler.PacketType, row.type);
        EXPECT_EQ(handler.Input.Gain, row.inputGain);
        EXPECT_EQ(handler.Output.Gain, row.outputGain);
        EXPECT_EQ(handler.Input.Max, 7) << "the maximum comes only from the module";
    }
}

// Through the main window on an audio module of generation 3.
class AudioWindow : public MainWindowFixture
{
};

TEST_F(AudioWindow, ReadEditAndWholeWrite)
{
    // The module must be read first: the edits below change only the packet type and the output
    // gain, and the write sends the input gain as it was read.
    readFirst("qz345-3.02");
    // The audio page is among the advanced pages, so it has to be shown before the test can look
    // for it.
    MainForm->SetAdvancedShown(true);
    ASSERT_TRUE(shownPages().contains(QStringLiteral("Audio settings")));
    auto* box = control<QComboBox>("comboSCOPacketType");
    ChooseEntry(*box, 0);
    control<QSlider>("trackOutputGain")->setValue(6);
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    std::vector<Frame> audio;
    // A full write sends the commands of other pages too. Those of the audio page lie at 0xF0 and
    // above, so the rest is filtered out.
    for (const Frame& frame : sim->requests())
        if (frame.at(0) >= 0xF0)
            audio.push_back(frame);
    // The input gain is sent as 3 although nobody edited it, because the page writes all its
    // settings and not just the changed ones.
    EXPECT_EQ(audio, (std::vector<Frame>{{0xF1, 3, 1, 0x00, 0x20}, {0xF4, 2, 0, 6}, {0xF7, 2, 0, 3}}));
    EXPECT_TRUE(MainForm->SettingsFileBytes().contains("# Audio settings\r\nSCO Connection enabled: Yes\r\n"
                                                       "SCO Packet type: HV1\r\nCodec input gain: 3\r\n"
                                                       "Codec output gain: 6\r\n"));
}

// A file from a module with higher gains: the write stops before anything is sent, on the audio page.
TEST_F(AudioWindow, LoadedGainAboveTheModulesMaximumStopsTheWrite)
{
    readFirst("qz345-3.02");
    MainForm->SetAdvancedShown(true);
    // Removes the folder and the file in it when the test ends, even if an ASSERT leaves the test
    // early.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loud.bcf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only two settings are given, so packet type and output gain stay as read from the module.
    // The one fault left is 12 against the module's maximum of 7.
    file.write("SCO Connection enabled: Yes\r\nCodec input gain: 12\r\n");
    // Closing writes out what QFile still buffers; the load below opens the file by its path and
    // could otherwise find it empty.
    file.close();
    QString error;
    ASSERT_TRUE(MainForm->LoadSettingsFrom(path, &error));
    // The load shows the value at once and uncut.
    EXPECT_EQ(control<QLabel>("labelInputGainValue")->text(), QStringLiteral("Input gain: 12"));

    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
    EXPECT_EQ(errorLines,
              QStringList{QStringLiteral("The field \"Input gain\" must have a value between 0 - 7 "
                                         "(the maximum the device reports)")});
    // The window also turns to the page at fault, so the user sees the field the message is about.
    EXPECT_EQ(currentPage(), QStringLiteral("adv4"));
    // Nothing was sent for any page, so the checks come before the first write command.
    EXPECT_TRUE(sim->requests().empty());
}

// F1 on a control whose number both audio pages share opens that number's section for this page.
TEST_F(AudioWindow, HelpOpensTheSectionOfThisPage)
{
    readFirst("qz345-3.02");
    MainForm->SetAdvancedShown(true);
    auto* pages = control<QTabWidget>("PageControl1");
    // The page has to be the current one before the topic is asked for: the number alone does not
    // tell the two audio pages apart.
    pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("adv4")));
    const int topic = MainForm->ContextHelpTopic(control<QSlider>("trackInputGain"));
    EXPECT_EQ(topic, 113);
    EXPECT_EQ(Help::TopicUrl(topic).fragment(), QStringLiteral("adv4"));
    // Topics 113 and 110 both lead to the section whose anchor is the page's object name, adv4.
    EXPECT_EQ(Help::TopicUrl(110).fragment(), QStringLiteral("adv4"));
}

} // namespace
