// The production window: File > Production... opens it with the USB serial ports checked and the main
// window's own port held back; a run on simulated modules shows each unit's outcome in words and colour and
// the counts; the engine's refusal is shown and no port is opened; closing the main window during a run
// stops it and closes once the units in progress have ended; in German the window speaks German while the
// log keeps the engine's words.
#include "MainWindowFixture.h"
#include "ModuleSimulator.h"
#include "TProductionForm.h"
#include "Translations.h"
#include "mSerial.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QTreeWidget>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kSetDeviceName = 0x1D;

class ProductionTest : public MainWindowFixture
{
protected:
    // The main window reads module 0; its configuration is the recipe. Modules 1..count follow with
    // addresses of their own.
    void SetUp() override
    {
        // No port of this machine's takes part: only the simulated modules are added by name.
        mSerial::SetPortListForTesting([] { return QList<SerialPortEntry>{}; });
        readFirst("qz345-4.01");
        recipe = folder.filePath(QStringLiteral("recipe.bcf"));
        QString error;
        ASSERT_TRUE(MainForm->SaveSettingsTo(recipe, &error)) << error.toStdString();
    }
    void addModules(int count)
    {
        for (int i = 1; i <= count; ++i) {
            units.push_back(std::make_unique<SimOnPty>("qz345-4.01"));
            units.back()->with([i](ModuleSimulator& m) {
                const SimAddress address =
                    AddressPlus(m.Profile().localAddress, static_cast<std::uint32_t>(i));
                m.SetSetting(0x42, SimBytes(address.begin(), address.end()));
            });
        }
    }
    TProductionForm& openForm()
    {
        TProductionForm& form = MainForm->ProductionWindow();
        form.SetRecipe(recipe);
        form.SetLogFile(folder.filePath(QStringLiteral("station.jsonl")));
        for (const auto& unit : units)
            form.AddPort(unit->device(), true);
        form.show();
        return form;
    }
    static bool runEnded(const TProductionForm& form)
    {
        return ScriptedPrompts::runUntil([&form] { return !form.Running(); }, 60s);
    }
    // "port | state | name" of every row, and the row of `port`.
    static QTreeWidgetItem* rowOf(const TProductionForm& form, const QString& port)
    {
        auto* list = form.findChild<QTreeWidget*>(QStringLiteral("UnitList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == port)
                return list->topLevelItem(i);
        return nullptr;
    }
    static QString label(const TProductionForm& form, const char* name)
    {
        return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        mSerial::SetPortListForTesting({});
        Translations::Remove();
    }

    QString recipe;
    std::vector<std::unique_ptr<SimOnPty>> units;
};

QPalette paletteWith(const QColor& base, const QColor& text)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

// The ratio follows the guidelines' own figures, and the failed red keeps 4.5:1 on light, dark and middle
// Bases while staying a red.
TEST(ProductionColours, TheFailedRedIsReadableOnEveryBase)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::red), 1.0, 1e-9);

    for (const QColor& base :
         {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0xff, 0xf3, 0xe0), QColor(0x2b, 0x2b, 0x2b),
          QColor(0x19, 0x19, 0x19), QColor(Qt::black), QColor(0x80, 0x80, 0x80), QColor(0x3a, 0x00, 0x00)}) {
        const QPalette palette = paletteWith(base, base.lightness() > 128 ? Qt::black : Qt::white);
        const QColor red = FailedColour(palette);
        EXPECT_GE(ContrastRatio(red, base), 4.5)
            << base.name().toStdString() << " " << red.name().toStdString();
        EXPECT_TRUE(red.red() > red.green() && red.red() > red.blue()) << red.name().toStdString();
    }
}

