/*
 * Drives the wizard as a loop over modal pages, where the outcome of each page decides which one
 * comes next. A run method prepares its page and passes it to runPage together with an act method;
 * button requests and result timer ticks both reach that act method, which switches on the page's
 * RequestCode. The code doubles as the page's state: a waiting code such as PairingInProgress
 * stays set, so every tick returns to the same case. An act method finishes its page through
 * endPage, whose outcome runPage returns. The page objects are reused, so each visit must reset
 * what the last one left.
 */
#include "PairHandler.h"

#include "Prompts.h"
#include "SearchLoop.h"
#include "TformPair1.h"
#include "TformPairLocal2.h"
#include "TformPairLocal3.h"
#include "TformPairRemote2.h"
#include "ui_TformPair1.h"
#include "ui_TformPairLocal2.h"
#include "ui_TformPairLocal3.h"
#include "ui_TformPairRemote2.h"

#include <QTreeWidget>

namespace {
// While a pairing's result is awaited the module is asked this often (each look waits briefly for it).
constexpr std::chrono::milliseconds kResultLookInterval{100};

using SearchLoop::kCanceledText;
using SearchLoop::kCancelingText;
using SearchLoop::kCompletedText;

bool isFinal(int state)
{
    // Depends on the order of the PAIRING_ codes: everything from PAIRING_PAIRED to PAIRING_ERROR
    // counts as final, both ends included. A code for a pairing still under way has to lie outside
    // that range, or the pages would stop waiting for the result too early.
    return state >= PAIRING_PAIRED && state <= PAIRING_ERROR;
}

// The result texts both passkey pages show for a pairing that ended without pairing.
QString failureText(int state)
{
    switch (state) {
    case PAIRING_TIMED_OUT:
        return QStringLiteral("Pairing failed due to timeout");
    case PAIRING_FAILED:
        return QStringLiteral("Pairing failed");
    case PAIRING_CANCELLED:
        return QStringLiteral("Pairing canceled");
    // PAIRING_ERROR lands here; the pages also use it when the pairing command itself did not
    // return COMM_OK. PAIRING_PAIRED is dealt with by the callers before they ask for a text.
    default:
        return QStringLiteral("Pairing error");
    }
}
} // namespace

PairHandler::PairHandler()
{
    // Only the interval is set here; setPairing and cancelPairing start the timer.
    resultTimer_.setInterval(kResultLookInterval);
}

PairHandler::~PairHandler() = default;

