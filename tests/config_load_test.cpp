// What a settings file gives the main window's pages: the lines no page takes, and a file with no known
// setting refused before any page changes.
#include "Backups.h"
#include "Configuration.h"
#include "GenSetHandler.h"
#include "MainWindowFixture.h"
#include "PowerSetHandler.h"
#include "SettingsFile.h"
#include "TLoadReportForm.h"
#include "TReviewForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <array>
#include <optional>

namespace {

// The user's settings go to a folder of the test's own.
class LoadReportTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        useOwnProgramSettings(); // (the data folder is the run's own, see TestMain)
        TLoadReportForm::SetShownAfterLoad(true);
    }

    // The window's configuration with every section, as a file of the program's own.
    QByteArray ownFile()
    {
        MainForm->SetAdvancedShown(true);
        return MainForm->SettingsFileBytes();
    }

    static QByteArray replaced(QByteArray file, const QByteArray& key, const QByteArray& value)
    {
        const qsizetype start = file.indexOf("\n" + key + ": ") + 1;
        EXPECT_GT(start, 0) << key.toStdString();
        const qsizetype end = file.indexOf('\r', start);
        return file.replace(start, end - start, key + ": " + value);
    }
};

struct ReportCase
{
    const char* name;
    const char* profile;
    QByteArray (*edit)(const QByteArray& own);
    QStringList expected; // the report's lines
};

TEST_F(LoadReportTest, ListsExactlyTheLinesNoPageTook)
{
    const ReportCase cases[] = {
        {"a file the program saved", "qz345-4.01", [](const QByteArray& own) { return own; }, {}},
        {"a file the program saved, generation 3",
         "qz345-3.02",
         [](const QByteArray& own) { return own; },
         {}},
        {"an unknown key and a line without a colon",
         "qz345-4.01",
         [](const QByteArray& own) { return own + "Colour of the box: red\r\nsomething else\r\n"; },
         {QStringLiteral("\"Colour of the box\" is not a key any page reads here."),
          QStringLiteral("\"something else\" is not a setting.")}},
        {"a bad value",
         "qz345-4.01",
         [](const QByteArray& own) { return replaced(own, "Max TX Power", "loud"); },
         {QStringLiteral("\"Max TX Power\": the value \"loud\" was not taken.")}},
        {"a value taken as another",
         "qz345-4.01",
         [](const QByteArray& own) { return replaced(own, "Inquiry scan enabled", "yes"); },
         {QStringLiteral(
             "\"Inquiry scan enabled\": the value \"yes\" was taken as No (the page knows \"Yes\" "
             "and \"No\").")}},
        {"the unit of the device mode not chosen",
         "qz345-4.01",
         [](const QByteArray& own) { return replaced(own, "Device mode", "Endpoint (slave)"); },
         {QStringLiteral("\"Select connect unit\": the value \"00 1E 3D 58 A0 07\" was not taken.")}},
        {"the unit of the module's device mode, the mode left out",
         "qz345-4.01",
         [](const QByteArray& own) {
             QByteArray file = own;
             const qsizetype start = file.indexOf("\nDevice mode: ") + 1;
             return file.remove(start, file.indexOf('\n', start) + 1 - start);
         },
         {}},
        {"a key given twice",
         "qz345-4.01",
         [](const QByteArray& own) { return own + "Bluetooth Device Name: second\r\n"; },
         {QStringLiteral("\"Bluetooth Device Name\" was given before; only its first line is read.")}},
        {"a section of the other generation",
         "qz345-4.01",
         [](const QByteArray& own) {
             return own + "# Power save settings\r\nSniff mode enabled: No\r\nPark mode enabled: No\r\n";
         },
         {QStringLiteral("\"Sniff mode enabled\" is a setting of protocol generation 3 modules; this module "
                         "is generation 4."),
          QStringLiteral("\"Park mode enabled\" is a setting of protocol generation 3 modules; this module "
                         "is generation 4.")}},
        {"another module's identity",
         "qz345-4.01",
         [](const QByteArray& own) {
             return replaced(replaced(own, "Product ID", "QZ100"), "Bluetooth Address", "00 00 00 00 00 01");
         },
         {}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        readFirst(c.profile);
        const QByteArray contents = c.edit(ownFile());
        LoadReport report;
        QString error;
        ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(contents), &error, &report)) << error.toStdString();
        QStringList withoutLineNumbers;
        for (const QString& line : report.notTaken)
            withoutLineNumbers << line.section(QStringLiteral(": "), 1);
        EXPECT_EQ(withoutLineNumbers.join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
        // The line numbers are the file's own.
        for (const QString& line : report.notTaken) {
            const int number = line.section(u' ', 1, 1).chopped(1).toInt();
            const QByteArray text = contents.split('\n').value(number - 1);
            EXPECT_TRUE(line.contains(QString::fromLatin1(text.left(text.indexOf(':')).trimmed())))
                << line.toStdString();
        }
        DestroyForms();
        sim.reset();
    }
    createForms(); // for TearDown
}