// File > Production... shows the window; every USB serial port is offered checked, a port without USB ids
// is not offered (it can be added by name), and the port the main window holds is listed but held back.
TEST_F(ProductionTest, FileProductionOffersTheUsbPortsButNotTheMainWindowsOwn)
{
    const auto entry = [](const QString& device, bool usb) {
        SerialPortEntry port;
        port.device = device;
        port.description = QStringLiteral("USB UART");
        port.hasUsbIds = usb;
        port.vendorId = usb ? 0x0403 : 0;
        return port;
    };
    const QString mainPort = sim->device();
    mSerial::SetPortListForTesting([&] {
        return QList<SerialPortEntry>{entry(QStringLiteral("/dev/ttyUSB0"), true),
                                      entry(QStringLiteral("/dev/ttyS0"), false),
                                      entry(QStringLiteral("/dev/ttyUSB1"), true), entry(mainPort, true)};
    });
    MainForm->findChild<QAction*>(QStringLiteral("menuProduction"))->trigger();
    TProductionForm* form = MainForm->ProductionForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CheckedPorts(),
              (QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
    auto* list = form->findChild<QTreeWidget*>(QStringLiteral("PortList"));
    QStringList listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed << list->topLevelItem(i)->text(0);
    EXPECT_EQ(listed.size(), 3);
    EXPECT_FALSE(listed.contains(QStringLiteral("/dev/ttyS0")));
    EXPECT_TRUE(form->Options().verify); // on by default
    // Naming the main window's port does not make it one of the run's.
    form->AddPort(mainPort, true);
    EXPECT_FALSE(form->CheckedPorts().contains(mainPort));
}

// Three modules, one of which refuses its new name: two are configured with names of their own and
// verified, the third failed at the write with the reason; each state in its colour, the counts, the log.
TEST_F(ProductionTest, ARunShowsEachUnitsOutcomeInWordsAndColourAndTheCounts)
{
    addModules(3);
    units[1]->with(
        [](ModuleSimulator& m) { m.SetFault(kSetDeviceName, SimFault::status(SimStatus::Failed)); });
    TProductionForm& form = openForm();
    form.SetNameTemplate(QStringLiteral("Line {n:03}"));
    form.StartClick();
    ASSERT_TRUE(form.Running()) << form.ErrorText().toStdString();
    EXPECT_EQ(label(form, "LogShown"),
              QStringLiteral("Log: ") + folder.filePath(QStringLiteral("station.jsonl")));
    ASSERT_TRUE(runEnded(form));

    const QPalette palette = form.findChild<QTreeWidget*>(QStringLiteral("UnitList"))->palette();
    QStringList names;
    for (int i : {0, 2}) {
        const QTreeWidgetItem* row = rowOf(form, units[i]->device());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(1), QStringLiteral("configured"));
        EXPECT_EQ(row->foreground(1).color(), palette.color(QPalette::Highlight));
        EXPECT_TRUE(row->text(4).startsWith(QStringLiteral("verified"))) << row->text(4).toStdString();
        names << row->text(3);
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Line \\d{3}$")).match(names[0]).hasMatch());
    EXPECT_NE(names[0], names[1]);
    QTreeWidgetItem* failed = rowOf(form, units[1]->device());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->text(1), QStringLiteral("failed"));
    EXPECT_TRUE(failed->text(4).startsWith(QStringLiteral("write: "))) << failed->text(4).toStdString();
    EXPECT_EQ(failed->foreground(1).color(), FailedColour(palette));
    EXPECT_FALSE(failed->text(2).isEmpty()); // the module's address, read before the write
    // Chosen, the failed row's detail is shown whole below the list.
    form.findChild<QTreeWidget*>(QStringLiteral("UnitList"))->setCurrentItem(failed);
    EXPECT_EQ(label(form, "UnitDetail"), units[1]->device() + QStringLiteral(": ") + failed->text(4));

    EXPECT_EQ(label(form, "ConfiguredCount"), QStringLiteral("Configured: 2"));
    EXPECT_EQ(label(form, "AlreadyConfiguredCount"), QStringLiteral("Already configured: 0"));
    EXPECT_EQ(label(form, "SkippedCount"), QStringLiteral("Skipped: 0"));
    EXPECT_EQ(label(form, "FailedCount"), QStringLiteral("Failed: 1"));
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("StartButton"))->isEnabled());
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("StopButton"))->isEnabled());

    // A dark palette: the failed row's red follows, readable on the new Base.
    form.setPalette(paletteWith(QColor(0x1e, 0x1e, 0x1e), Qt::white));
    const QPalette dark = form.findChild<QTreeWidget*>(QStringLiteral("UnitList"))->palette();
    EXPECT_GE(ContrastRatio(failed->foreground(1).color(), dark.color(QPalette::Base)), 4.5);

    // A second run: every module holds the recipe and its name; the failed one is written now.
    units[1]->with([](ModuleSimulator& m) { m.ClearFaults(); });
    form.StartClick();
    ASSERT_TRUE(runEnded(form));
    EXPECT_EQ(label(form, "AlreadyConfiguredCount"), QStringLiteral("Already configured: 2"));
    EXPECT_EQ(label(form, "ConfiguredCount"), QStringLiteral("Configured: 1"));
    EXPECT_EQ(rowOf(form, units[0]->device())->text(3), names[0]); // renamed nobody
}

