#include "TReviewForm.h"

#include "DialogParts.h"
#include "ProgramSettings.h"
#include "TMainForm.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {
const QString kShowKey = QStringLiteral("Write/ReviewBeforeWrite");
} // namespace

TReviewForm::TReviewForm(const TMainForm& window, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TReviewForm"));
    setWindowTitle(tr("Review changes"));
    auto* layout = new QVBoxLayout(this);

    AddWarnings(*layout, window.LoadWarnings(), QStringLiteral("ReviewWarnings"));

    const QList<TMainForm::PageChange> changes = window.Changes();
    auto* intro = new QLabel(
        changes.isEmpty() ? tr("No setting differs from what the module holds. A write sends the same values "
                               "again.")
        : changes.size() == 1
            ? tr("1 setting differs from what the module holds; a write sends it:")
            : tr("%1 settings differ from what the module holds; a write sends them:").arg(changes.size()),
        this);
    intro->setObjectName(QStringLiteral("ReviewSummary"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ChangeList"));
    list_->setAccessibleName(windowTitle());
    list_->setHeaderLabels({tr("Setting"), tr("Module"), tr("New value")});
    list_->setMinimumSize(640, 240);
    QTreeWidgetItem* pageRow = nullptr;
    std::optional<PageId> page;
    for (const TMainForm::PageChange& change : changes) {
        if (change.page != page) {
            page = change.page;
            pageRow = new QTreeWidgetItem(list_, {window.PageCaption(change.page)});
            QFont bold = pageRow->font(0);
            bold.setBold(true);
            pageRow->setFont(0, bold);
            pageRow->setFirstColumnSpanned(true);
        }
        auto* row = new QTreeWidgetItem(pageRow, {change.difference.key, ShownValue(change.difference.first),
                                                  ShownValue(change.difference.second)});
        row->setToolTip(0, change.difference.section);
    }
    list_->expandAll();
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setVisible(!changes.isEmpty());
    layout->addWidget(list_);

    showAgain_ = new QCheckBox(tr("Show this before every write"), this);
    showAgain_->setObjectName(QStringLiteral("ShowBeforeWrite"));
    showAgain_->setChecked(ShownBeforeWrite());
    layout->addWidget(showAgain_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* write = buttons->button(QDialogButtonBox::Ok);
    write->setObjectName(QStringLiteral("WriteButton"));
    write->setText(tr("Write"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(this, &QDialog::finished, this, [this] { SetShownBeforeWrite(showAgain_->isChecked()); });
    // Every column in view (as far as the screen has room), then as large as the user made it last.
    WindowPlacement::ShowAllColumns(*this, *list_);
    WindowPlacement::KeepSizeForTheRun(*this);
}

bool TReviewForm::ShownBeforeWrite()
{
    // Without a stored value the answer is true.
    return ProgramSettings().value(kShowKey, true).toBool();
}

void TReviewForm::SetShownBeforeWrite(bool shown)
{
    ProgramSettings().setValue(kShowKey, shown);
}
