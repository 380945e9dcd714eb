#pragma once
// The main window connected to a simulated module, for tests that span pages: the window (TestWindow)
// created as at start-up with its dialogs, scripted prompts, a short answer time-out, and helpers to look at
// the pages and the frames the module received.

#include "MainWindow.h"
#include "ScriptedPrompts.h"
#include "SimOnPty.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"

#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Frame = std::vector<std::uint8_t>;

inline const QString kUnwrittenChanges = QStringLiteral(
    "Warning: Configuration has changed\n\nChanges that has not been written to device will be lost. "
    "Continue?");

class MainWindowFixture : public ::testing::Test, protected TestWindow
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
        EXPECT_TRUE(prompts.allUsed());
        DestroyForms();
    }

    // Creates the forms and connects to a simulated module as the connect sequence does.
    void connectTo(const std::string& profile)
    {
        sim = std::make_unique<SimOnPty>(profile);
        createForms();
        ASSERT_EQ(MainForm->ConnectPort(sim->device(), 1, false), ConnectResult::Connected);
    }
    // The forms as start-up creates them, with a short answer time-out and no pause after the progress bar.
    void createForms()
    {
        CreateForms();
        MainForm->terminateProgram = [] {};
        MainForm->communicator.SetAnswerTimeout(std::chrono::milliseconds(300));
        ProgForm->SetFinishPause(std::chrono::milliseconds(0));
        MainForm->AttachProgressDialog();
    }
    void readFirst(const std::string& profile)
    {
        connectTo(profile);
        ASSERT_EQ(MainForm->FullRead(), Outcome::Done);
        sim->clearRequests();
    }

    QStringList shownPages() const
    {
        auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QStringList shown;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                shown << pages->tabText(i);
        return shown;
    }
    QString currentPage() const
    {
        return MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"))
            ->currentWidget()
            ->objectName();
    }
    template <class W>
    W* control(const char* name) const
    {
        return MainForm->findChild<W*>(QString::fromLatin1(name));
    }
    std::vector<std::uint8_t> opcodesSent()
    {
        std::vector<std::uint8_t> opcodes;
        for (const Frame& frame : sim->requests())
            opcodes.push_back(frame.at(0));
        return opcodes;
    }
    // The error dialog must come next; its caption and texts are kept for the test.
    void expectErrorDialog()
    {
        prompts.onDialog(QStringLiteral("TErrorForm"), [this](QDialog& dialog) {
            errorCaption = dialog.windowTitle();
            errorLines = ErrorForm->DescriptionLines();
            ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
        });
    }

    // A file of the test's own folder with these contents.
    QString fileWith(const QByteArray& contents)
    {
        EXPECT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("file%1.bcf").arg(++filesWritten));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        return path;
    }
    // The program's settings go to the test's own folder: every setting starts at its default.
    void useOwnProgramSettings()
    {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    QTemporaryDir folder; // the test's own
    int filesWritten = 0;
    ScriptedPrompts prompts;
    std::unique_ptr<SimOnPty> sim;
    QString errorCaption;
    QStringList errorLines;
};