// Watching: the module on the port is configured once, its row keeps the outcome while the run watches for
// the next module, and only Stop ends the run.
TEST_F(ProductionTest, WatchingKeepsTheLastOutcomeInViewUntilStop)
{
    addModules(1);
    TProductionForm& form = openForm();
    form.findChild<QCheckBox*>(QStringLiteral("WatchCheck"))->setChecked(true);
    form.SetNameTemplate(QStringLiteral("Line {n:03}"));
    form.StartClick();
    ASSERT_TRUE(form.Running()) << form.ErrorText().toStdString();
    ASSERT_TRUE(ScriptedPrompts::runUntil([&form] { return form.Counts().configured == 1; }, 30s));
    EXPECT_TRUE(form.Running()); // a watch goes on until Stop
    form.StopClick();
    ASSERT_TRUE(runEnded(form));
    const QTreeWidgetItem* row = rowOf(form, units[0]->device());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("configured"));
    EXPECT_EQ(row->text(3), QStringLiteral("Line 001"));
    EXPECT_EQ(form.Counts().configured, 1);
}

// What the engine refuses before any port is opened is shown in the window, and no module hears a thing.
TEST_F(ProductionTest, ARefusedRunIsShownAndOpensNoPort)
{
    addModules(2);
    struct Case
    {
        const char* what;
        QString recipe;
        QString nameTemplate;
    };
    const QList<Case> cases{
        {"one name for two units", recipe, QStringLiteral("Line")},
        {"a recipe that is not there", folder.filePath(QStringLiteral("missing.bcf")), QString()},
        {"a template that does not parse", recipe, QStringLiteral("Line {x}")},
    };
    TProductionForm& form = openForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.SetRecipe(c.recipe);
        form.SetNameTemplate(c.nameTemplate);
        form.StartClick();
        EXPECT_FALSE(form.Running());
        EXPECT_FALSE(form.ErrorText().isEmpty());
        EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("ProductionError"))->isVisibleTo(&form));
        EXPECT_EQ(form.findChild<QTreeWidget*>(QStringLiteral("UnitList"))->topLevelItemCount(), 0);
        for (const auto& unit : units)
            EXPECT_TRUE(unit->requests().empty());
    }
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("station.jsonl"))).size(), 0); // no record
}

// Closing the main window while a run goes on asks first; Yes stops the run, and the window closes once
// the units in progress have ended, each with its outcome.
TEST_F(ProductionTest, ClosingDuringARunStopsItAndClosesWhenTheUnitsHaveEnded)
{
    addModules(2);
    TProductionForm& form = openForm();
    MainForm->show();
    form.StartClick();
    ASSERT_TRUE(form.Running()) << form.ErrorText().toStdString();
    prompts.answer(true);
    MainForm->close();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(QStringLiteral("Production: A production run is going on.")));
    EXPECT_TRUE(MainForm->isVisible()); // not before the units have ended
    ASSERT_TRUE(runEnded(form));
    EXPECT_TRUE(ScriptedPrompts::runUntil([this] { return !MainForm->isVisible(); }, 5s));
    // No row is left in the middle of a stage: each shows its unit's outcome, or that none started.
    for (const auto& unit : units) {
        const QTreeWidgetItem* row = rowOf(form, unit->device());
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(QStringList({QStringLiteral("configured"), QStringLiteral("already configured"),
                                 QStringLiteral("failed"), QStringLiteral("waiting")})
                        .contains(row->text(1)))
            << row->text(1).toStdString();
    }
}

