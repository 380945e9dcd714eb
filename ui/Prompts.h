#pragma once
// Every modal question, message and dialog of the program goes through these few functions, so that the
// GUI shows real dialogs, the command-line tool answers as a script would, and tests queue the answers they
// expect and check the texts that were asked.

#include <QString>

class QDialog;
class QWidget;

// The application's title: the caption of message boxes that name no caption of their own.
inline constexpr char kApplicationTitle[] = "Kestrava Bluetooth Configuration";

// What answers the program's questions. One handler is installed at a time; the GUI's is the default.
class PromptHandler
{
public:
    virtual ~PromptHandler() = default;
    // A warning box with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A warning box with OK and Cancel; true for OK.
    virtual bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A message with an OK button.
    virtual void tell(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A message about something that failed, with an OK button (a warning where a screen shows it).
    virtual void warn(QWidget* parent, const QString& caption, const QString& text)
    {
        tell(parent, caption, text);
    }
    // Shows one of the program's own dialogs modally until it closes; its buttons set its result.
    virtual void runModal(QDialog& dialog) = 0;
    // A file dialog for saving or opening; an empty name when the user cancels.
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    virtual QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
};

// The handler that shows real dialogs on the screen.
class ScreenPrompts final : public PromptHandler
{
public:
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) override;
    void tell(QWidget* parent, const QString& caption, const QString& text) override;
    void warn(QWidget* parent, const QString& caption, const QString& text) override;
    void runModal(QDialog& dialog) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
};

namespace Prompts {
// Installs `handler` (not owned) for all later prompts; nullptr returns to the screen's.
void Install(PromptHandler* handler);
PromptHandler& Current();

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text);
bool AskOkCancel(QWidget* parent, const QString& caption, const QString& text);
void Tell(QWidget* parent, const QString& caption, const QString& text);
void Warn(QWidget* parent, const QString& caption, const QString& text);
void RunModal(QDialog& dialog);
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
} // namespace Prompts
