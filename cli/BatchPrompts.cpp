#include "BatchPrompts.h"

#include "Console.h"
#include "TErrorForm.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

namespace {
QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.left(end);
}

// A text line by line, without blank lines and without the trailing blanks of the form's layout.
QStringList textLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (const QString kept = withoutTrailingBlanks(line); !kept.isEmpty())
            lines << kept;
    return lines;
}

// The question and the answer given, so that the log of a run shows what was decided for the user.
void reportAnswer(const QString& caption, const QString& text, const QString& answer)
{
    QStringList lines;
    if (!caption.isEmpty())
        lines << caption;
    lines << textLines(text) << QStringLiteral("(answered %1)").arg(answer);
    Console::ErrLines(lines);
}
} // namespace

BatchPrompts::BatchPrompts()
{
    Prompts::Install(this);
}

BatchPrompts::~BatchPrompts()
{
    if (&Prompts::Current() == this)
        Prompts::Install(nullptr);
}

QStringList BatchPrompts::DialogLines(const QDialog& dialog)
{
    if (const auto* errorForm = qobject_cast<const TErrorForm*>(&dialog))
        return errorForm->ReportLines();
    QStringList lines{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        lines << textLines(label->text());
    return lines;
}

// Going on is what the command line asked for.
bool BatchPrompts::askYesNo(QWidget*, const QString& caption, const QString& text)
{
    reportAnswer(caption, text, QStringLiteral("Yes"));
    return true;
}

bool BatchPrompts::askOkCancel(QWidget*, const QString& caption, const QString& text)
{
    reportAnswer(caption, text, QStringLiteral("OK"));
    return true;
}

void BatchPrompts::tell(QWidget*, const QString& caption, const QString& text)
{
    QStringList lines;
    if (!caption.isEmpty())
        lines << caption;
    Console::ErrLines(lines + textLines(text));
}

// A script cannot retry: a dialog with an Exit button is answered with it.
void BatchPrompts::runModal(QDialog& dialog)
{
    Console::ErrLines(DialogLines(dialog));
    if (auto* exitButton = dialog.findChild<QAbstractButton*>(QStringLiteral("ExitButton")))
        exitButton->click();
}

QString BatchPrompts::chooseSaveFile(QWidget*, const QString&, const QString&, const QString&)
{
    return {};
}

QString BatchPrompts::chooseOpenFile(QWidget*, const QString&, const QString&, const QString&)
{
    return {};
}
