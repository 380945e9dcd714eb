/*
 * Lists the automatic backups, read once when the dialog is made, and gives back the path of the
 * one picked. The tree rows are added in the order of entries_, and that shared order is the only
 * link between them: the index of a row is the index of its entry, so sorting the tree alone would
 * break it. The path is asked for after the dialog has run, because it depends on the dialog's
 * result.
 */
#include "TBackupForm.h"

#include "WindowPlacement.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TBackupForm::TBackupForm(QWidget* parent)
    : QDialog(parent)
    , entries_(Backups::List())
{
    setObjectName(QStringLiteral("TBackupForm"));
    setWindowTitle(tr("Restore backup"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Before every write the configuration read from the module is kept "
                                "in %1. Choose one to load into the pages; write it to restore it.")
                                 .arg(QDir::toNativeSeparators(Backups::Folder())),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("BackupList"));
    list_->setAccessibleName(windowTitle());
    list_->setHeaderLabels({tr("Module"), tr("Date")});
    list_->setRootIsDecorated(false);
    list_->setMinimumSize(420, 220);
    for (const Backups::Entry& entry : entries_)
        new QTreeWidgetItem(list_,
                            {entry.address, entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row starts as the current one, so Load works without a click; with no backups Load
    // is disabled below.
    if (!entries_.isEmpty())
        list_->setCurrentItem(list_->topLevelItem(0));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setText(tr("Load"));
    ok->setEnabled(!entries_.isEmpty());
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    WindowPlacement::ShowAllColumns(*this, *list_);
    WindowPlacement::KeepSizeForTheRun(*this);
}

QString TBackupForm::ChosenPath() const
{
    if (result() != QDialog::Accepted)
        return QString();
    // Without a current item the index is -1, which the range check turns into an empty path, as
    // it does for a row beyond entries_.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    return row >= 0 && row < entries_.size() ? entries_[row].path : QString();
}