// What a report line says a file's value became: "taken as X" gives X, "not taken" the setting's old value,
// and no line the file's value.
struct ReportedValue
{
    enum Kind
    {
        AsGiven,
        NotTaken,
        TakenAs
    } kind = AsGiven;
    QString value;
};

ReportedValue valueReported(const QStringList& report, const QByteArray& key)
{
    const QString start = QStringLiteral("\"%1\": ").arg(QString::fromLatin1(key));
    for (const QString& line : report) {
        const QString sentence = line.section(QStringLiteral(": "), 1);
        if (!sentence.startsWith(start))
            continue;
        if (sentence.contains(QStringLiteral("\" was not taken")))
            return {ReportedValue::NotTaken, {}};
        const qsizetype at = sentence.indexOf(QStringLiteral("\" was taken as "));
        if (at == -1)
            break;
        QString as = sentence.mid(at + 15);
        const qsizetype known = as.indexOf(QStringLiteral(" (the page knows "));
        as = known != -1 ? as.left(known) : as.chopped(1);
        return {ReportedValue::TakenAs, as == QStringLiteral("an empty value") ? QString() : as};
    }
    return {};
}

// Every setting of a file the program saved, given as a value no page knows, in lower case, with a trailing
// space and empty: after the load the setting holds what the report says (its old value where the value
// was not taken, the value it was taken as, or else the file's value). A setting the pages save no line
// for after the load belongs to a feature the page's rules switched off: the report must say what its value
// was taken as.
class EveryLoadedSetting : public LoadReportTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EveryLoadedSetting, HoldsWhatTheReportSaysItTook)
{
    readFirst(GetParam());
    const QByteArray own = ownFile();
    const SettingsFile ownSettings(own);
    int checked = 0;
    for (const SettingsFile::FileLine& line : ownSettings.Lines()) {
        if (!line.setting || InformationOnly(QString::fromLatin1(line.key)))
            continue;
        const QByteArray variants[] = {"Bogus", line.value.toLower(), line.value + ' ', QByteArray()};
        for (const QByteArray& value : variants) {
            if (value == line.value)
                continue;
            SCOPED_TRACE(line.key.toStdString() + ": \"" + value.toStdString() + '"');
            const QByteArray contents = replaced(own, line.key, value);
            // The value as the file gives it (spaces after the colon are not part of it).
            const QString given = SettingsFile(contents).Value(line.key.toStdString()).value_or(QString());
            LoadReport report;
            QString error;
            ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(contents), &error, &report))
                << error.toStdString();
            const std::optional<QString> held = SettingsFile(ownFile()).Value(line.key.toStdString());
            const ReportedValue reported = valueReported(report.notTaken, line.key);
            if (!held) {
                EXPECT_EQ(reported.kind, ReportedValue::TakenAs) << report.notTaken.join(u'\n').toStdString();
            } else {
                const QString expected = reported.kind == ReportedValue::NotTaken
                                             ? QString::fromLatin1(line.value)
                                         : reported.kind == ReportedValue::TakenAs ? reported.value
                                                                                   : given;
                EXPECT_EQ(held->toStdString(), expected.toStdString())
                    << report.notTaken.join(u'\n').toStdString();
            }
            ++checked;
            MainForm->LoadSettings(SettingsFile(own));
            ASSERT_EQ(ownFile(), own) << "the module's own file did not give the pages back";
        }
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, EveryLoadedSetting,
                         ::testing::Values("qz345-4.01", "qz345-3.02", "qz310-3.01", "qz100-2.09",
                                           "p5-4.00"));

