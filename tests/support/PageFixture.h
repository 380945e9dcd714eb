#pragma once
// What every settings-page test needs: the error and progress dialogs the handlers report through,
// scripted answers for them, and a simulated module on a pseudo-terminal behind the real serial port and
// Communicator.

#include "Communicator.h"
#include "DialogReports.h"
#include "GenSetHandler.h"
#include "PageView.h"
#include "ScriptedPrompts.h"
#include "SetHandler.h"
#include "SimOnPty.h"
#include "TErrorForm.h"
#include "TProgForm.h"
#include "mSerial.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using Frame = std::vector<std::uint8_t>;

// What the error dialog showed: caption, title, description lines and the topic its Help opens.
struct ShownError
{
    QString caption;
    QString title;
    QStringList lines;
    int helpTopic = 0;
};

class PageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace std::chrono_literals;
        ErrorForm = new TErrorForm;
        ProgForm = new TProgForm;
        ProgForm->SetFinishPause(0ms);
        ProgForm->Prepare(QStringLiteral("Reading settings"), QStringLiteral("Please wait"), 15);
        reports.SetErrorDialog(ErrorForm);
        reports.SetProgress(ProgForm);
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompts.unexpected.isEmpty()) << prompts.unexpected.join(u'\n').toStdString();
        EXPECT_TRUE(prompts.allUsed());
        reports.SetProgress(nullptr);
        reports.SetErrorDialog(nullptr);
        delete ProgForm;
        ProgForm = nullptr;
        delete ErrorForm;
        ErrorForm = nullptr;
    }

    // A simulated module of `profile`, the port open at the program's line settings.
    void connectTo(const std::string& profile)
    {
        using namespace std::chrono_literals;
        sim = std::make_unique<SimOnPty>(profile);
        serial = std::make_unique<mSerial>();
        serial->device = sim->device();
        serial->baudrate = mBaud38400;
        serial->databits = mData8;
        ASSERT_EQ(serial->Open(), 0) << serial->LastErrorText.toStdString();
        comm.SetSerial(serial.get());
        comm.SetAnswerTimeout(2s);
    }
    // Gives a handler the Communicator and the error and progress dialogs, as the main window does.
    void attach(SetHandler& handler)
    {
        handler.SetCommunicator(&comm);
        handler.SetReports(&reports);
    }

    // Connects to `profile` and gives `page` the capabilities the General page `general` derives from a read
    // of this module, as the main window does before the other pages read.
    void connectWithCapabilities(const std::string& profile, GenSetHandler& general, SetHandler& page)
    {
        connectTo(profile);
        attach(general);
        attach(page);
        ASSERT_EQ(general.ReadFromDevice(), PageOutcome::Done);
        page.TakeCapabilities(general.Capabilities());
    }
    // The page reads the module and shows what it read.
    static void readAndShow(SetHandler& model, PageView& view)
    {
        ASSERT_EQ(model.ReadFromDevice(), PageOutcome::Done);
        view.UpdateView();
    }
    // The same for a page whose handler is its own view.
    template <class Handler>
    static void readAndShow(Handler& page)
    {
        readAndShow(page, page);
    }

    // The next error dialog is recorded into `shown` and closed with OK.
    void expectErrorDialog(ShownError& shown)
    {
        prompts.onDialog(QStringLiteral("TErrorForm"), [this, &shown](QDialog& dialog) {
            shown = {dialog.windowTitle(), ErrorForm->ErrorTitle, ErrorForm->DescriptionLines(),
                     ErrorForm->HelpTopic()};
            ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
        });
    }

    // Each of `opcodes` refused by the module in turn (status 254; the other commands answered): `operation`
    // fails and the error dialog's caption carries the code, 0x0100 (`reading`) or 0x0200 plus the
    // opcode.
    void expectEachRefusalShowsItsCode(std::initializer_list<std::uint8_t> opcodes, bool reading,
                                       const std::function<PageOutcome()>& operation)
    {
        for (const std::uint8_t opcode : opcodes) {
            SCOPED_TRACE(opcode);
            sim->with([opcode](ModuleSimulator& m) {
                m.ClearFaults();
                m.SetFault(opcode, SimFault::status(254));
            });
            ShownError shown;
            expectErrorDialog(shown);
            EXPECT_EQ(operation(), PageOutcome::Failed);
            EXPECT_EQ(shown.caption, QStringLiteral("Error - communication (0x0%1%2)")
                                         .arg(reading ? 1 : 2)
                                         .arg(int{opcode}, 2, 16, QLatin1Char('0')));
        }
    }

    // `page` refuses its values: its check fails and shows "Invalid input value"; what the dialog
    // showed is returned.
    ShownError refusedInput(SetHandler& page)
    {
        ShownError shown;
        expectErrorDialog(shown);
        EXPECT_EQ(page.ValidateInput(), PageOutcome::Failed);
        EXPECT_EQ(shown.caption, QStringLiteral("Error - Invalid input value"));
        return shown;
    }

    // The section `page` writes to a settings file.
    static QByteArray sectionOf(SetHandler& page)
    {
        SettingsWriter file;
        EXPECT_EQ(page.SaveToFile(file), PageOutcome::Done);
        return file.Bytes();
    }

    // Laid out at its own size and shown, every control of `page` that is not hidden has at least its
    // minimum size, and each one `wholeText` picks the width its text needs; with KESTRAVA_PAGE_SCREENSHOTS
    // naming a folder, the page is saved there as `picture`.
    static void expectControlsFit(QWidget* page, const std::function<bool(const QWidget*)>& wholeText,
                                  const QString& picture)
    {
        page->adjustSize();
        page->show();
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (widget->isHidden())
                continue;
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width());
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
            if (wholeText(widget)) {
                EXPECT_GE(widget->width(), widget->sizeHint().width());
            }
        }
        if (const QString folder = qEnvironmentVariable("KESTRAVA_PAGE_SCREENSHOTS"); !folder.isEmpty())
            page->grab().save(folder + u'/' + picture);
    }

    // A control of a page's view by its name.
    template <class T>
    static T* controlOf(const PageView& view, const char* name)
    {
        return view.Page()->findChild<T*>(QString::fromLatin1(name));
    }

    ScriptedPrompts prompts;
    // The fixture's own error and progress dialogs (made in SetUp), and what the pages report going to
    // them, as in the window.
    TErrorForm* ErrorForm = nullptr;
    TProgForm* ProgForm = nullptr;
    DialogReports reports{nullptr, nullptr};
    std::unique_ptr<SimOnPty> sim;
    std::unique_ptr<mSerial> serial;
    Communicator comm;
};
