#include "InquiryHandler_v4_0.h"

#include "Help.h"
#include "Prompts.h"
#include "SearchLoop.h"
#include "mSerial.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

namespace {
using namespace std::chrono_literals;

const QString kReady = QStringLiteral("Ready - Click \"Start search\" to begin searching for devices");
using SearchLoop::kCanceledText;
using SearchLoop::kCancelingText;
using SearchLoop::kCompletedText;
using SearchLoop::kSearchingText;
const QString kRefused = QStringLiteral("The module refused the search. Check the settings and start again");
const QString kLineFailed = QStringLiteral("The line to the module failed");

// One unit of inquiry length lasts 1.28 s on air.
constexpr auto kInquiryUnit = 1280ms;
// How often a search run without the dialog asks whether it is to stop.
constexpr auto kAskStopInterval = 100ms;

bool ended(int state)
{
    return state == SEARCH_ENDED_EMPTY || state == SEARCH_ENDED_FOUND;
}

bool running(int state)
{
    return state == SEARCH_RUNNING || state == SEARCH_FOUND;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// The dialog

int InquiryHandler_v4_0::SetCommunicator(Communicator* communicator)
{
    comm_ = communicator;
    return 1;
}

int InquiryHandler_v4_0::SearchInto(Communicator* communicator, BtAddress& address)
{
    SetCommunicator(communicator);
    const int result = RunSearch();
    if (result == 1)
        address = SelectedAddress;
    return result;
}

int InquiryHandler_v4_0::RunSearch()
{
    form_ = inqFormv4_0;
    if (!form_ || !comm_)
        return -1;
    form_->ClearList();
    form_->ResetSort();
    form_->SetBar(0);
    form_->RequestCode = TinqFormv4_0::NoRequest;
    form_->MayClose = 0;
    form_->SelectedIndex = -1;
    ShownCount = 0;
    form_->SetStatus(kReady);
    Searching = 0;
    form_->ResetParameters();
    form_->ShowReady();
    result_ = -1;
    ended_ = false;

    connectForm();
    // While the dialog is open, a help number with a section for it opens there.
    const QString pageInFront = Help::CurrentPage();
    Help::SetCurrentPage(form_->objectName());
    SearchLoop::RunUntilClosed(*form_);
    Help::SetCurrentPage(pageInFront);
    // However the dialog went away, no search is left running.
    if (Searching) {
        form_->SearchTimer.stop();
        runStopSequence();
        Searching = 0;
    }
    disconnectForm();
    return result_;
}

void InquiryHandler_v4_0::connectForm()
{
    form_->RequestMade = [this] { actOnRequests(); };
    tickConnection_ =
        QObject::connect(&form_->SearchTimer, &QTimer::timeout, form_, [this] { OnSearchTick(); });
}

void InquiryHandler_v4_0::disconnectForm()
{
    form_->SearchTimer.stop();
    QObject::disconnect(tickConnection_);
    form_->RequestMade = nullptr;
}

// A request made while another is acted on (during the waits of a start or stop) is acted on next.
void InquiryHandler_v4_0::actOnRequests()
{
    if (acting_)
        return;
    acting_ = true;
    unsigned seen = 0;
    do {
        seen = form_->RequestCount;
        act(form_->RequestCode);
    } while (!ended_ && form_->RequestCount != seen);
    acting_ = false;
}

void InquiryHandler_v4_0::act(int request)
{
    switch (request) {
    case TinqFormv4_0::StopRequest:
        stopRequested();
        break;
    case TinqFormv4_0::StartRequest:
        startRequested();
        break;
    case TinqFormv4_0::CancelRequest:
        cancelRequested();
        break;
    case TinqFormv4_0::SelectionRequest:
        form_->SetOkEnabled(form_->SelectedIndex >= 0);
        break;
    case TinqFormv4_0::OkRequest:
        okRequested();
        break;
    default:
        break;
    }
}

void InquiryHandler_v4_0::stopRequested()
{
    form_->SetStatus(kCancelingText);
    form_->SearchTimer.stop();
    form_->RequestCode = TinqFormv4_0::NoRequest;
    runStopSequence();
    Searching = 0;
    form_->SetStatus(withFullListNote(kCanceledText));
    form_->SetBar(0);
    form_->ShowEnded();
}

// Parameters the module would not take are refused here, before anything is sent.
void InquiryHandler_v4_0::startRequested()
{
    form_->RequestCode = TinqFormv4_0::NoRequest;
    QString problem;
    const std::optional<InquiryParameters4> parameters = form_->TakeParameters(problem);
    if (!parameters) {
        form_->SetStatus(problem);
        return;
    }
    form_->ClearList();
    form_->SetBar(0);
    ShownCount = 0;
    form_->SetStatus(kSearchingText);
    form_->ShowSearching();
    form_->SelectedIndex = -1;
    startSearch(*parameters);
}

// Each start forgets the devices of the search before. The module answers the start at once, long before
// a search can end: a start it refused is told apart from a search that found nothing, and the dialog
// stays ready for another try.
bool InquiryHandler_v4_0::startSearch(const InquiryParameters4& p)
{
    Records = {};
    comm_->StartInquiry4(p.accessCode, p.maxResponses, p.inquiryLength, p.classOfDeviceFilter, p.inquiryMode,
                         p.nameRequest);
    form_->SetBar(0, 2 * p.inquiryLength);
    const int state = SearchLoop::PollUntil(
        *comm_, [this] { return comm_->PollInquiry4(); }, [](int s) { return s != SEARCH_REQUESTED; },
        static_cast<int>(comm_->AnswerTimeout() / SearchLoop::kStopPassPause) + 1,
        SearchLoop::kStopPassPause);
    if (state == SEARCH_ENDED_EMPTY) {
        Searching = 0;
        form_->SetStatus(comm_->LineFailed() ? kLineFailed : kRefused);
        form_->SetBar(0);
        form_->ShowReady();
        return false;
    }
    Searching = 1;
    form_->SearchTimer.start(); // at the dialog's tick
    return true;
}

void InquiryHandler_v4_0::cancelRequested()
{
    form_->MayClose = 1;
    if (Searching) {
        form_->SetStatus(kCancelingText);
        form_->SearchTimer.stop();
        runStopSequence();
        Searching = 0;
        form_->SetStatus(kCanceledText);
    }
    form_->RequestCode = TinqFormv4_0::NoRequest;
    ended_ = true;
    result_ = -1;
    form_->reject();
}

void InquiryHandler_v4_0::okRequested()
{
    form_->SetStatus(kCancelingText);
    form_->SearchTimer.stop();
    form_->RequestCode = TinqFormv4_0::NoRequest;
    form_->MayClose = 1;
    if (Searching) {
        runStopSequence();
        Searching = 0;
        form_->SetStatus(kCanceledText);
    }
    const int row = form_->SelectedRow();
    ended_ = true;
    if (row >= 0 && row < ShownCount) {
        SelectedAddress = Records[static_cast<std::size_t>(row)].address;
        result_ = 1;
    } else {
        result_ = -1;
    }
    form_->accept();
}

// CancelInquiry, then a bounded wait for the module's report that the search has ended. When it never
// comes, the search counts as stopped all the same.
void InquiryHandler_v4_0::runStopSequence()
{
    comm_->CancelInquiry4();
    SearchLoop::PollUntil(
        *comm_, [this] { return comm_->PollInquiry4(); }, ended, SearchLoop::kStopPasses,
        SearchLoop::kStopPassPause);
}

// ---------------------------------------------------------------------------------------------------------
// The tick

void InquiryHandler_v4_0::OnSearchTick()
{
    const int state = comm_->PollInquiry4();
    if (state == SEARCH_REQUESTED)
        return;
    if (running(state))
        form_->AdvanceBar();

    // In RSSI mode every row shows the record's current values; otherwise a row keeps what it first
    // showed. Rows are records by index, so a selection stays on its device.
    if (form_->RssiModeShown())
        ShownCount = 0;
    const int shownBefore = form_->RowCount();
    const int count = std::min(comm_->CopyInquiryResults4(Records, ShownCount), Communicator::MaxRecords4);
    for (int i = ShownCount; i < count; ++i) {
        form_->ShowRecord(i, Records[static_cast<std::size_t>(i)]);
        if (i >= shownBefore && NewDevice)
            NewDevice(Records[static_cast<std::size_t>(i)]);
    }
    ShownCount = std::max(ShownCount, count);
    form_->SelectRow(form_->SelectedIndex < ShownCount ? form_->SelectedIndex : -1);

    if (ended(state))
        searchEnded(comm_->LineFailed() ? kLineFailed : withFullListNote(kCompletedText));
}

void InquiryHandler_v4_0::searchEnded(const QString& status)
{
    form_->SetStatus(status);
    form_->SearchTimer.stop();
    form_->ShowEnded();
    form_->SetBar(0);
    Searching = 0;
    if (onSearchEnd_)
        onSearchEnd_();
}

// The link keeps at most 100 devices; the user learns that more may have answered.
QString InquiryHandler_v4_0::withFullListNote(const QString& status) const
{
    if (ShownCount < Communicator::MaxRecords4)
        return status;
    return status + QStringLiteral(" - the list is full (%1 devices); further devices are not shown")
                        .arg(Communicator::MaxRecords4);
}

// ---------------------------------------------------------------------------------------------------------
// Without the dialog

InquiryHandler_v4_0::BatchOutcome InquiryHandler_v4_0::RunBatch(const InquiryParameters4& parameters,
                                                                std::chrono::milliseconds endMargin,
                                                                const std::function<bool()>& stopWanted)
{
    form_ = inqFormv4_0;
    if (!form_ || !comm_)
        return BatchOutcome::Unavailable;
    form_->ShowParameters(parameters);
    form_->ClearList();
    form_->SelectedIndex = -1;
    ShownCount = 0;
    Searching = 0;
    connectForm();
    BatchOutcome outcome = BatchOutcome::Refused;
    if (startSearch(parameters)) {
        QEventLoop loop;
        onSearchEnd_ = [&loop] { loop.quit(); };
        // Whoever wants the search stopped is asked often enough that a stop feels at once, far more
        // often than the dialog ticks.
        QTimer askStop;
        askStop.setInterval(kAskStopInterval);
        bool asked = false;
        QObject::connect(&askStop, &QTimer::timeout, &loop, [&] {
            if (stopWanted && stopWanted()) {
                asked = true;
                loop.quit();
            }
        });
        if (stopWanted)
            askStop.start();
        const auto deadline = parameters.inquiryLength * kInquiryUnit + endMargin;
        const bool reported =
            SearchLoop::RunEventsUntil(loop, std::chrono::duration_cast<std::chrono::milliseconds>(deadline));
        askStop.stop();
        onSearchEnd_ = nullptr;
        outcome = BatchOutcome::Completed;
        if ((asked || !reported) && Searching) {
            form_->SearchTimer.stop();
            runStopSequence();
            Searching = 0;
            outcome = asked ? BatchOutcome::Interrupted : BatchOutcome::NotEnded;
        }
    }
    disconnectForm();
    return outcome;
}