// The power table is taken only from a file that holds one: a file saved by a generation-3 module, or one
// with the section cut out, leaves it as it was; a table saved empty empties it.
TEST_F(LoadReportTest, APowerTableIsTakenOnlyFromAFileThatHoldsOne)
{
    readFirst("qz345-3.02");
    const QByteArray generation3 = ownFile();
    DestroyForms();
    sim.reset();
    readFirst("qz345-4.01");
    const QByteArray own = ownFile();
    const qsizetype start = own.indexOf("# Power mode settings");
    const qsizetype end = own.indexOf("\r\n# ", start);
    ASSERT_TRUE(start > 0 && end > start);
    QByteArray withoutTable = own;
    withoutTable.remove(start, end + 2 - start);
    QByteArray emptyTable = own;
    emptyTable.replace(start, end + 2 - start,
                       "# Power mode settings\r\nNo power states enabled\r\n\r\n\r\n");
    const std::array<PowerSetHandler::PowerState, PowerSetHandler::StateCount> table =
        MainForm->powerSetHandler->States;
    ASSERT_GT(MainForm->powerSetHandler->StatesInUse(), 0);

    struct Case
    {
        const char* name;
        QByteArray file;
        int statesInUse; // -1: the table as it was
    };
    const Case cases[] = {
        {"a generation-3 module's file", generation3, -1},
        {"the section cut out", withoutTable, -1},
        {"the section title alone", withoutTable + "# Power mode settings\r\n", 0},
        {"a table saved empty", emptyTable, 0},
        {"one state", withoutTable + "Power state 1 - Power mode: Active\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(c.file), &error)) << error.toStdString();
        if (c.statesInUse == -1)
            EXPECT_TRUE(MainForm->powerSetHandler->States == table);
        else
            EXPECT_EQ(MainForm->powerSetHandler->StatesInUse(), c.statesInUse);
        ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(own), &error));
    }
}

// Empty, binary, UTF-16 or another program's file: an error, and no page changes.
TEST_F(LoadReportTest, AFileWithNoKnownSettingChangesNoPage)
{
    readFirst("qz345-4.01");
    const QByteArray before = ownFile();
    QByteArray binary;
    for (int i = 0; i < 512; ++i)
        binary.append(static_cast<char>((i * 37) & 0xFF));
    const QString own = QString::fromLatin1(before);
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(own.utf16()), own.size() * 2);
    const QByteArray files[] = {QByteArray(), binary, utf16, "[General]\nname=value\nColour: red\n"};
    for (const QByteArray& contents : files) {
        QString error;
        const QString path = fileWith(contents);
        EXPECT_FALSE(MainForm->LoadSettingsFrom(path, &error));
        EXPECT_EQ(error, TMainForm::NothingKnownError(path));
        EXPECT_EQ(MainForm->SettingsFileBytes(), before);
        EXPECT_FALSE(MainForm->AnyPageModified());
    }
}

