#pragma once
// What every search and pairing dialog shares: a dialog that its driver closes (its close box and Escape
// only ask, through the dialog's request signal), the texts of the status line, the pace of the searches'
// timers and the waits (core/DeviceSearch.h), which keep the windows painted.

#include "DeviceSearch.h"
#include "DeviceSearch3.h"
#include "DeviceSearch4.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

class QProgressBar;
class QTreeWidget;

// A dialog driven by a search or pairing handler. Its buttons tell the driver at once (Requested); the
// driver acts on the request and ends the dialog with CloseByDriver. While MayClose is 0, closing the
// window (its close box, Escape) is refused and becomes the dialog's close request.
class RequestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RequestDialog(QWidget* parent = nullptr);

    std::uint8_t MayClose = 0;

    // Tells the driver what the user asked for (the dialog's own request codes).
    void MakeRequest(int code);
    // Ends the dialog (and its modal run); MayClose is set first.
    void CloseByDriver();
    // The request a refused close makes (the dialog's Cancel).
    int CloseRequest() const { return closeRequest_; }

Q_SIGNALS:
    void Requested(int code);

protected:
    void SetCloseRequest(int code) { closeRequest_ = code; }
    // Fixed border with the title and the system menu (and so a close box); no sizing, no maximize.
    void UseFixedDialogFrame();
    void reject() override;

private:
    int closeRequest_ = 0;
};

// A list of found devices: the address column holds "00 07 80 1A 2B 3C" at any font, the name column
// takes the rest.
void FitDeviceListColumns(QTreeWidget& list);
// The row selected in the list, or -1.
int SelectedListRow(const QTreeWidget& list);
// A new row at the end of the list for a device found: its address and its name.
void ListFoundDevice(QTreeWidget& list, const deviceType& device);

namespace SearchLoop {
// One step of a search's progress bar; a full bar stays full.
void AdvanceBar(QProgressBar& bar);

// What the status line of every search (the search dialogs and the pairing wizard's search page) says.
inline QString SearchingText()
{
    return QCoreApplication::translate("SearchLoop", "Searching...");
}
inline QString CancelingText()
{
    return QCoreApplication::translate("SearchLoop", "Canceling search");
}
inline QString CanceledText()
{
    return QCoreApplication::translate("SearchLoop", "Search canceled");
}
inline QString CompletedText()
{
    return QCoreApplication::translate("SearchLoop", "Search completed");
}

// A generation-3 search starting on a form with the search's widgets (`DeviceList`, `inqBar`, `statusBar`,
// `buttonSearchAgain`, `buttonStopSearch`, `buttonCancel`): the list empty, the bar at nought, the status
// line says so, stopping and leaving are offered, and `choose` (the button that takes a device) waits for a
// choice.
template <class SearchForm>
void ShowSearchStarted(SearchForm& ui, QWidget& choose)
{
    ui.DeviceList->clear();
    ui.inqBar->setValue(0);
    ui.statusBar->showMessage(SearchingText());
    ui.buttonSearchAgain->setEnabled(false);
    ui.buttonStopSearch->setEnabled(true);
    choose.setEnabled(false);
    ui.buttonCancel->setEnabled(true);
}

// A generation-3 search that has ended, on a form with the search's widgets (`statusBar`, `inqBar`,
// `buttonSearchAgain`, `buttonStopSearch`, `buttonCancel`): the status line says `how`, the bar is empty,
// and searching again or leaving are offered.
template <class SearchForm>
void ShowSearchEnded(SearchForm& ui, const QString& how)
{
    ui.statusBar->showMessage(how);
    ui.inqBar->setValue(0);
    ui.buttonSearchAgain->setEnabled(true);
    ui.buttonStopSearch->setEnabled(false);
    ui.buttonCancel->setEnabled(true);
}

// A generation-3 search shown on a form with the search's widgets (`DeviceList`, `inqBar`, `statusBar`):
// the bar advances every tick, each device found gets its row, and the end the module reported is shown
// with `showEnded` (the dialog's own, as it offers what follows).
template <class SearchForm>
void FollowSearch(QObject& dialog, SearchForm& ui, const DeviceSearch3& search,
                  const std::function<void(const QString&)>& showEnded)
{
    QObject::connect(&search, &DeviceSearch3::Ticked, &dialog, [&ui] { AdvanceBar(*ui.inqBar); });
    QObject::connect(&search, &DeviceSearch3::Found, &dialog,
                     [&ui](const deviceType& device) { ListFoundDevice(*ui.DeviceList, device); });
    QObject::connect(&search, &DeviceSearch3::Ended, &dialog, [showEnded](SearchEnd why) {
        if (why == SearchEnd::Reported)
            showEnded(CompletedText());
    });
}

// A generation-3 search being stopped: it cannot be stopped again, and the status line says so.
template <class SearchForm>
void ShowStopping(SearchForm& ui)
{
    ui.buttonStopSearch->setEnabled(false);
    ui.statusBar->showMessage(CancelingText());
}

// Acts on a dialog's requests one at a time: a request made while one is acted on (a close during the
// stop sequence's wait, which runs events) is acted on right after it, not inside it.
class RequestTurns
{
public:
    void Act(const std::function<void()>& act);

private:
    bool acting_ = false;
    bool again_ = false;
};

// The search dialogs' timers tick this often (the generation-3 dialogs' bars advance one step per tick).
inline constexpr std::chrono::milliseconds kGeneration3Tick = DeviceSearch3::kTick;
inline constexpr std::chrono::milliseconds kGeneration4Tick = DeviceSearch4::kTick;
using SearchWaits::kStopPasses;
using SearchWaits::kStopPassPause;
using SearchWaits::PauseKeepingPainted;
using SearchWaits::WaitForEvents;

// Runs `dialog` modally until it closes; the search's timer and the dialog's buttons do the work meanwhile.
void RunUntilClosed(QDialog& dialog);
} // namespace SearchLoop