// The pointer is kept but not owned. It must be set before RunPairing, which on every path ends by
// asking the module for its paired device. The result is 1 whatever is passed.
int PairHandler::SetCommunicator(Communicator* communicator)
{
    comm = communicator;
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// The run

int PairHandler::PairFrom(Communicator* communicator, BtAddress& paired)
{
    SetCommunicator(communicator);
    // Set before the run because RunPairing saves PairedAddress as its fallback: if the module
    // cannot be read afterwards, the caller gets back the address it passed in.
    PairedAddress = paired;
    const int result = RunPairing();
    paired = PairedAddress;
    return result;
}

// Back sets StartStep and goes round the loop again: from the search page to 0, which shows the
// first page, and from the local passkey page to 1, which skips the first page and searches anew.
// For example, the local path with Next, Next, Back, Back shows first, search, passkey, search and
// first page again.
int PairHandler::RunPairing()
{
    addressBefore_ = PairedAddress;
    int result = -1;
    for (;;) {
        if (StartStep != 1 && runFirstPage() == Outcome::Cancel)
            break;
        // Read from the button on every round, because with StartStep at 1 the first page is
        // skipped and its present setting decides the path.
        if (formPair1->ui->radioLocalPair->isChecked()) {
            const Outcome search = runSearchPage();
            if (search == Outcome::Back) {
                StartStep = 0;
                continue;
            }
            if (search != Outcome::Next)
                break;
            const Outcome passkey = runLocalPasskeyPage();
            if (passkey == Outcome::Back) {
                StartStep = 1;
                continue;
            }
            result = passkey == Outcome::Finish ? 1 : -1;
            break;
        }
        const Outcome remote = runRemotePasskeyPage();
        if (remote == Outcome::Back) {
            StartStep = 0;
            continue;
        }
        result = remote == Outcome::Finish ? 1 : -1;
        break;
    }
    // A start step holds for one run only, whether the caller set it or a Back left it at 1.
    StartStep = 0;
    ReadPairedDevice();
    return result;
}

// The module's paired device; when it cannot be read, what the caller held before the wizard (not a device
// picked on the search page but never paired).
void PairHandler::ReadPairedDevice()
{
    BtAddress paired{};
    PairedAddress = comm->GetPairedDevice3(paired) == COMM_OK ? paired : addressBefore_;
}

// Shows `page` modally until an action ends it. The page's requests, and the result timer's ticks while a
// pairing's result is awaited, run `action`.
PairHandler::Outcome PairHandler::runPage(RequestDialog& page, Action action)
{
    page_ = &page;
    action_ = action;
    ended_ = false;
    outcome_ = Outcome::Cancel;
    // Back and Finish end a page without clearing the code, so a stale one may be left from the
    // last visit. The check after RunModal relies on zero meaning that no request is pending.
    page.RequestCode = 0;
    page.MayClose = 0;
    // Both connections last for this visit only. The page and the timer outlive it, so a
    // connection left behind would run the action twice for each signal on the next visit.
    const QMetaObject::Connection requests =
        QObject::connect(&page, &RequestDialog::RequestChanged, &page, [this] { actOnRequest(); });
    const QMetaObject::Connection looks =
        QObject::connect(&resultTimer_, &QTimer::timeout, &page, [this] { actOnRequest(); });
    Prompts::RunModal(page);
    if (!ended_) {
        // The page went away without the wizard closing it: as its Cancel, and what that waits for.
        if (page.RequestCode == 0)
            page.MakeRequest(page.CloseRequest());
        // A cancel during a pairing does not end the page at once: a later timer tick must first
        // see a final result or the passed deadline. Events are therefore processed until endPage
        // has set ended_.
        SearchLoop::WaitForEvents([this] { return ended_; });
    }
    QObject::disconnect(requests);
    QObject::disconnect(looks);
    resultTimer_.stop();
    page_ = nullptr;
    return outcome_;
}

// A request that comes while the last one is acted on is acted on right after it.
void PairHandler::actOnRequest()
{
    turns_.Act([this] {
        // A request that was held back behind the one that ended the page is dropped, so it cannot
        // replace the recorded outcome.
        if (!ended_)
            (this->*action_)();
    });
}

void PairHandler::endPage(Outcome outcome)
{
    outcome_ = outcome;
    // Must be set before the page is closed: runPage takes a modal run that returns with ended_
    // still false as closed by the user, and would make a cancel request for it.
    ended_ = true;
    resultTimer_.stop();
    page_->CloseByDriver();
}

// ---------------------------------------------------------------------------------------------------------
// First page

PairHandler::Outcome PairHandler::runFirstPage()
{
    formPair1->Reset();
    return runPage(*formPair1, &PairHandler::actFirstPage);
}

void PairHandler::actFirstPage()
{
    switch (formPair1->RequestCode) {
    case TformPair1::Next:
        endPage(Outcome::Next);
        break;
    case TformPair1::Cancel:
        endPage(Outcome::Cancel);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Search page

PairHandler::Outcome PairHandler::runSearchPage()
{
    TformPairLocal2& page = *formPairLocal2;
    // Connected before startSearch starts the timer and disconnected once the page has ended, so
    // each visit has one tick handler.
    const QMetaObject::Connection ticks =
        QObject::connect(&page.SearchTimer, &QTimer::timeout, &page, [this] { OnSearchTick(); });
    page.ui->buttonBack->setEnabled(true);
    startSearch();
    const Outcome outcome = runPage(page, &PairHandler::actSearchPage);
    page.SearchTimer.stop();
    QObject::disconnect(ticks);
    return outcome;
}

void PairHandler::startSearch()
{
    Ui::TformPairLocal2& ui = *formPairLocal2->ui;
    SearchLoop::ShowSearchStarted(ui, *ui.buttonNext);
    // Old entries stay in Devices; the count handed on with the array says how many of them are in
    // use.
    DeviceCount = 0;
    SearchLoop::StartInquiry3(*comm);
    formPairLocal2->SearchTimer.start();
}

// An active SearchTimer is the sign of a running search: startSearch starts it, stopSearch and
// searchCompleted stop it. Next and Back run the stop sequence only while it is active. Requests
// that can leave the page open clear RequestCode, so that they are not acted on twice.
void PairHandler::actSearchPage()
{
    TformPairLocal2& page = *formPairLocal2;
    Ui::TformPairLocal2& ui = *page.ui;
    switch (page.RequestCode) {
    case TformPairLocal2::StopSearch:
        page.RequestCode = 0;
        ui.buttonStopSearch->setEnabled(false);
        ui.statusBar->showMessage(kCancelingText);
        stopSearch();
        // DeviceCount is left as it is, so a device found before the stop can still be taken with
        // Next.
        SearchLoop::ShowSearchEnded(ui, kCanceledText);
        break;
    case TformPairLocal2::SearchAgain:
        page.RequestCode = 0;
        startSearch();
        break;
    case TformPairLocal2::Cancel:
        // The module is told to stop even when the search has ended: it then reports the end at once.
        ui.statusBar->showMessage(kCancelingText);
        stopSearch();
        ui.statusBar->showMessage(kCanceledText);
        endPage(Outcome::Cancel);
        break;
    case TformPairLocal2::SelectionChanged:
        // Row 0 is a valid pick; a negative row means that nothing is selected.
        ui.buttonNext->setEnabled(page.SelectedRow() >= 0);
        page.RequestCode = 0;
        break;
    case TformPairLocal2::Next: {
        page.RequestCode = 0;
        if (page.SearchTimer.isActive()) {
            ui.statusBar->showMessage(kCancelingText);
            stopSearch();
            ui.statusBar->showMessage(kCanceledText);
        }
        const deviceType* picked = DeviceInRow(Devices, DeviceCount, page.SelectedRow());
        if (!picked)
            break; // nothing picked: the page stays, its search stopped
        // Replaces the address the wizard started with, which addressBefore_ still holds. The
        // local passkey page shows this one and pairs with it.
        PairedAddress = picked->address;
        RemoteName = picked->name;
        endPage(Outcome::Next);
        break;
    }
    case TformPairLocal2::Back:
        if (page.SearchTimer.isActive()) {
            ui.statusBar->showMessage(kCancelingText);
            stopSearch();
            ui.statusBar->showMessage(kCanceledText);
        }
        endPage(Outcome::Back);
        break;
    default:
        break;
    }
}

// The stop sequence: the timer stops, the module is told to stop, and the page waits for its report.
void PairHandler::stopSearch()
{
    // Stopped first so that no tick polls the module or lists a result while the stop is waited
    // for.
    formPairLocal2->SearchTimer.stop();
    SearchLoop::StopInquiry3(*comm);
}

// One result per tick while results come in; once the module has reported the end, every result it still
// holds is listed before the search is shown completed.
void PairHandler::OnSearchTick()
{
    Ui::TformPairLocal2& ui = *formPairLocal2->ui;
    SearchLoop::AdvanceBar(*ui.inqBar);
    if (comm->PollInquiry3() == SEARCH_FOUND) {
        TakeAndListResult(*comm, Devices, DeviceCount, *ui.DeviceList);
        return;
    }
    if (comm->PollInquiry3() == SEARCH_ENDED_FOUND) {
        TakeAndListAllResults(*comm, Devices, DeviceCount, *ui.DeviceList);
        searchCompleted();
        return;
    }
    // Nothing was found, so there is nothing to list. In any other state the search goes on and
    // the next tick looks again.
    if (comm->PollInquiry3() == SEARCH_ENDED_EMPTY)
        searchCompleted();
}

void PairHandler::searchCompleted()
{
    SearchLoop::ShowSearchEnded(*formPairLocal2->ui, kCompletedText);
    formPairLocal2->SearchTimer.stop();
}

// ---------------------------------------------------------------------------------------------------------
// Pairing, shared by both passkey pages

void PairHandler::setPairing(bool pairing)
{
    // Decides whether Back and Cancel may end the page at once or must cancel the pairing first.
    // Both passkey pages get the same value, so neither keeps an old one from an earlier run.
    pairing_ = pairing ? 1 : 0;
    formPairLocal3->Pairing = pairing_;
    formPairRemote2->Pairing = pairing_;
    if (pairing)
        resultTimer_.start();
    else
        resultTimer_.stop();
}

// Tells the module to stop the pairing; the page then waits (request `waitRequest`) for its last result.
void PairHandler::cancelPairing(int waitRequest)
{
    comm->CancelInquiry3();
    // With the default wait of 4000 ms and a look every 100 ms, the page gets about 40 looks at
    // most before it goes on without a result.
    cancelDeadline_.setRemainingTime(cancelWait_);
    // Set directly, with pairing_ still 1: the next timer tick finds the waiting code and calls
    // pairingOver.
    page_->RequestCode = waitRequest;
    resultTimer_.start();
}

// A cancelled pairing is over with any final result (it may have ended meanwhile with another one, or the
// answer to the cancel may have taken the result's place), and in any case once the wait has passed.
bool PairHandler::pairingOver()
{
    // The deadline is the one cancelPairing set. A QDeadlineTimer that was never set counts as
    // expired, so without that call the wait would be over at once.
    return isFinal(comm->PollPairingResult()) || cancelDeadline_.hasExpired();
}

// ---------------------------------------------------------------------------------------------------------
// Local passkey page

PairHandler::Outcome PairHandler::runLocalPasskeyPage()
{
    Ui::TformPairLocal3& ui = *formPairLocal3->ui;
    ui.labelRemoteDevice->setText(QString::fromLatin1(RemoteName) + QStringLiteral("(") +
                                  AddressText(PairedAddress) + QStringLiteral(")"));
    // Undoes what a successful pairing on an earlier visit left: showLocalResult enables Finish
    // and disables Cancel.
    ui.finnishButton->setEnabled(false);
    ui.cancelButton->setEnabled(true);
    ui.pairStatus->setText(QStringLiteral("Device not paired"));
    setPairing(false);
    formPairLocal3->textPinCodeChange();
    return runPage(*formPairLocal3, &PairHandler::actLocalPasskeyPage);
}

void PairHandler::actLocalPasskeyPage()
{
    TformPairLocal3& page = *formPairLocal3;
    Ui::TformPairLocal3& ui = *page.ui;
    switch (page.RequestCode) {
    case TformPairLocal3::Pair: {
        const int sent = comm->InitiatePairing(PairedAddress, ui.textPinCode->text().toLatin1());
        ui.pairButton->setEnabled(false);
        if (sent != COMM_OK) {
            // No pairing has begun, so pairing_ stays 0, the timer stays off, and Back or Cancel
            // can end the page at once.
            page.RequestCode = 0;
            showLocalResult(PAIRING_ERROR);
            break;
        }
        ui.pairStatus->setText(QStringLiteral("Pairing..."));
        // The code has to change before the timer starts: with Pair still set, the next tick would
        // send the pairing command again.
        page.RequestCode = TformPairLocal3::PairingInProgress;
        setPairing(true);
        break;
    }
    case TformPairLocal3::PairingInProgress: {
        const int state = comm->PollPairingResult();
        // Tested before isFinal, which would accept this state too. A pairing cancelled from the
        // module's side ends the wizard here instead of being shown as a failure.
        if (state == PAIRING_CANCELLED) {
            page.RequestCode = 0;
            setPairing(false);
            endPage(Outcome::Cancel);
        } else if (isFinal(state)) {
            page.RequestCode = 0;
            setPairing(false);
            showLocalResult(state);
        }
        break;
    }
    case TformPairLocal3::Back:
        if (pairing_)
            cancelPairing(TformPairLocal3::BackDuringPairing);
        else
            endPage(Outcome::Back);
        break;
    case TformPairLocal3::BackDuringPairing:
        // Any final result leads back, even a pairing that succeeded in the meantime. RunPairing
        // asks the module at the end, so PairedAddress still reports what the module holds.
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Back);
        }
        break;
    case TformPairLocal3::Cancel:
        if (pairing_) {
            cancelPairing(TformPairLocal3::CancelDuringPairing);
        } else {
            page.RequestCode = 0;
            endPage(Outcome::Cancel);
        }
        break;
    case TformPairLocal3::CancelDuringPairing:
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Cancel);
        }
        break;
    case TformPairLocal3::Finish:
        endPage(Outcome::Finish);
        break;
    default:
        break;
    }
}

