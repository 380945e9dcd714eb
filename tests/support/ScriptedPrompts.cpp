/*
 * Plays the user from one first-in, first-out queue shared by questions, messages, dialogs and
 * file choices. A prompt is recorded in asked, then compared with the front step alone: a match is
 * consumed and supplies the reply, anything else goes to unexpected and leaves the queue as it
 * was. An unmatched prompt gets the declining reply (false, an empty file name, a closed dialog),
 * so the program carries on instead of waiting.
 */
#include "ScriptedPrompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::Install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Null goes in, not an earlier handler, so instances must not overlap: once an inner one ends,
    // an outer one receives no more prompts.
    Prompts::Install(nullptr);
}

void ScriptedPrompts::answer(bool accept)
{
    steps_.push_back(Step{Kind::Question, accept, {}, {}});
}

void ScriptedPrompts::acknowledge()
{
    steps_.push_back(Step{Kind::Message, true, {}, {}});
}

void ScriptedPrompts::onDialog(const QString& objectName, DialogAction action)
{
    steps_.push_back(Step{Kind::Dialog, false, objectName, std::move(action)});
}

void ScriptedPrompts::chooseFile(const QString& fileName)
{
    steps_.push_back(Step{Kind::File, false, fileName, {}});
}

QString ScriptedPrompts::takeFile(const QString& caption, const QString& folder)
{
    asked << caption + QStringLiteral(" in ") + folder;
    if (steps_.empty() || steps_.front().kind != Kind::File) {
        unexpected << QStringLiteral("file dialog ") + caption;
        return QString();
    }
    const QString name = steps_.front().dialogName;
    steps_.pop_front();
    return name;
}

QString ScriptedPrompts::chooseSaveFile(QWidget*, const QString& caption, const QString& folder,
                                        const QString&)
{
    return takeFile(caption, folder);
}

QString ScriptedPrompts::chooseOpenFile(QWidget*, const QString& caption, const QString& folder,
                                        const QString&)
{
    return takeFile(caption, folder);
}

void ScriptedPrompts::click(QDialog& dialog, const QString& buttonName)
{
    // Searches nested children too. Without such a button nothing is clicked, and runModal closes
    // the dialog after the action.
    auto* button = dialog.findChild<QAbstractButton*>(buttonName);
    if (button)
        button->click();
}

void ScriptedPrompts::closeBox(QDialog& dialog)
{
    dialog.close();
}

bool ScriptedPrompts::takeQuestion(const QString& caption, const QString& text)
{
    asked << caption + QStringLiteral(": ") + text;
    // With chooseFile queued before answer(true), a question that comes first returns false and
    // both steps remain.
    if (steps_.empty() || steps_.front().kind != Kind::Question) {
        unexpected << QStringLiteral("question ") + text;
        return false;
    }
    const bool accept = steps_.front().accept;
    steps_.pop_front();
    return accept;
}

bool ScriptedPrompts::askYesNo(QWidget*, const QString& caption, const QString& text)
{
    return takeQuestion(caption, text);
}

bool ScriptedPrompts::askOkCancel(QWidget*, const QString& caption, const QString& text)
{
    return takeQuestion(caption, text);
}

void ScriptedPrompts::tell(QWidget*, const QString& caption, const QString& text)
{
    asked << caption + QStringLiteral(": ") + text;
    if (steps_.empty() || steps_.front().kind != Kind::Message) {
        unexpected << QStringLiteral("message ") + text;
        return;
    }
    steps_.pop_front();
}

void ScriptedPrompts::warn(QWidget* parent, const QString& caption, const QString& text)
{
    tell(parent, QStringLiteral("warning ") + caption, text);
}

bool ScriptedPrompts::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer until(deadline);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero deadline.
    while (!condition()) {
        if (until.hasExpired())
            return false;
        // Wakes for the next event or timer, never later than a few milliseconds, so the condition is
        // looked at again soon after whatever changed it.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void ScriptedPrompts::runModal(QDialog& dialog)
{
    asked << dialog.objectName();
    dialog.show();
    if (steps_.empty() || steps_.front().kind != Kind::Dialog ||
        steps_.front().dialogName != dialog.objectName()) {
        unexpected << QStringLiteral("dialog ") + dialog.objectName();
    } else {
        // The step leaves the queue before its action runs, because a click may open a further
        // prompt that must find its own step in front. The action is moved out first, since
        // pop_front destroys the step.
        const DialogAction action = std::move(steps_.front().action);
        steps_.pop_front();
        if (action)
            action(dialog);
    }
    if (dialog.isVisible())
        dialog.close();
}
