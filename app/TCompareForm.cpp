/*
 * Shows the differing settings as rows with check boxes and reports the checked ones by position.
 * Each tree item sits at the index of its entry in the rows given, so ChosenRows can answer with
 * plain indexes and the dialog keeps no copy of the rows. A changed check box, whether clicked or
 * set by the two choose buttons, reaches updateTakeButton through itemChanged, which enables the
 * take button only while something is checked.
 */
#include "TCompareForm.h"

#include "WindowPlacement.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The order must match the header labels and the texts given to each item. The check box sits in
// PageColumn.
enum Column
{
    PageColumn,
    KeyColumn,
    ModuleColumn,
    FileColumn
};
} // namespace

TCompareForm::TCompareForm(const QString& path, const QList<Row>& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TCompareForm"));
    setWindowTitle(tr("Compare with file"));
    auto* layout = new QVBoxLayout(this);
    const QString file = QDir::toNativeSeparators(path);
    auto* intro = new QLabel(
        rows.isEmpty() ? tr("The module and the file \"%1\" hold the same settings.").arg(file)
                       : tr("These settings of the module (as last read or written) differ in \"%1\". "
                            "Choose the rows to take into the pages; write them to change the module.")
                             .arg(file),
        this);
    intro->setObjectName(QStringLiteral("CompareSummary"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("DifferenceList"));
    list_->setAccessibleName(windowTitle());
    list_->setHeaderLabels({tr("Page"), tr("Setting"), tr("Module"), tr("File")});
    list_->setRootIsDecorated(false);
    list_->setMinimumSize(720, 240);
    for (const Row& row : rows) {
        auto* item =
            new QTreeWidgetItem(list_, {row.page, row.difference.key, ShownValue(row.difference.first),
                                        ShownValue(row.difference.second)});
        item->setCheckState(PageColumn, Qt::Unchecked);
        // A key the file lacks has no value to take: the row that switches its feature is the one to take.
        if (!row.difference.second) {
            // Without the checkable flag, chooseAll and ChosenRows both pass over this row. It
            // stays in the list, so the later rows keep their indexes.
            item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
            item->setToolTip(KeyColumn, tr("The file has no value for this setting."));
        }
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setVisible(!rows.isEmpty());
    layout->addWidget(list_);
    // Connected only after the rows are filled: setting their check states emits itemChanged, and
    // updateTakeButton would then use take_ while it is still null.
    connect(list_, &QTreeWidget::itemChanged, this, &TCompareForm::updateTakeButton);

    // Choosing on the left, taking and closing on the right.
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(tr("Choose all"), this);
    all->setObjectName(QStringLiteral("ChooseAllButton"));
    auto* none = new QPushButton(tr("Choose none"), this);
    none->setObjectName(QStringLiteral("ChooseNoneButton"));
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    take_ = buttons->addButton(tr("Take chosen"), QDialogButtonBox::AcceptRole);
    take_->setObjectName(QStringLiteral("TakeButton"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("CloseButton"));
    // With no differences only the summary and Close remain.
    for (QPushButton* button : {all, none, take_})
        button->setVisible(!rows.isEmpty());
    connect(all, &QPushButton::clicked, this, [this] { chooseAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { chooseAll(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The standard Close button has the reject role, so it ends here and ChosenRows answers with
    // an empty list.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
    // No row is checked yet, so this turns the take button off to begin with.
    updateTakeButton();
    WindowPlacement::ShowAllColumns(*this, *list_);
    WindowPlacement::KeepSizeForTheRun(*this);
}

// Each box that really changes emits itemChanged, so the take button follows without a call from
// here.
void TCompareForm::chooseAll(bool chosen)
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = list_->topLevelItem(i); item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(PageColumn, chosen ? Qt::Checked : Qt::Unchecked);
}

void TCompareForm::updateTakeButton()
{
    bool any = false;
    for (int i = 0; i < list_->topLevelItemCount() && !any; ++i)
        any = list_->topLevelItem(i)->checkState(PageColumn) == Qt::Checked;
    take_->setEnabled(any);
}

QList<int> TCompareForm::ChosenRows() const
{
    QList<int> chosen;
    if (result() != QDialog::Accepted)
        return chosen;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // With three rows, of which the first and third are checked, the answer is 0, 2.
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(PageColumn) == Qt::Checked)
            chosen << i;
    }
    return chosen;
}
