#pragma once
// Answers the program's questions and dialogs from a script that a test queues beforehand, and records
// every text asked, so tests can check both what was asked and what followed.

#include "Prompts.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>

class ScriptedPrompts final : public PromptHandler
{
public:
    using DialogAction = std::function<void(QDialog&)>;

    ScriptedPrompts();           // installs itself
    ~ScriptedPrompts() override; // puts the screen's handler back

    // The next question (Yes/No or OK/Cancel) is answered Yes/OK when `accept` is true.
    void answer(bool accept);
    // The next prompt is a message box; it is acknowledged.
    void acknowledge();
    // The next modal dialog must have this object name; `action` plays the user's part (set controls, click
    // a button). A dialog still open after the action is closed with its close box.
    void onDialog(const QString& objectName, DialogAction action);
    // The next file dialog (save or open) answers `fileName`; an empty name is Cancel.
    void chooseFile(const QString& fileName);

    // "caption: text" of every question and message, and the object names of the dialogs, in order.
    QStringList asked;
    // What came that nobody had queued, or came in another order.
    QStringList unexpected;
    bool allUsed() const { return steps_.empty(); }

    // Helpers for dialog actions.
    static void click(QDialog& dialog, const QString& buttonName);
    static void closeBox(QDialog& dialog);
    // Runs the event loop (timers, the dialog's own ticks) until `condition` holds or `deadline` has
    // passed; true when the condition held. For dialogs that work on timers while they are open.
    static bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline);

    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) override;
    void tell(QWidget* parent, const QString& caption, const QString& text) override;
    // Recorded as "warning caption: text"; answered by acknowledge() like a message.
    void warn(QWidget* parent, const QString& caption, const QString& text) override;
    void runModal(QDialog& dialog) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;

private:
    enum class Kind
    {
        Question,
        Message,
        Dialog,
        File
    };
    struct Step
    {
        Kind kind;
        bool accept = false;
        QString dialogName;
        DialogAction action;
    };
    bool takeQuestion(const QString& caption, const QString& text);
    QString takeFile(const QString& caption, const QString& folder);

    std::deque<Step> steps_;
};
