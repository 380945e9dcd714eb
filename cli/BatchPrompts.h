#pragma once
// The prompt handler of the command-line tool: no window is shown. A dialog's texts go to standard error
// (the error dialog as its report lines: caption, "Error: " and the title, the description), questions
// are answered as a script that started the command wants (go on), and file dialogs are never opened.

#include "Prompts.h"

#include <QStringList>

class BatchPrompts final : public PromptHandler
{
public:
    // Installs itself for as long as it lives.
    BatchPrompts();
    ~BatchPrompts() override;
    BatchPrompts(const BatchPrompts&) = delete;
    BatchPrompts& operator=(const BatchPrompts&) = delete;

    // What a dialog would have shown: the error dialog's report lines, or any other dialog's caption and
    // then each line of its labels.
    static QStringList DialogLines(const QDialog& dialog);

    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) override;
    void tell(QWidget* parent, const QString& caption, const QString& text) override;
    void runModal(QDialog& dialog) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
};
