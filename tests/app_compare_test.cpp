// "Compare with file...": the module's configuration against a settings file, key by key, through the real
// main window against a simulated module; the chosen rows are taken into the pages.
#include "GenSetHandler.h"
#include "MainWindowFixture.h"
#include "NotificationSetHandler.h"
#include "QtPrinters.h"
#include "SettingsDiff.h"
#include "SettingsFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class CompareTest : public MainWindowFixture
{
protected:
    // The module's configuration with these values.
    QByteArray moduleWith(const QList<SettingDifference>& values) const
    {
        return WithValues(MainForm->ModuleSettings(), values);
    }
    QAction* compareAction() const
    {
        return MainForm->findChild<QAction*>(QStringLiteral("menuCompareWithFile"));
    }
    // The File menu as it opens: the compare item follows the module's state.
    void openFileMenu() const
    {
        auto* file = MainForm->menuBar()->findChild<QMenu*>(QStringLiteral("menuFile"));
        ASSERT_NE(file, nullptr);
        Q_EMIT file->aboutToShow();
    }
    // "page | key | module | file" of every row of the dialog, with "[x]" before a chosen row's and "-"
    // before one that cannot be chosen.
    static QStringList rowsOf(const QTreeWidget& list)
    {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list.topLevelItem(i);
            const QString mark = !(item->flags() & Qt::ItemIsUserCheckable) ? QStringLiteral("- ")
                                 : item->checkState(0) == Qt::Checked       ? QStringLiteral("[x] ")
                                                                            : QString();
            rows << mark + QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(
                               QStringLiteral(" | "));
        }
        return rows;
    }
    QString row(PageId page, const char* key, const char* module, const char* file) const
    {
        return QStringList{MainForm->PageCaption(page), QString::fromLatin1(key), QString::fromLatin1(module),
                           QString::fromLatin1(file)}
            .join(QStringLiteral(" | "));
    }
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SettingDifference value(const char* section, const char* key, const char* to)
{
    return SettingDifference{QString::fromLatin1(section), QString::fromLatin1(key), std::nullopt,
                             QString::fromLatin1(to)};
}

// The comparison runs on pages of its own: the window's pages keep their edits, their controls and their
// Modified flags, also an edit no settings file could give back (a latency that is not a number). A file
// with the module's own configuration changes nothing, on every kind of module.
TEST_F(CompareTest, ComparingLeavesThePagesAsTheyWere)
{
    for (const char* profile : {"qz345-4.01", "qz345-3.02", "qz310-3.01", "qz100-2.09", "p5-4.00"}) {
        SCOPED_TRACE(profile);
        readFirst(profile);
        EXPECT_EQ(MainForm->CanonicalWithFile(SettingsFile(MainForm->ModuleSettings())),
                  MainForm->ModuleSettings());
        EXPECT_TRUE(MainForm->DifferencesWithFile(SettingsFile(MainForm->ModuleSettings())).isEmpty());

        control<QLineEdit>("genDeviceName")->setText(QStringLiteral("Edited"));
        control<QLineEdit>("textQoSLatency")->setText(QStringLiteral("abc"));
        const QByteArray before = MainForm->CanonicalSettings();
        ASSERT_NE(before, MainForm->ModuleSettings());
        const QByteArray file =
            moduleWith({value("Name and information parameters", "Bluetooth Device Name", "From file"),
                        value("Serial port settings", "Serial parity", "Even")});

        const QByteArray compared = MainForm->CanonicalWithFile(SettingsFile(file));
        EXPECT_EQ(compared, file);
        EXPECT_EQ(MainForm->CanonicalSettings(), before);
        EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("Edited"));
        EXPECT_EQ(control<QLineEdit>("textQoSLatency")->text(), QStringLiteral("abc"));
        EXPECT_EQ(MainForm->Handler(GeneralPage)->Modified, 1);
        EXPECT_EQ(MainForm->Handler(SerialPage)->Modified, 0);
        MainForm->Handler(GeneralPage)->Modified = 0; // no closing question
        MainForm->Handler(OtherPage)->Modified = 0;
        DestroyForms();
        sim.reset();
    }
    createForms(); // for TearDown
}

