#pragma once
// What every search and pairing dialog shares: a dialog that its driver closes (its close box and Escape
// only ask, through the page's request code), the pace of the search timer, waiting for events without
// spinning, and the wait of the stop sequence, which keeps the windows painted.

#include <QDialog>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

class Communicator;
class QEventLoop;
class QProgressBar;
class QTreeWidget;

// A dialog driven by a search or pairing handler. Its buttons set RequestCode and tell the driver at once
// (RequestChanged); the driver acts on the request and ends the dialog with CloseByDriver. While MayClose is
// 0, closing the window (its close box, Escape) is refused and becomes the dialog's close request.
class RequestDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RequestDialog(QWidget* parent = nullptr);

    int RequestCode = 0;
    std::uint8_t MayClose = 0;

    // Sets the request and tells the driver.
    void MakeRequest(int code);
    // Ends the dialog (and its modal run); MayClose is set first.
    void CloseByDriver();
    // The request a refused close makes (the dialog's Cancel).
    int CloseRequest() const { return closeRequest_; }

Q_SIGNALS:
    void RequestChanged();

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

namespace SearchLoop {
// What the status line of every search (the search dialogs and the pairing wizard's search page) says.
inline const QString kSearchingText = QStringLiteral("Searching...");
inline const QString kCancelingText = QStringLiteral("Canceling search");
inline const QString kCanceledText = QStringLiteral("Search canceled");
inline const QString kCompletedText = QStringLiteral("Search completed");

// A generation-3 search starting on a form with the search's widgets (`DeviceList`, `inqBar`, `statusBar`,
// `buttonSearchAgain`, `buttonStopSearch`, `buttonCancel`): the list empty, the bar at nought, the status
// line says so, stopping and leaving are offered, and `choose` (the button that takes a device) waits for a
// choice.
template <class SearchForm>
void ShowSearchStarted(SearchForm& ui, QWidget& choose)
{
    ui.DeviceList->clear();
    ui.inqBar->setValue(0);
    ui.statusBar->showMessage(kSearchingText);
    ui.buttonSearchAgain->setEnabled(false);
    ui.buttonStopSearch->setEnabled(true);
    choose.setEnabled(false);
    ui.buttonCancel->setEnabled(true);
}

// Every generation-3 search asks the module for an inquiry of 12 units (about 15 s on air), for any class
// of device.
void StartInquiry3(Communicator& comm);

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

// The generation-3 stop: the cancel, then the wait for the module's report that the search ended; true
// when the report came (without it the dialog goes on as if the search had stopped).
bool StopInquiry3(Communicator& comm);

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
inline constexpr std::chrono::milliseconds kGeneration3Tick{250};
inline constexpr std::chrono::milliseconds kGeneration4Tick{640};
// The stop sequence looks for the end of the search this many times, this long apart.
inline constexpr int kStopPasses = 100;
inline constexpr std::chrono::milliseconds kStopPassPause{10};

// One step of a search's progress bar; a full bar stays full.
void AdvanceBar(QProgressBar& bar);

// Runs the event loop until `done` holds: each pass waits for the next event or timer, so nothing spins.
void WaitForEvents(const std::function<bool()>& done);

// Lets `pause` pass with the windows kept painted: every event except the user's input runs meanwhile
// (the user's input waits until the pause is over).
void PauseKeepingPainted(std::chrono::milliseconds pause);

// The wait of the stop sequence, after the cancel has been sent: up to kStopPasses looks at the search
// state (`poll`, which reads the events that arrived), kStopPassPause apart, until it reads 3 or 4 (the
// search ended). True when the end was seen.
bool WaitForSearchEnd(const std::function<int()>& poll);

// Runs `dialog` modally until it closes; its timer and buttons do the work meanwhile.
void RunUntilClosed(QDialog& dialog);
// Waits up to `pause` for the module to send something, keeping the windows painted (no user input is
// taken meanwhile). Returns at once when data has arrived.
void PauseForModule(Communicator& comm, std::chrono::milliseconds pause);
// Polls with `poll` until `done` holds for its result, at most `passes` times with PauseForModule
// between; returns the last result.
int PollUntil(Communicator& comm, const std::function<int()>& poll, const std::function<bool(int)>& done,
              int passes, std::chrono::milliseconds pause);
// Runs `loop` until whoever finishes the work quits it, or `deadline` has passed; false at the deadline.
bool RunEventsUntil(QEventLoop& loop, std::chrono::milliseconds deadline);
} // namespace SearchLoop
