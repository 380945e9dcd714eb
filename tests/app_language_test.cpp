// The program in German: what a person reads is German, while what goes into a settings file and the
// traffic log is the same bytes as in English. The window is made after the language is chosen, as at
// start-up; every other test runs without a translation, in the sources' English.

#include "Help.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "Translations.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace {

class Language : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Translations::Remove();
    }

    // The window for `german` (else English), connected to a fresh simulator of `profile` and read.
    void openIn(bool german, const std::string& profile)
    {
        DestroyForms();
        if (german)
            ASSERT_TRUE(Translations::Install(QLocale(QLocale::German, QLocale::Germany)));
        else
            Translations::Remove();
        readFirst(profile);
    }

    // Every feature of the pages switched on and every choice box then moved to its last entry, as a
    // person picks it: the views take some entries' meaning from their texts, which are German here.
    void chooseLastEntries()
    {
        MainForm->SetAdvancedShown(true);
        const auto* pages = control<QTabWidget>("PageControl1");
        for (QCheckBox* box : pages->findChildren<QCheckBox*>())
            if (box->isEnabled())
                box->setChecked(true);
        for (QComboBox* box : pages->findChildren<QComboBox*>()) {
            if (box->count() > 1 && box->isEnabled()) {
                box->setCurrentIndex(box->count() - 1);
                Q_EMIT box->activated(box->currentIndex());
            }
        }
    }

    struct Kept
    {
        QByteArray file;
        QStringList traffic; // without the time at the start of each line
    };
    Kept saved()
    {
        Kept kept;
        const QString path = folder.filePath(QStringLiteral("saved%1.bcf").arg(++filesWritten));
        QString error;
        EXPECT_TRUE(MainForm->SaveSettingsTo(path, &error)) << error.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        kept.file = file.readAll();
        for (const QString& line : MainForm->traffic.Lines())
            kept.traffic << line.mid(line.indexOf(QStringLiteral("  ")));
        return kept;
    }
};

TEST_F(Language, SettingsFileAndTrafficLogAreTheSameBytesInGermanAsInEnglish)
{
    for (const char* profile : {"qz345-3.02", "qz345-4.01"}) {
        SCOPED_TRACE(profile);
        Kept kept[2];
        for (const bool german : {false, true}) {
            openIn(german, profile);
            chooseLastEntries();
            kept[german] = saved();
            prompts.unexpected.clear(); // what a choice asks is the same in both runs; only the file counts
        }
        EXPECT_FALSE(kept[0].file.isEmpty());
        EXPECT_EQ(kept[1].file, kept[0].file) << "German:\n"
                                              << kept[1].file.toStdString() << "\nEnglish:\n"
                                              << kept[0].file.toStdString();
        EXPECT_FALSE(kept[0].traffic.isEmpty());
        EXPECT_EQ(kept[1].traffic, kept[0].traffic);
    }
}

struct ShownText
{
    const char* name;
    std::function<QString(TMainForm&)> text;
    const char* english;
    const char* german;
};

const ShownText kShownTexts[] = {
    {"read button",
     [](TMainForm& w) { return w.findChild<QPushButton*>(QStringLiteral("readConfig"))->text(); },
     "&Read configuration", "Konfiguration &lesen"},
    {"page caption", [](TMainForm& w) { return w.PageCaption(SerialPage); }, "Serial port",
     "Serielle Schnittstelle"},
    {"menu action",
     [](TMainForm& w) { return w.findChild<QAction*>(QStringLiteral("menuTrafficLog"))->text(); },
     "&Traffic log...", "&Datenverkehrsprotokoll..."},
    {"port chooser's caption", [](TMainForm& w) { return w.PortChooser().windowTitle(); },
     "Kestrava Bluetooth Configuration", "Kestrava-Bluetooth-Konfiguration"},
    // Qt's own translation: the standard buttons of every dialog.
    {"standard button",
     [](TMainForm& w) {
         const QDialogButtonBox buttons(QDialogButtonBox::Cancel, &w);
         return buttons.button(QDialogButtonBox::Cancel)->text();
     },
     "Cancel", "Abbrechen"},
};

TEST_F(Language, WindowTextsAreGermanInGermanAndTheEnglishSourcesWithout)
{
    for (const bool german : {true, false}) {
        openIn(german, "qz345-4.01");
        for (const ShownText& shown : kShownTexts)
            EXPECT_EQ(shown.text(*MainForm), QString::fromUtf8(german ? shown.german : shown.english))
                << shown.name << (german ? " in German" : " in English");
    }
}

// The core keeps its report English (the command line prints it, the station log keeps it); the window's
// error dialog shows it in German, the values in it as the module gave them.
TEST_F(Language, ErrorDialogShowsTheCoresReportInGermanAndTheCoreKeepsItEnglish)
{
    openIn(true, "qz345-3.02");
    sim->with([](ModuleSimulator& m) { m.SetFault(0x15, SimFault::status(253)); });
    expectErrorDialog();
    EXPECT_EQ(MainForm->FullWrite(), Outcome::CommunicationError);
    EXPECT_EQ(errorCaption, QStringLiteral("Fehler – Kommunikation (0x0215)"));
    EXPECT_EQ(
        errorLines,
        (QStringList{QStringLiteral("Beim Schreiben von Daten auf das Gerät ist ein Kommunikationsfehler "
                                    "aufgetreten."),
                     QStringLiteral("Die Ursache war: Status error - Command invalid parameter")}));
    EXPECT_EQ(MainForm->communicator.ResultText(CommResult::Timeout),
              QStringLiteral("Communication timeout"));
}

// Every help topic's title has its German (the accessible descriptions show them); "Baudrate" is the same
// word in German.
TEST_F(Language, EveryHelpTopicsTitleIsGermanInGerman)
{
    QStringList english;
    for (int context = 0; context < 256; ++context)
        if (Help::HasTopic(context))
            english << Help::TopicTitle(context);
    ASSERT_FALSE(english.isEmpty());
    ASSERT_TRUE(Translations::Install(QLocale(QLocale::German)));
    int index = 0;
    for (int context = 0; context < 256; ++context) {
        if (!Help::HasTopic(context))
            continue;
        const QString& title = english.at(index++);
        if (title != QStringLiteral("Baudrate")) {
            EXPECT_NE(Help::TopicTitle(context), title) << "topic " << context;
        }
    }
}

} // namespace
