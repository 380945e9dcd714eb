/*
 * Routes each prompt to the current handler: the one given to Install, or the built-in
 * ScreenPrompts when there is none. The free functions in Prompts only forward to Current(), so
 * changing the handler redirects later prompts without touching their callers. ScreenPrompts turns
 * the calls into Qt message boxes and file dialogs, which block until the user has answered.
 */
#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
ScreenPrompts screenPrompts;
// Nothing here deletes the handler, so it must outlive its installation; call Install(nullptr)
// before destroying it.
PromptHandler* installed = nullptr;

// Used for the message boxes only; the file dialogs hand an empty caption to Qt as it is.
QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QString::fromLatin1(kApplicationTitle) : caption;
}
} // namespace

bool ScreenPrompts::askYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    // No is the default button and also what Escape or closing the box gives, so only a deliberate
    // Yes returns true.
    return QMessageBox::warning(parent, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool ScreenPrompts::askOkCancel(QWidget* parent, const QString& caption, const QString& text)
{
    // Cancel is the default here, so pressing Enter straight away does not confirm.
    return QMessageBox::warning(parent, captionOr(caption), text, QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

void ScreenPrompts::tell(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::information(parent, captionOr(caption), text);
}

void ScreenPrompts::warn(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::warning(parent, captionOr(caption), text);
}

void ScreenPrompts::runModal(QDialog& dialog)
{
    // The result of exec() is dropped; a caller that needs it reads dialog.result() afterwards.
    dialog.exec();
}

QString ScreenPrompts::chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter)
{
    // The caller asks about replacing a file, once it knows the name it will really write.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString ScreenPrompts::chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter)
{
    // This dialog returns the name of an existing file, or a null string on cancel.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

namespace Prompts {
void Install(PromptHandler* handler)
{
    installed = handler;
}

PromptHandler& Current()
{
    // The choice is made afresh on each call, so a reference kept by a caller does not follow a
    // later Install.
    return installed ? *installed : screenPrompts;
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    return Current().askYesNo(parent, caption, text);
}

bool AskOkCancel(QWidget* parent, const QString& caption, const QString& text)
{
    return Current().askOkCancel(parent, caption, text);
}

void Tell(QWidget* parent, const QString& caption, const QString& text)
{
    Current().tell(parent, caption, text);
}

void Warn(QWidget* parent, const QString& caption, const QString& text)
{
    Current().warn(parent, caption, text);
}

void RunModal(QDialog& dialog)
{
    Current().runModal(dialog);
}
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return Current().chooseSaveFile(parent, caption, folder, filter);
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return Current().chooseOpenFile(parent, caption, folder, filter);
}
} // namespace Prompts