// Exactly the keys that differ, an advanced section included while the advanced pages are hidden; a key the
// file lacks cannot be chosen; a chosen row is taken, a row not chosen is not, and a row that takes effect
// only together with another is told.
TEST_F(CompareTest, ShowsTheDifferingKeysAndTakesTheChosenRows)
{
    readFirst("qz345-4.01");
    ASSERT_FALSE(MainForm->IsPageShown(ScanOutputPage));
    const QString path = fileWith(moduleWith({
        value("Name and information parameters", "Bluetooth Device Name", "From file"),
        value("Serial port settings", "Serial parity", "Even"),
        value("Scan and Output power settings", "Max TX Power", "4"),
        value("Other settings", "Link timeout enabled", "No"),
        value("Other settings", "Emulate serial handshake", "Yes"),
        value("Other settings", "Emulate serial type", "DTE"),
    }));
    const QStringList expected = {
        row(GeneralPage, "Bluetooth Device Name", "Kestrava QZ345 v4", "From file"),
        row(SerialPage, "Serial parity", "None", "Even"),
        row(ScanOutputPage, "Max TX Power", "10", "4"),
        row(OtherPage, "Emulate serial handshake", "No", "Yes"),
        row(OtherPage, "Link timeout enabled", "Yes", "No"),
        QStringLiteral("- ") + row(OtherPage, "Link timeout value", "3200", "(missing)"),
        row(OtherPage, "Emulate serial type", "(missing)", "DTE"),
    };

    openFileMenu();
    ASSERT_TRUE(compareAction()->isEnabled());
    QStringList shown;
    QStringList chosen;
    prompts.chooseFile(path);
    prompts.onDialog(QStringLiteral("TCompareForm"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"));
        shown = rowsOf(*list);
        ASSERT_EQ(list->topLevelItemCount(), expected.size()) << shown.join(u'\n').toStdString();
        auto* take = dialog.findChild<QPushButton*>(QStringLiteral("TakeButton"));
        EXPECT_FALSE(take->isEnabled());
        ScriptedPrompts::click(dialog, QStringLiteral("ChooseAllButton"));
        EXPECT_EQ(rowsOf(*list).filter(QStringLiteral("[x] ")).size(), expected.size() - 1);
        ScriptedPrompts::click(dialog, QStringLiteral("ChooseNoneButton"));
        for (int i : {0, 2, 6})
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
        chosen = rowsOf(*list).filter(QStringLiteral("[x] "));
        EXPECT_TRUE(take->isEnabled());
        ScriptedPrompts::click(dialog, QStringLiteral("TakeButton"));
    });
    prompts.acknowledge();
    compareAction()->trigger();
    EXPECT_EQ(shown.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(chosen.size(), 3);
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_TRUE(prompts.asked.back().startsWith(QStringLiteral("Compare with file: ")));
    EXPECT_TRUE(prompts.asked.back().endsWith(
        QStringLiteral("\n\n%1: Emulate serial type: DTE").arg(MainForm->PageCaption(OtherPage))))
        << prompts.asked.back().toStdString();

    // The two rows taken are what the pages hold otherwise than the module now; the power states, which
    // the file's rows do not name, are kept.
    QStringList changes;
    for (const TMainForm::PageChange& change : MainForm->Changes())
        changes << change.difference.key + QStringLiteral(": ") +
                       change.difference.second.value_or(QString());
    EXPECT_EQ(changes, (QStringList{QStringLiteral("Bluetooth Device Name: From file"),
                                    QStringLiteral("Max TX Power: 4")}));
    EXPECT_EQ(
        MainForm->statusBar()->currentMessage(),
        QStringLiteral("2 of 3 chosen settings of %1 taken into the pages.").arg(QFileInfo(path).fileName()));
    EXPECT_EQ(MainForm->genSetHandler->DeviceName, QStringLiteral("From file"));
    EXPECT_EQ(control<QLineEdit>("genDeviceName")->text(), QStringLiteral("From file"));
    EXPECT_EQ(control<QLineEdit>("maxTxPower")->text(), QStringLiteral("4"));
    for (int page = 0; page < PageCount; ++page) // (the lead's markers may count the takes as edits)
        MainForm->Handler(static_cast<PageId>(page))->Modified = 0;
}

// A chosen row whose key is the start of another key of the file and the page ("Connection established
// notification" beside "Connection established notification enabled") is taken as itself.
TEST_F(CompareTest, ARowWhoseKeyStartsAnotherKeyIsTakenAsItself)
{
    readFirst("qz345-4.01");
    const NotificationSetHandler& page = *MainForm->notificationSetHandler;
    ASSERT_EQ(page.Established.Text, QStringLiteral("CONNECT"));
    ASSERT_EQ(page.Established.Enabled, 1);
    const QString path = fileWith(
        moduleWith({value("Notification settings", "Connection established notification", "HELLO")}));
    ASSERT_TRUE(SettingsFile(readFile(path)).Value("Connection established notification enabled"));
    QStringList shown;
    prompts.chooseFile(path);
    prompts.onDialog(QStringLiteral("TCompareForm"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"));
        ASSERT_EQ(list->topLevelItemCount(), 1) << rowsOf(*list).join(u'\n').toStdString();
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        shown = rowsOf(*list);
        ScriptedPrompts::click(dialog, QStringLiteral("TakeButton"));
    });
    openFileMenu();
    compareAction()->trigger();
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("[x] ") +
                          row(NotificationPage, "Connection established notification", "CONNECT", "HELLO")});
    EXPECT_EQ(page.Established.Text, QStringLiteral("HELLO"));
    EXPECT_EQ(page.Established.Enabled, 1);
    EXPECT_EQ(
        MainForm->statusBar()->currentMessage(),
        QStringLiteral("1 of 1 chosen settings of %1 taken into the pages.").arg(QFileInfo(path).fileName()));
    for (int p = 0; p < PageCount; ++p)
        MainForm->Handler(static_cast<PageId>(p))->Modified = 0;
}

