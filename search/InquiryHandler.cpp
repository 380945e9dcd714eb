/*
 * Runs an inquiry through the shared dialog, either for a user or without a window. Both kinds of
 * run reset the dialog's request state, connect its timer and requests to this handler, start the
 * inquiry and disconnect again before they return. Timer ticks move results from the link into the
 * records and, in step, into the list's rows, while requests go through one function that stops,
 * restarts or ends the search. Searching says that an inquiry still has to be stopped, ended_ that
 * the dialog has its answer. The communicator must be set and the dialog created before a run
 * starts.
 */
#include "InquiryHandler.h"

#include "PrintableText.h"
#include "Prompts.h"
#include "SearchLoop.h"
#include "TinqForm.h"
#include "ui_TinqForm.h"

#include <QDeadlineTimer>
#include <QTreeWidget>

namespace {
using SearchLoop::kCanceledText;
using SearchLoop::kCancelingText;
using SearchLoop::kCompletedText;
} // namespace

// ---------------------------------------------------------------------------------------------------------
// The found devices, shared with the pairing wizard's search page

QByteArray ReportedName(const std::array<char, 32>& name)
{
    // A name that fills all 32 bytes has no zero byte, so the length is bounded by the array's
    // size.
    return QByteArray(name.data(), static_cast<qsizetype>(qstrnlen(name.data(), name.size())));
}

// Addresses are not compared here: a device the link hands over twice gets two records and two
// rows.
int TakeAndListResult(Communicator& comm, FoundDevices& devices, int& count, QTreeWidget& list)
{
    BtAddress address{};
    std::array<char, 32> name{};
    const int remaining = comm.TakeInquiryResult3(address, name);
    // The result has already left the link at this point, so a full list still drains it: with 20
    // records and 3 results left, this returns 3 and adds nothing.
    if (remaining < 0 || count < 0 || count >= kMaxFoundDevices)
        return remaining;
    deviceType& record = devices[static_cast<std::size_t>(count)];
    record.name = ReportedName(name);
    record.address = address;
    record.row = count;
    ++count;
    // The new item goes to the end of the list, which owns it. Its row matches record.row because
    // the list is emptied whenever the count restarts at 0.
    auto* row = new QTreeWidgetItem(&list);
    row->setText(0, AddressText(address));
    row->setText(1, PrintableModuleText(record.name));
    return remaining;
}

void TakeAndListAllResults(Communicator& comm, FoundDevices& devices, int& count, QTreeWidget& list)
{
    // With three results held the calls return 2, 1 and 0; the call that ends the loop has listed
    // the last one.
    while (TakeAndListResult(comm, devices, count, list) > 0) {
    }
}

