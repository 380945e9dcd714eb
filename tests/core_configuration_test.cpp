// A module read, changed and written with the core alone: a ModuleConfiguration against the simulator,
// without a window, a view or a platform, then read back by a configuration of its own.

#include "GenSetHandler.h"
#include "ModuleConfiguration.h"
#include "PsSetHandler.h"
#include "SimOnPty.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the pages report, kept for the test to look at.
class KeptReports final : public PageReports
{
public:
    void ShowError(const ErrorReport& report) override
    {
        errors << report.title + QStringLiteral(": ") + report.lines.join(u' ');
    }
    void ProgressStep() override {}
    void RaiseProgressMaximum(int) override {}

    QStringList errors;
};

// One connected configuration; the port is given up when it goes.
struct Connected
{
    explicit Connected(const QString& device)
    {
        configuration.SetReports(&reports);
        configuration.communicator.SetAnswerTimeout(std::chrono::milliseconds(2000));
        connected = configuration.ConnectPort(device, 0, false) == ConnectResult::Connected;
    }
    ~Connected() { configuration.Disconnect(); }

    KeptReports reports;
    ModuleConfiguration configuration;
    bool connected = false;
};

TEST(CoreConfiguration, ReadsChangesWritesAndReadsBackAModule)
{
    using Change = std::function<void(ModuleConfiguration&)>;
    const QString name = QStringLiteral("Core on its own");
    const struct
    {
        const char* profile;
        Change change;
        Change expect; // on a configuration that read the module afresh
    } cases[] = {
        {"qz345-4.01", [&name](ModuleConfiguration& c) { c.genSetHandler->DeviceName = name; },
         [&name](ModuleConfiguration& c) { EXPECT_EQ(c.genSetHandler->DeviceName, name); }},
        // A page whose fields a view would show: park mode is on in this module, and its values are written
        // as they were read, the one changed included.
        {"qz345-3.02",
         [&name](ModuleConfiguration& c) {
             c.genSetHandler->DeviceName = name;
             c.psSetHandler->BeaconMaxInterval = 500;
         },
         [&name](ModuleConfiguration& c) {
             EXPECT_EQ(c.genSetHandler->DeviceName, name);
             EXPECT_EQ(c.psSetHandler->ParkEnabled, 1);
             EXPECT_EQ(c.psSetHandler->BeaconMaxInterval, 500);
             EXPECT_EQ(c.psSetHandler->BeaconMinInterval, 200);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        SimOnPty sim(c.profile);
        QByteArray written;
        {
            Connected module(sim.device());
            ASSERT_TRUE(module.connected);
            ModuleConfiguration& configuration = module.configuration;
            ASSERT_EQ(configuration.FullRead(), Outcome::Done);
            const QByteArray read = configuration.ModuleSettings();
            c.change(configuration);
            ASSERT_EQ(configuration.FullWrite(), Outcome::Done);
            EXPECT_TRUE(module.reports.errors.isEmpty()) << module.reports.errors.join(u'\n').toStdString();
            EXPECT_FALSE(configuration.LastBackup().isEmpty()) << "the write kept a backup";
            written = configuration.ModuleSettings();
            EXPECT_NE(written, read);
        }
        Connected again(sim.device());
        ASSERT_TRUE(again.connected);
        ASSERT_EQ(again.configuration.FullRead(), Outcome::Done);
        c.expect(again.configuration);
        EXPECT_EQ(again.configuration.ModuleSettings(), written);
    }
}

} // namespace
