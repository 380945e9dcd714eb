#include "SearchLoop.h"

#include "Communicator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

RequestDialog::RequestDialog(QWidget* parent)
    : QDialog(parent)
{
}

void RequestDialog::MakeRequest(int code)
{
    RequestCode = code;
    Q_EMIT RequestChanged();
}

void RequestDialog::CloseByDriver()
{
    MayClose = 1;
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

namespace SearchLoop {

void AdvanceBar(QProgressBar& bar)
{
    if (bar.value() < bar.maximum())
        bar.setValue(bar.value() + 1);
}

void WaitForEvents(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PauseKeepingPainted(std::chrono::milliseconds pause)
{
    QEventLoop loop;
    QTimer::singleShot(pause, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool WaitForSearchEnd(const std::function<int()>& poll)
{
    for (int pass = 0; pass < kStopPasses; ++pass) {
        const int state = poll();
        if (state == SEARCH_ENDED_EMPTY || state == SEARCH_ENDED_FOUND)
            return true;
        PauseKeepingPainted(kStopPassPause);
    }
    return false;
}
} // namespace SearchLoop