const deviceType* DeviceInRow(const FoundDevices& devices, int count, int row)
{
    // Only the first `count` records are looked at: unused ones have row 0 by default, and those
    // of an earlier search may still be in the array.
    for (int i = 0; i < std::min(count, kMaxFoundDevices); ++i)
        if (devices[static_cast<std::size_t>(i)].row == row)
            return &devices[static_cast<std::size_t>(i)];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// The search

InquiryHandler::InquiryHandler() = default;

InquiryHandler::~InquiryHandler()
{
    // The connections belong to the dialog, which can outlive this handler, and their functions
    // use `this`. Disconnecting one that was never made does nothing.
    disconnectDialog();
}

int InquiryHandler::SetCommunicator(Communicator* communicator)
{
    comm = communicator;
    return 1;
}

// Connected only for the length of a run: the dialog is shared, and another handler left connected
// would act on the same ticks and requests.
void InquiryHandler::connectDialog()
{
    tickConnection_ =
        QObject::connect(&inqForm->SearchTimer, &QTimer::timeout, inqForm, [this] { OnSearchTick(); });
    requestConnection_ =
        QObject::connect(inqForm, &RequestDialog::RequestChanged, inqForm, [this] { actOnRequest(); });
}

void InquiryHandler::disconnectDialog()
{
    QObject::disconnect(tickConnection_);
    QObject::disconnect(requestConnection_);
}

// Clears the list, asks the module for a new inquiry and shows the search running.
void InquiryHandler::startSearch()
{
    Ui::TinqForm& ui = *inqForm->ui;
    SearchLoop::ShowSearchStarted(ui, *ui.buttonOk);
    // Old records stay in the array but no longer count, and new ones overwrite them from the
    // front.
    DeviceCount = 0;
    SearchLoop::StartInquiry3(*comm);
    Searching = 1;
    inqForm->SearchTimer.start();
}

int InquiryHandler::SearchInto(Communicator* communicator, BtAddress& address)
{
    SetCommunicator(communicator);
    const int result = RunSearch();
    if (result == 1)
        address = SelectedAddress;
    return result;
}

int InquiryHandler::RunSearch()
{
    // The dialog keeps its state between runs; an earlier Cancel or OK has left MayClose at 1.
    inqForm->RequestCode = 0;
    inqForm->MayClose = 0;
    result_ = -1;
    ended_ = false;
    found_ = nullptr;
    connectDialog();
    startSearch();
    Prompts::RunModal(*inqForm);
    if (!ended_)
        inqForm->MakeRequest(TinqForm::Cancel); // the dialog went away without an answer: as its Cancel
    disconnectDialog();
    return result_;
}

int InquiryHandler::RunBatchSearch(std::chrono::milliseconds deadline,
                                   const std::function<void(const deviceType&)>& found,
                                   const std::function<bool()>& stopWanted)
{
    inqForm->RequestCode = 0;
    inqForm->MayClose = 0;
    // An earlier dialog run leaves this true, and the stop request below would then be ignored.
    ended_ = false;
    found_ = found;
    connectDialog();
    startSearch();
    const QDeadlineTimer until(deadline);
    const auto asked = [&stopWanted] { return stopWanted && stopWanted(); };
    SearchLoop::WaitForEvents([&] { return !Searching || until.hasExpired() || asked(); });
    // Noted before the stop request, which clears Searching as well. An end reported by the module
    // thus wins over a deadline that passed at the same moment.
    const bool reportedEnd = !Searching;
    const bool stoppedAsked = Searching && asked();
    if (Searching)
        inqForm->MakeRequest(TinqForm::StopSearch);
    disconnectDialog();
    found_ = nullptr;
    return reportedEnd ? 1 : stoppedAsked ? 0 : -1;
}

// A request that comes while the last one is acted on (a close during the stop sequence's wait) is acted on
// right after it.
void InquiryHandler::actOnRequest()
{
    turns_.Act([this] {
        if (!ended_)
            act();
    });
}

void InquiryHandler::act()
{
    TinqForm& form = *inqForm;
    Ui::TinqForm& ui = *form.ui;
    switch (form.RequestCode) {
    case TinqForm::StopSearch:
        ui.buttonStopSearch->setEnabled(false);
        ui.statusBar->showMessage(kCancelingText);
        // No tick may take results while the stop sequence waits.
        form.SearchTimer.stop();
        // Cleared before the wait, so that the code of a request arriving meanwhile is not wiped
        // out.
        form.RequestCode = 0;
        stopSequence();
        Searching = 0;
        SearchLoop::ShowSearchEnded(ui, kCanceledText);
        break;
    case TinqForm::SearchAgain:
        form.RequestCode = 0;
        startSearch();
        break;
    case TinqForm::Cancel:
        form.MayClose = 1;
        if (Searching) {
            ui.statusBar->showMessage(kCancelingText);
            form.SearchTimer.stop();
            stopSequence();
            Searching = 0;
            ui.statusBar->showMessage(kCanceledText);
        }
        form.RequestCode = 0;
        endDialog(-1);
        break;
    case TinqForm::SelectionChanged:
        ui.buttonOk->setEnabled(form.SelectedRow() >= 0);
        form.RequestCode = 0; // acted on once per change: nothing waits for it to be cleared
        break;
    case TinqForm::Ok: {
        ui.statusBar->showMessage(kCancelingText);
        form.SearchTimer.stop();
        form.RequestCode = 0;
        form.MayClose = 1;
        if (Searching) {
            stopSequence();
            Searching = 0;
            ui.statusBar->showMessage(kCanceledText);
        }
        // Without a matching row SelectedAddress keeps its former value and the run ends with -1.
        const deviceType* chosen = DeviceInRow(Devices, DeviceCount, form.SelectedRow());
        if (chosen)
            SelectedAddress = chosen->address;
        endDialog(chosen ? 1 : -1);
        break;
    }
    default:
        break;
    }
}

void InquiryHandler::endDialog(int result)
{
    result_ = result;
    // Set before the dialog closes, so that requests raised by the closing are dropped and
    // RunSearch does not add a Cancel of its own.
    ended_ = true;
    inqForm->SearchTimer.stop();
    inqForm->CloseByDriver();
}

// The generation-3 stop: the cancel, then the wait for the module's report that the search ended; without
// that report the dialog goes on as if the search had stopped.
void InquiryHandler::stopSequence()
{
    SearchLoop::StopInquiry3(*comm);
}

// Takes one result per tick while results come in, the most recently received first; once the module has
// reported the end, every result it still holds is listed before the search finishes.
void InquiryHandler::OnSearchTick()
{
    SearchLoop::AdvanceBar(*inqForm->ui->inqBar);
    const int state = comm->PollInquiry3();
    // Results still pending are taken even when the state is no longer SEARCH_FOUND, so the end is
    // looked at only after they run out.
    if (state == SEARCH_FOUND || PendingResults > 0) {
        const int remaining = listResult();
        // A take that found nothing returns -1, which counts as none pending and lets the next
        // tick reach the checks for the end.
        PendingResults = remaining < 0 ? 0 : remaining;
        return;
    }
    if (comm->PollInquiry3() == SEARCH_ENDED_FOUND) {
        while (listResult() > 0) {
        }
        PendingResults = 0;
        finishSearch();
        return;
    }
    if (comm->PollInquiry3() == SEARCH_ENDED_EMPTY)
        finishSearch();
}

int InquiryHandler::listResult()
{
    // The count grows only if a record was added, so `found_` is not called for an empty take or a
    // device beyond the 20th; the new record sits at the old count.
    const int before = DeviceCount;
    const int remaining = TakeAndListResult(*comm, Devices, DeviceCount, *inqForm->ui->DeviceList);
    if (found_ && DeviceCount > before)
        found_(Devices[static_cast<std::size_t>(before)]);
    return remaining;
}

// Clearing Searching is what ends the wait in RunBatchSearch; a dialog stays open for the user to
// choose.
void InquiryHandler::finishSearch()
{
    SearchLoop::ShowSearchEnded(*inqForm->ui, kCompletedText);
    inqForm->SearchTimer.stop();
    Searching = 0;
}
