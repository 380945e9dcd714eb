#include "SearchLoop.h"

#include "AddressText.h"
#include "PrintableText.h"
#include "Prompts.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>

RequestDialog::RequestDialog(QWidget* parent)
    : QDialog(parent)
{
}

void RequestDialog::MakeRequest(int code)
{
    Q_EMIT Requested(code);
}

void RequestDialog::CloseByDriver()
{
    MayClose = 1;
    // The qualified call skips the override below. MayClose stays 1 afterwards, so a dialog that
    // is shown again needs it set back to 0 to refuse closing.
    QDialog::reject();
}

void RequestDialog::UseFixedDialogFrame()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The close box and Escape end here (QDialog's close event rejects): only the driver closes the dialog.
void RequestDialog::reject()
{
    if (MayClose) {
        QDialog::reject();
        return;
    }
    MakeRequest(closeRequest_);
}

void FitDeviceListColumns(QTreeWidget& list)
{
    const QFontMetrics metrics(list.font());
    // If the sample address measures 110 pixels and an average character 6, the column gets 110 +
    // 12 = 122; with a small font the floor of 100 holds.
    const int addressWidth = std::max(100, metrics.horizontalAdvance(QStringLiteral("DD DD DD DD DD DD")) +
                                               2 * metrics.averageCharWidth());
    list.header()->resizeSection(0, addressWidth);
    list.header()->setStretchLastSection(true);
    list.setMinimumWidth(addressWidth + std::max(337, 32 * metrics.averageCharWidth()));
}

int SelectedListRow(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

void ListFoundDevice(QTreeWidget& list, const deviceType& device)
{
    auto* row = new QTreeWidgetItem(&list);
    row->setText(0, AddressText(device.address));
    row->setText(1, PrintableModuleText(device.name));
}

namespace SearchLoop {

void AdvanceBar(QProgressBar& bar)
{
    if (bar.value() < bar.maximum())
        bar.setValue(bar.value() + 1);
}

void RequestTurns::Act(const std::function<void()>& act)
{
    if (acting_) {
        again_ = true;
        return;
    }
    acting_ = true;
    do {
        again_ = false;
        act();
    } while (again_);
    acting_ = false;
}

void RunUntilClosed(QDialog& dialog)
{
    Prompts::RunModal(dialog);
}
} // namespace SearchLoop