// The window made in German: the states, the counts, the run's state and the detail's own words are
// German; the stage and the reason the engine gives and the log's records are its English, as the
// command-line tool writes them.
TEST_F(ProductionTest, InGermanTheWindowSpeaksGermanAndTheLogKeepsTheEnginesWords)
{
    addModules(2);
    units[1]->with(
        [](ModuleSimulator& m) { m.SetFault(kSetDeviceName, SimFault::status(SimStatus::Failed)); });
    ASSERT_TRUE(Translations::Install(QLocale(QLocale::German, QLocale::Germany)));
    TProductionForm& form = openForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Produktion"));
    form.SetNameTemplate(QStringLiteral("Line {n:03}"));
    form.StartClick();
    ASSERT_TRUE(form.Running()) << form.ErrorText().toStdString();
    EXPECT_EQ(label(form, "RunState"), QStringLiteral("Läuft an 2 Ports"));
    ASSERT_TRUE(runEnded(form));

    QFile log(folder.filePath(QStringLiteral("station.jsonl")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList outcomes;
    QString error;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        outcomes << record.value(QStringLiteral("outcome")).toString();
        if (record.value(QStringLiteral("outcome")) == QStringLiteral("failed")) {
            EXPECT_EQ(record.value(QStringLiteral("stage")), QStringLiteral("write"));
            error = record.value(QStringLiteral("error")).toString();
        }
    }
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("configured"), QStringLiteral("failed")}));
    EXPECT_TRUE(error.contains(QStringLiteral("Status error"))) << error.toStdString();

    const QTreeWidgetItem* configured = rowOf(form, units[0]->device());
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(configured->text(1), QStringLiteral("konfiguriert"));
    EXPECT_TRUE(configured->text(4).startsWith(QStringLiteral("geprüft; 1 Einstellung geändert")))
        << configured->text(4).toStdString();
    const QTreeWidgetItem* failed = rowOf(form, units[1]->device());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->text(1), QStringLiteral("fehlgeschlagen"));
    const QString detail = failed->text(4);
    EXPECT_TRUE(detail.startsWith(QStringLiteral("write: ") + error)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral(" Sicherung: "))) << detail.toStdString();
    EXPECT_EQ(label(form, "ConfiguredCount"), QStringLiteral("Konfiguriert: 1"));
    EXPECT_EQ(label(form, "FailedCount"), QStringLiteral("Fehlgeschlagen: 1"));
    EXPECT_EQ(label(form, "RunState"), QStringLiteral("Beendet"));
}

// As the station starts (--production): the main window opens without a module, asking for no port, with
// the production window shown over it.
TEST(ProductionStart, TheMainWindowOpensWithoutAModuleAndShowsTheProductionWindow)
{
    class Window : public TestWindow
    {
    public:
        using TestWindow::CreateForms;
        using TestWindow::DestroyForms;
        using TestWindow::MainForm;
    } window;
    ScriptedPrompts prompts;
    mSerial::SetPortListForTesting([] { return QList<SerialPortEntry>{}; });
    window.CreateForms();
    window.MainForm->OpenWithoutModule();
    window.MainForm->show();
    window.MainForm->ShowProduction();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString(); // no port chooser
    EXPECT_TRUE(prompts.unexpected.isEmpty());
    EXPECT_TRUE(window.MainForm->Disconnected());
    ASSERT_NE(window.MainForm->ProductionForm(), nullptr);
    EXPECT_TRUE(window.MainForm->ProductionForm()->isVisible());
    window.DestroyForms();
    mSerial::SetPortListForTesting({});
}
