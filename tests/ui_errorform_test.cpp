// The error dialog: its caption from category and code, its title line, and the topic its Help button opens.

#include "Help.h"
#include "ScriptedPrompts.h"
#include "TErrorForm.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// One row sets category, title, code and helpContext on the form and holds the caption and topic
// that must follow from them.
struct ErrorCase
{
    const char* name;
    const char* category;
    const char* title;
    int code;
    int helpContext;
    const char* caption;
    int topic;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in place of its
// raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class ErrorDialog : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ErrorDialog, CaptionAndHelpTopic)
{
    const ErrorCase& c = GetParam();
    TErrorForm form;
    form.Category = QString::fromLatin1(c.category);
    form.ErrorTitle = QString::fromLatin1(c.title);
    form.ErrorCode = c.code;
    form.ErrorHelpContext = c.helpContext;
    form.ClearDescription();
    form.AddDescriptionLine(QStringLiteral("first"));
    form.AddDescriptionLine(QStringLiteral("second"));

    QList<int> opened;
    // The observer holds a reference to the local list, so it is taken out right after the dialog
    // closes, before the list goes out of scope.
    Help::SetTopicObserver([&opened](int topic) { opened << topic; });
    ScriptedPrompts prompts;
    QString shownCaption;
    QString shownTitle;
    // Runs inside ShowModal while the dialog is open and copies what it sees for the later checks.
    // If the object name did not match, the texts and topics would stay empty and the step unused.
    prompts.onDialog(QStringLiteral("TErrorForm"), [&shownCaption, &shownTitle](QDialog& dialog) {
        shownCaption = dialog.windowTitle();
        shownTitle = dialog.findChild<QLabel*>(QStringLiteral("LabelError"))->text();
        // Help twice in one showing opens the same topic both times.
        ScriptedPrompts::click(dialog, QStringLiteral("HelpButton"));
        ScriptedPrompts::click(dialog, QStringLiteral("HelpButton"));
        ScriptedPrompts::click(dialog, QStringLiteral("OkButton"));
    });
    form.ShowModal();
    Help::SetTopicObserver(nullptr);

    EXPECT_EQ(shownCaption, QString::fromLatin1(c.caption));
    EXPECT_EQ(shownTitle, QString::fromLatin1(c.title));
    EXPECT_EQ(opened, (QList<int>{c.topic, c.topic}));
    EXPECT_EQ(form.ReportLines(), (QStringList{QString::fromLatin1(c.caption),
                                               QStringLiteral("Error: ") + QString::fromLatin1(c.title),
                                               QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(prompts.allUsed());
}

// Communication rows get their topic from the code, not the help context: 0x0114 gives 120 and
// 0x0203 gives 121 though both carry 22, and 0x01D8 gives 120 with context 0. The input row has
// code 0, so its caption shows no number, and it opens its own context, 22.
INSTANTIATE_TEST_SUITE_P(
    Faults, ErrorDialog,
    ::testing::Values(ErrorCase{"ReadFailure", "communication", "Could not read parameter", 0x0114, 22,
                                "Error - communication (0x0114)", 120},
                      ErrorCase{"WriteFailure", "communication", "Could not write parameter", 0x0203, 22,
                                "Error - communication (0x0203)", 121},
                      ErrorCase{"LowerCaseHex", "communication", "Could not read parameter", 0x01D8, 0,
                                "Error - communication (0x01d8)", 120},
                      ErrorCase{"InputError", "Invalid input value", "Invalid Bluetooth name", 0, 22,
                                "Error - Invalid input value", 22}),
    [](const ::testing::TestParamInfo<ErrorCase>& row) { return row.param.name; });

} // namespace