// A file that holds one key: exactly that row, whatever the file does not say.
TEST_F(CompareTest, AFileWithASingleKeyListsExactlyThatRow)
{
    for (const char* profile : {"qz345-3.02", "qz310-3.01", "qz345-4.01"}) {
        SCOPED_TRACE(profile);
        readFirst(profile);
        const QString module = MainForm->genSetHandler->DeviceName;
        const QString path = fileWith("# Configuration file saved by Kestrava Configuration Software 4.00\r\n"
                                      "\r\n"
                                      "# Name and information parameters\r\n"
                                      "Bluetooth Device Name: Only this\r\n");
        QStringList shown;
        prompts.chooseFile(path);
        prompts.onDialog(QStringLiteral("TCompareForm"), [&](QDialog& dialog) {
            shown = rowsOf(*dialog.findChild<QTreeWidget*>(QStringLiteral("DifferenceList")));
            ScriptedPrompts::click(dialog, QStringLiteral("CloseButton"));
        });
        openFileMenu();
        ASSERT_TRUE(compareAction()->isEnabled());
        compareAction()->trigger();
        EXPECT_EQ(shown, QStringList{row(GeneralPage, "Bluetooth Device Name", module.toLatin1().constData(),
                                         "Only this")});
        DestroyForms();
        sim.reset();
    }
    createForms(); // for TearDown
}

// A file that cannot be read, or that holds no setting any page knows, is the error a load gives, and no
// page changes; a file with the module's configuration has no rows. The item waits for the first read.
TEST_F(CompareTest, FileErrorsAndAFileWithTheModulesSettings)
{
    connectTo("qz345-4.01");
    openFileMenu();
    EXPECT_FALSE(compareAction()->isEnabled());
    ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
    openFileMenu();
    ASSERT_TRUE(compareAction()->isEnabled());
    const QByteArray before = MainForm->CanonicalSettings();

    const QString missing = folder.filePath(QStringLiteral("none.bcf"));
    QString unreadable;
    EXPECT_FALSE(SettingsFile::Load(missing, &unreadable));
    QByteArray binary;
    for (int i = 0; i < 512; ++i)
        binary.append(static_cast<char>((i * 37) & 0xFF));
    const QString empty = fileWith(QByteArray());
    const QString noise = fileWith(binary);
    const std::pair<QString, QString> cases[] = {
        {missing, unreadable},
        {empty, TMainForm::NothingKnownError(empty)},
        {noise, TMainForm::NothingKnownError(noise)},
    };
    for (const auto& [path, error] : cases) {
        prompts.chooseFile(path);
        prompts.acknowledge();
        compareAction()->trigger();
        ASSERT_FALSE(prompts.asked.isEmpty());
        EXPECT_EQ(prompts.asked.back().toStdString(),
                  (QStringLiteral("Compare with file: ") + error).toStdString());
    }
    EXPECT_EQ(MainForm->CanonicalSettings(), before);

    QString summary;
    bool listShown = true;
    prompts.chooseFile(fileWith(MainForm->ModuleSettings()));
    prompts.onDialog(QStringLiteral("TCompareForm"), [&](QDialog& dialog) {
        summary = dialog.findChild<QLabel*>(QStringLiteral("CompareSummary"))->text();
        listShown = dialog.findChild<QTreeWidget*>(QStringLiteral("DifferenceList"))->isVisibleTo(&dialog);
        ScriptedPrompts::click(dialog, QStringLiteral("CloseButton"));
    });
    compareAction()->trigger();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("The module and the file"))) << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("hold the same settings."))) << summary.toStdString();
    EXPECT_FALSE(listShown);
    EXPECT_EQ(MainForm->CanonicalSettings(), before);
}

} // namespace