// "Load settings..." shows the report until the user turns it off; the file's values are loaded either way.
TEST_F(LoadReportTest, TheMenuShowsTheReportUntilItIsTurnedOff)
{
    readFirst("qz345-4.01");
    const QString path =
        fileWith(replaced(ownFile(), "Bluetooth Device Name", "Loaded") + "Colour of the box: red\r\n");
    auto* load = MainForm->findChild<QAction*>(QStringLiteral("menuLoadSettings"));
    ASSERT_NE(load, nullptr);

    QString shownLines;
    prompts.chooseFile(path);
    prompts.onDialog(QStringLiteral("TLoadReportForm"), [&](QDialog& dialog) {
        shownLines = dialog.findChild<QPlainTextEdit*>(QStringLiteral("ReportLines"))->toPlainText();
        dialog.findChild<QCheckBox*>(QStringLiteral("ShowAfterLoad"))->setChecked(false);
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    load->trigger();
    EXPECT_TRUE(
        shownLines.contains(QStringLiteral("\"Colour of the box\" is not a key any page reads here.")))
        << shownLines.toStdString();
    EXPECT_EQ(MainForm->genSetHandler->DeviceName, QStringLiteral("Loaded"));
    EXPECT_FALSE(TLoadReportForm::ShownAfterLoad());

    prompts.chooseFile(path); // no dialog now
    load->trigger();

    const QString empty = fileWith(QByteArray());
    prompts.chooseFile(empty);
    prompts.acknowledge();
    load->trigger();
    EXPECT_EQ(prompts.asked.back().toStdString(),
              (QStringLiteral("Load settings: ") + TMainForm::NothingKnownError(empty)).toStdString());
}

} // namespace

namespace {

// What this module's set commands would refuse is refused by the check before the first set command: the
// module receives nothing.
TEST_F(LoadReportTest, ValuesTheModuleRefusesStopTheWriteBeforeAnySetCommand)
{
    readFirst("qz345-4.01");
    const QByteArray qz345 = ownFile();
    DestroyForms();
    sim.reset();
    struct Case
    {
        const char* name;
        const char* profile;
        QByteArray file;
        QString title;
        QString message;
    };
    const Case cases[] = {
        {"a QZ345 4.01 file on a QZ100 2.09", "qz100-2.09", qz345, QStringLiteral("Invalid baudrate"),
         QStringLiteral("The baudrate 230400 is not available on this module; choose one of the rates in the "
                        "list")},
        {"data bits no module takes", "qz345-4.01", replaced(qz345, "Serial databits", "9"),
         QStringLiteral("Invalid serial settings"),
         QStringLiteral("Parity, data bits, stop bits and flow control must be chosen from their lists")},
        {"a service name longer than the module takes", "qz345-4.01",
         replaced(qz345, "Bluetooth Service Name", QByteArray(18, 'S')),
         QStringLiteral("Invalid Bluetooth service name"),
         QStringLiteral("The field \"Bluetooth service name\" must be a string with 1-17 characters")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readFirst(c.profile);
        QString error;
        ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(c.file), &error)) << error.toStdString();
        expectErrorDialog();
        EXPECT_EQ(MainForm->FullWrite(), Outcome::InvalidInput);
        EXPECT_EQ(ErrorForm->ErrorTitle.toStdString(), c.title.toStdString());
        EXPECT_TRUE(errorLines.contains(c.message)) << errorLines.join(u'\n').toStdString();
        EXPECT_TRUE(sim->requests().empty());
        EXPECT_TRUE(MainForm->PartialWriteText().isEmpty());
        DestroyForms();
        sim.reset();
    }
    createForms(); // for TearDown
}

// A write the module refuses part-way says which pages it already holds and names the backup, in the status
// bar and to callers.
TEST_F(LoadReportTest, AWriteThatFailsPartWaySaysWhichPagesWereWritten)
{
    readFirst("qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x15, SimFault::status(253)); });
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::CommunicationError);
    EXPECT_EQ(MainForm->PagesWritten(), QStringList{QStringLiteral("General")});
    ASSERT_FALSE(MainForm->LastBackup().isEmpty());
    const QString expected =
        QStringLiteral(
            "The write stopped on the Serial port page; the module already holds the new values of: "
            "General. The configuration before the write is in the backup %1.")
            .arg(MainForm->LastBackup());
    EXPECT_EQ(MainForm->PartialWriteText().toStdString(), expected.toStdString());
    EXPECT_EQ(MainForm->statusBar()->currentMessage().toStdString(), expected.toStdString());
}

} // namespace