void PairHandler::showLocalResult(int state)
{
    Ui::TformPairLocal3& ui = *formPairLocal3->ui;
    // PairedAddress is not read again here, since it already names the device that was picked.
    if (state == PAIRING_PAIRED) {
        ui.pairStatus->setText(QStringLiteral("Pairing complete"));
        ui.finnishButton->setEnabled(true);
        ui.cancelButton->setEnabled(false);
        return;
    }
    ui.pairStatus->setText(failureText(state));
    formPairLocal3->textPinCodeChange();
}

// ---------------------------------------------------------------------------------------------------------
// Remote passkey page

PairHandler::Outcome PairHandler::runRemotePasskeyPage()
{
    Ui::TformPairRemote2& ui = *formPairRemote2->ui;
    ui.finnishButton->setEnabled(false);
    ui.cancelButton->setEnabled(true);
    ui.backButton->setEnabled(true);
    ui.pairStatus->setText(QStringLiteral("Enter passkey and press pair button"));
    setPairing(false);
    formPairRemote2->textPinCodeChange();
    return runPage(*formPairRemote2, &PairHandler::actRemotePasskeyPage);
}

void PairHandler::actRemotePasskeyPage()
{
    TformPairRemote2& page = *formPairRemote2;
    Ui::TformPairRemote2& ui = *page.ui;
    switch (page.RequestCode) {
    case TformPairRemote2::Pair: {
        ui.finnishButton->setEnabled(false);
        ui.pairButton->setEnabled(false);
        ui.pairStatus->setText(QStringLiteral("Waiting for remote device to pair"));
        // No address goes with the passkey; which device has paired is learned from the module
        // afterwards, in showRemoteResult.
        if (comm->AcceptPairing(ui.textPinCode->text().toLatin1()) != COMM_OK) {
            page.RequestCode = 0;
            showRemoteResult(PAIRING_ERROR);
            break;
        }
        page.RequestCode = TformPairRemote2::PairingInProgress;
        setPairing(true);
        break;
    }
    case TformPairRemote2::PairingInProgress: {
        const int state = comm->PollPairingResult();
        // Unlike on the local page, PAIRING_CANCELLED gets no case of its own: it is shown as a
        // result text and the page stays open.
        if (isFinal(state)) {
            page.RequestCode = 0;
            setPairing(false);
            showRemoteResult(state);
        }
        break;
    }
    case TformPairRemote2::Back:
        if (pairing_)
            cancelPairing(TformPairRemote2::BackDuringPairing);
        else
            endPage(Outcome::Back);
        break;
    case TformPairRemote2::BackDuringPairing:
        // Looked at on every tick, as on the local page, until a final result arrives or the
        // cancel wait has passed.
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Back);
        }
        break;
    case TformPairRemote2::Cancel:
        if (pairing_)
            cancelPairing(TformPairRemote2::CancelDuringPairing);
        else
            endPage(Outcome::Cancel);
        break;
    case TformPairRemote2::CancelDuringPairing:
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Cancel);
        }
        break;
    case TformPairRemote2::Finish:
        endPage(Outcome::Finish);
        break;
    default:
        break;
    }
}

void PairHandler::showRemoteResult(int state)
{
    Ui::TformPairRemote2& ui = *formPairRemote2->ui;
    if (state == PAIRING_PAIRED) {
        // Must come before the text is built: until this read PairedAddress does not name the
        // device that has just paired.
        ReadPairedDevice();
        ui.pairStatus->setText(QStringLiteral("Device paired with ") + AddressText(PairedAddress));
        ui.finnishButton->setEnabled(true);
        ui.cancelButton->setEnabled(false);
        return;
    }
    ui.pairStatus->setText(failureText(state));
    formPairRemote2->textPinCodeChange();
}
