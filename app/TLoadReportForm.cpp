/*
 * Builds the load report from the lines and warnings given, and stores whether it appears after
 * later loads. ShowIfWanted checks the stored choice before it makes the dialog and runs it
 * through Prompts; when the dialog finishes, the state of its check box becomes the new stored
 * choice. The overloads without warnings hand an empty list to the full ones.
 */
#include "TLoadReportForm.h"

#include "DialogParts.h"
#include "ProgramSettings.h"
#include "Prompts.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Changing this key would lose the choice users have stored, and the report would be shown again.
const QString kShowKey = QStringLiteral("LoadReport/ShowAfterLoad");

} // namespace

TLoadReportForm::TLoadReportForm(const QString& path, const QStringList& lines, QWidget* parent)
    : TLoadReportForm(path, lines, QStringList(), parent)
{
}

TLoadReportForm::TLoadReportForm(const QString& path, const QStringList& lines, const QStringList& warnings,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TLoadReportForm"));
    setWindowTitle(tr("Load settings"));
    auto* layout = new QVBoxLayout(this);
    AddWarnings(*layout, warnings, QStringLiteral("ReportWarnings"));
    // Only warnings without lines lead to the other branch. With neither, the list appears empty,
    // which happens only when the dialog is made directly, since ShowIfWanted returns first.
    if (!lines.isEmpty() || warnings.isEmpty()) {
        auto* intro =
            new QLabel(tr("These lines of \"%1\" were not taken as they stand; each says what the pages made "
                          "of it (a setting whose value was not taken keeps its value):")
                           .arg(QDir::toNativeSeparators(path)),
                       this);
        intro->setWordWrap(true);
        layout->addWidget(intro);
        auto* list = new QPlainTextEdit(lines.join(u'\n'), this);
        list->setObjectName(QStringLiteral("ReportLines"));
        list->setAccessibleName(windowTitle());
        list->setReadOnly(true);
        // Each reported line stays on one row; long ones scroll sideways.
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        list->setMinimumSize(720, 200);
        layout->addWidget(list);
    } else {
        auto* taken =
            new QLabel(tr("Every line of \"%1\" was taken.").arg(QDir::toNativeSeparators(path)), this);
        taken->setWordWrap(true);
        layout->addWidget(taken);
        setMinimumWidth(560);
    }
    showAgain_ = new QCheckBox(tr("Show this after every load"), this);
    showAgain_->setObjectName(QStringLiteral("ShowAfterLoad"));
    showAgain_->setChecked(ShownAfterLoad());
    layout->addWidget(showAgain_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OkButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // finished comes after accept and reject alike, so leaving with Escape or the title bar stores
    // the choice too.
    connect(this, &QDialog::finished, this, [this] { SetShownAfterLoad(showAgain_->isChecked()); });
    WindowPlacement::KeepSizeForTheRun(*this);
}

bool TLoadReportForm::ShownAfterLoad()
{
    return ProgramSettings().value(kShowKey, true).toBool();
}

void TLoadReportForm::SetShownAfterLoad(bool shown)
{
    ProgramSettings().setValue(kShowKey, shown);
}

void TLoadReportForm::ShowIfWanted(const QString& path, const QStringList& lines, QWidget* parent)
{
    ShowIfWanted(path, lines, QStringList(), parent);
}

void TLoadReportForm::ShowIfWanted(const QString& path, const QStringList& lines, const QStringList& warnings,
                                   QWidget* parent)
{
    // One warning and no lines is enough to show the report, but the user's stored choice silences
    // warnings as well.
    if ((lines.isEmpty() && warnings.isEmpty()) || !ShownAfterLoad())
        return;
    TLoadReportForm form(path, lines, warnings, parent);
    Prompts::RunModal(form);
}