namespace {

// Before a write the module's configuration is kept; "Restore backup..." lists it and loads it back.
TEST_F(LoadReportTest, AWriteKeepsABackupThatRestoresTheEarlierValues)
{
    readFirst("qz345-4.01");
    const QByteArray before = MainForm->CanonicalSettings();
    const QString name = MainForm->genSetHandler->DeviceName;
    control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Changed"));
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    const QString backup = MainForm->LastBackup();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(backup.startsWith(Backups::Folder()));
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(Backups::List().value(0).address, MainForm->genSetHandler->AddressText);

    QStringList rows;
    prompts.onDialog(QStringLiteral("TBackupForm"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("BackupList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0);
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    MainForm->findChild<QAction*>(QStringLiteral("menuRestoreBackup"))->trigger();
    EXPECT_TRUE(rows.contains(MainForm->genSetHandler->AddressText));
    EXPECT_EQ(MainForm->genSetHandler->DeviceName, name);

    // Turned off, no backup is made.
    MainForm->findChild<QAction*>(QStringLiteral("menuKeepBackups"))->setChecked(false);
    ASSERT_EQ(MainForm->FullWrite(), Outcome::Done);
    EXPECT_TRUE(MainForm->LastBackup().isEmpty());
    Backups::SetEnabled(true);
}

TEST_F(LoadReportTest, TheLastFiftyBackupsOfAModuleAreKept)
{
    const QString address = QStringLiteral("00 07 80 AA BB CC");
    QStringList saved;
    for (int i = 0; i < Backups::kKeptPerModule + 2; ++i) {
        QString error;
        const std::optional<QString> path =
            Backups::Save(QByteArray("Bluetooth Device Name: x\r\n"), address, &error);
        ASSERT_TRUE(path) << error.toStdString();
        saved << *path;
    }
    QStringList kept;
    for (const Backups::Entry& entry : Backups::List())
        if (entry.address == address)
            kept << entry.path;
    EXPECT_EQ(kept.size(), Backups::kKeptPerModule);
    EXPECT_FALSE(kept.contains(saved[0]));
    EXPECT_FALSE(kept.contains(saved[1]));
    EXPECT_EQ(kept.value(0), saved.back());
    createForms(); // for TearDown
}

// Only the module's own backups count and go, the oldest first; a file the backup list does not show (a
// time that never was, another spelling) and another module's older backups stay.
TEST_F(LoadReportTest, PruningRemovesOnlyTheModulesOldestBackups)
{
    const QDir backups(Backups::Folder());
    ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
    const QStringList stay = {QStringLiteral("000780DDEE00_20000101-000000-000.bcf"),
                              QStringLiteral("000780DDEEFF_20001340-000000-000.bcf"),
                              QStringLiteral("000780DDEEFF_20000101-250000-000.bcf"),
                              QStringLiteral("000780DDEEFF_20000101-000000-000.BCF"),
                              QStringLiteral("000780ddeeff_20000101-000000-000.bcf")};
    const QString oldest = QStringLiteral("000780DDEEFF_20000102-000000-000.bcf");
    for (const QString& name : stay + QStringList{oldest}) {
        QFile file(backups.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("Bluetooth Device Name: old\r\n");
    }
    QStringList saved;
    for (int i = 0; i < Backups::kKeptPerModule; ++i) {
        QString error;
        const std::optional<QString> path = Backups::Save(QByteArray("Bluetooth Device Name: x\r\n"),
                                                          QStringLiteral("00 07 80 DD EE FF"), &error);
        ASSERT_TRUE(path) << error.toStdString();
        saved << QFileInfo(*path).fileName();
    }
    EXPECT_FALSE(backups.exists(oldest));
    for (const QString& name : stay + saved)
        EXPECT_TRUE(backups.exists(name)) << name.toStdString();
    createForms(); // for TearDown
}

} // namespace

namespace {

// "Write configuration" reads the module again: a clean write says so in the status bar; a transmit power
// the radio clamped is named.
TEST_F(LoadReportTest, TheWriteButtonVerifiesAndReportsWhatTheModuleDidNotTake)
{
    readFirst("qz345-3.02");
    TReviewForm::SetShownBeforeWrite(false); // the review before a write has tests of its own
    auto* write = control<QPushButton>("writeConf");
    write->click();
    const QString clean = MainForm->statusBar()->currentMessage();
    EXPECT_TRUE(clean.endsWith(QStringLiteral(" settings written and verified."))) << clean.toStdString();

    QString error;
    ASSERT_TRUE(MainForm->LoadSettingsFrom(fileWith(replaced(ownFile(), "Max TX Power", "20")), &error));
    prompts.acknowledge();
    write->click();
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.back().toStdString(),
              "warning Verify: The module holds these settings otherwise than written:\n\n"
              "Max TX Power: wrote 20, module reports 17");
    EXPECT_TRUE(MainForm->statusBar()->currentMessage().endsWith(
        QStringLiteral(" settings written; the module did not take 1 of them.")));
}

} // namespace
