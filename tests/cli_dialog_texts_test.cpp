// What kestrava-cli prints of the program's dialogs, from core, against the dialogs themselves: the error
// dialog's report lines and the texts of the two connect dialogs.

#include "ConnectDialogs.h"
#include "ConnectFailureText.h"
#include "DialogReports.h"
#include "ErrorReportText.h"
#include "ScriptedPrompts.h"
#include "TErrorForm.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The description lines a module's or a file's text may bring: breaks inside a line, a no-break space,
// empty lines where the memo keeps none.
TEST(CliDialogTexts, AnErrorReportGivesTheErrorDialogsReportLines)
{
    // Joined in at run time, so the input differs visibly from the expected line, where an
    // ordinary space stands between a and b.
    const QString nbsp(QChar(0x00A0));
    // Each row pairs a report with the full list of lines it must give. The code 0x01D8 comes out
    // in the heading as four lower-case hex digits, "(0x01d8)", while code 0 leaves the
    // parentheses out. The 22 shows up in no expected line.
    const struct
    {
        const char* name;
        ErrorReport report;
        // Heading, then "Error: " and the title, then the description split at its breaks.
        // "a\r\nb" gives two lines with no empty one between, as CR LF counts as one break. Empty
        // lines before the first text are dropped and later ones stay: "", "", "x", "", "y", ""
        // becomes "x", "", "y", "".
        QStringList lines;
    } cases[] = {
        {"command failure",
         {QStringLiteral("communication"),
          QStringLiteral("Could not read parameter"),
          0x01D8,
          22,
          {QStringLiteral("A communication error occured when reading information from the device."),
           QStringLiteral("The reason was: Communication timeout")}},
         {QStringLiteral("Error - communication (0x01d8)"), QStringLiteral("Error: Could not read parameter"),
          QStringLiteral("A communication error occured when reading information from the device."),
          QStringLiteral("The reason was: Communication timeout")}},
        {"input error with a no-break space",
         {QStringLiteral("Invalid input value"),
          QStringLiteral("Invalid name"),
          0,
          std::nullopt,
          {QStringLiteral("The name \"a") + nbsp + QStringLiteral("b\" is too long")}},
         {QStringLiteral("Error - Invalid input value"), QStringLiteral("Error: Invalid name"),
          QStringLiteral("The name \"a b\" is too long")}},
        {"breaks inside a line",
         {QStringLiteral("Invalid input value"),
          QStringLiteral("t"),
          0,
          std::nullopt,
          {QStringLiteral("a\r\nb"), QStringLiteral("c\rd"), QStringLiteral("e\nf"),
           QStringLiteral("g") + QChar(0x2028) + QStringLiteral("h") + QChar(0x2029) + QStringLiteral("i")}},
         {QStringLiteral("Error - Invalid input value"), QStringLiteral("Error: t"), QStringLiteral("a"),
          QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
          QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i")}},
        {"empty lines",
         {QStringLiteral("Invalid input value"),
          QStringLiteral("t"),
          0,
          std::nullopt,
          {QString(), QString(), QStringLiteral("x"), QString(), QStringLiteral("y"), QString()}},
         {QStringLiteral("Error - Invalid input value"), QStringLiteral("Error: t"), QStringLiteral("x"),
          QString(), QStringLiteral("y"), QString()}},
        {"no description",
         {QStringLiteral("communication"),
          QStringLiteral("Could not write parameter"),
          0x0203,
          22,
          {QString()}},
         {QStringLiteral("Error - communication (0x0203)"),
          QStringLiteral("Error: Could not write parameter")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each row, so no lines of an earlier report can be left in it.
        TErrorForm form;
        DialogReports reports(&form, nullptr);
        ScriptedPrompts prompts;
        // The answer has to be registered before ShowError brings up the form, since nobody is
        // there to press OK.
        prompts.onDialog(QStringLiteral("TErrorForm"),
                         [](QDialog& dialog) { ScriptedPrompts::click(dialog, QStringLiteral("OkButton")); });
        reports.ShowError(c.report);
        EXPECT_TRUE(prompts.allUsed());
        // Read after OK was clicked, so the form must still hold its lines then.
        EXPECT_EQ(form.ReportLines(), c.lines);
        // Both sides are checked against the written-out list and not just against each other, so
        // a mistake they share still fails.
        EXPECT_EQ(ErrorReportLines(c.report), c.lines);
    }
}

TEST(CliDialogTexts, TheConnectFailureTextsAreTheConnectDialogs)
{
    // The dialogs are never shown; their texts must be in place once they are constructed. The
    // table below only points to them.
    TComOpenError portError;
    TConnectErrorForm noModule;
    const struct
    {
        QDialog* dialog;
        DialogText text;
    } cases[] = {{&portError, PortErrorText()}, {&noModule, NoModuleText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.caption.toStdString());
        EXPECT_EQ(c.dialog->windowTitle(), c.text.caption);
        // The labels are found by object name, and findChild returns null for an unknown one, so
        // Label1 and Label2 must keep their names.
        EXPECT_EQ(c.dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(), c.text.heading);
        EXPECT_EQ(c.dialog->findChild<QLabel*>(QStringLiteral("Label2"))->text(), c.text.text);
    }
}

} // namespace
