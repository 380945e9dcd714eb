#include "PairHandler.h"

#include "AddressText.h"
#include "PairingWizard.h"
#include "PrintableText.h"
#include "Prompts.h"
#include "SearchLoop.h"
#include "SendableText.h"
#include "SetHandler.h"

namespace {
// While a pairing's result is awaited the module is asked this often (each look waits briefly for it).
constexpr std::chrono::milliseconds kResultLookInterval{100};

using SearchLoop::CanceledText;
using SearchLoop::CancelingText;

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
        return QCoreApplication::translate("PairHandler", "Pairing failed due to timeout");
    case PAIRING_FAILED:
        return QCoreApplication::translate("PairHandler", "Pairing failed");
    case PAIRING_CANCELLED:
        return QCoreApplication::translate("PairHandler", "Pairing canceled");
    default:
        return QCoreApplication::translate("PairHandler", "Pairing error");
    }
}
} // namespace

PairHandler::PairHandler()
{
    resultTimer_.setInterval(kResultLookInterval);
    search_.SetTakeAllAtEnd(true);
}

PairHandler::~PairHandler() = default;

// A passkey with a character the module has no byte for is an input error, shown before Pair sends.
bool PairHandler::passkeySendable(const QString& passkey)
{
    const std::optional<QString> character = FirstUnsendableCharacter(passkey);
    if (!character)
        return true;
    if (reports_) {
        ErrorReport report;
        report.category = QCoreApplication::translate("PairHandler", "Invalid input value");
        report.title = QCoreApplication::translate("PairHandler", "Invalid passkey");
        report.code = 0;
        report.lines = QStringList{UnsendableCharacterMessage(*character)};
        reports_->ShowError(report);
    }
    return false;
}

int PairHandler::SetCommunicator(Communicator* communicator)
{
    comm = communicator;
    search_.SetCommunicator(communicator);
    return 1;
}

PairingWizard& PairHandler::Wizard()
{
    if (!wizard_) {
        wizard_ = std::make_unique<PairingWizard>(owner_.data());
        wizard_->SearchPage().Follow(search_);
        for (RequestDialog* page :
             std::initializer_list<RequestDialog*>{&wizard_->First(), &wizard_->SearchPage(),
                                                   &wizard_->LocalPasskey(), &wizard_->RemotePasskey()})
            QObject::connect(page, &RequestDialog::Requested, page, [this, page](int code) {
                if (page != page_)
                    return;
                request_ = code;
                actOnRequest();
            });
    }
    return *wizard_;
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

int PairHandler::RunPairing()
{
    addressBefore_ = PairedAddress;
    int result = -1;
    for (;;) {
        if (StartStep != 1 && runFirstPage() == Outcome::Cancel)
            break;
        if (Wizard().First().LocalChosen()) {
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
    StartStep = 0;
    ReadPairedDevice();
    return result;
}

// The module's paired device; when it cannot be read, what the caller held before the wizard (not a device
// picked on the search page but never paired).
void PairHandler::ReadPairedDevice()
{
    BtAddress paired{};
    PairedAddress = comm->GetPairedDevice3(paired) == CommResult::Ok ? paired : addressBefore_;
}

// Shows `page` modally until an action ends it. The page's requests, and the result timer's ticks while a
// pairing's result is awaited, run `action`.
PairHandler::Outcome PairHandler::runPage(RequestDialog& page, Action action)
{
    page_ = &page;
    action_ = action;
    ended_ = false;
    outcome_ = Outcome::Cancel;
    request_ = 0;
    page.MayClose = 0;
    const QMetaObject::Connection looks =
        QObject::connect(&resultTimer_, &QTimer::timeout, &page, [this] { actOnRequest(); });
    Prompts::RunModal(page);
    if (!ended_) {
        // The page went away without the wizard closing it: as its Cancel, and what that waits for.
        if (request_ == 0) {
            request_ = page.CloseRequest();
            actOnRequest();
        }
        SearchLoop::WaitForEvents([this] { return ended_; });
    }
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
    TformPair1& page = Wizard().First();
    page.Reset();
    return runPage(page, &PairHandler::actFirstPage);
}

void PairHandler::actFirstPage()
{
    switch (request_) {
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
    TformPairLocal2& page = Wizard().SearchPage();
    page.SetBackEnabled(true);
    startSearch();
    return runPage(page, &PairHandler::actSearchPage);
}

void PairHandler::startSearch()
{
    Wizard().SearchPage().ShowSearchStarted();
    search_.Start();
}

void PairHandler::actSearchPage()
{
    TformPairLocal2& page = Wizard().SearchPage();
    switch (request_) {
    case TformPairLocal2::StopSearch:
        request_ = 0;
        page.ShowStopping();
        stopSearch();
        page.ShowSearchEnded(CanceledText());
        break;
    case TformPairLocal2::SearchAgain:
        request_ = 0;
        startSearch();
        break;
    case TformPairLocal2::Cancel:
        // The module is told to stop even when the search has ended: it then reports the end at once.
        page.ShowStatus(CancelingText());
        stopSearch();
        page.ShowStatus(CanceledText());
        endPage(Outcome::Cancel);
        break;
    case TformPairLocal2::SelectionChanged:
        page.SetNextEnabled(page.SelectedRow() >= 0);
        request_ = 0;
        break;
    case TformPairLocal2::Next: {
        request_ = 0;
        if (search_.Searching()) {
            page.ShowStatus(CancelingText());
            stopSearch();
            page.ShowStatus(CanceledText());
        }
        const deviceType* picked = search_.DeviceInRow(page.SelectedRow());
        if (!picked)
            break; // nothing picked: the page stays, its search stopped
        PairedAddress = picked->address;
        RemoteName = picked->name;
        endPage(Outcome::Next);
        break;
    }
    case TformPairLocal2::Back:
        if (search_.Searching()) {
            page.ShowStatus(CancelingText());
            stopSearch();
            page.ShowStatus(CanceledText());
        }
        endPage(Outcome::Back);
        break;
    default:
        break;
    }
}

// The stop sequence: no more takes, the module is told to stop, and the page waits for its report.
void PairHandler::stopSearch()
{
    search_.Stop();
}

// ---------------------------------------------------------------------------------------------------------
// Pairing, shared by both passkey pages

void PairHandler::setPairing(bool pairing)
{
    pairing_ = pairing ? 1 : 0;
    Wizard().LocalPasskey().SetPairing(pairing);
    Wizard().RemotePasskey().SetPairing(pairing);
    if (pairing)
        resultTimer_.start();
    else
        resultTimer_.stop();
}

// Tells the module to stop the pairing; the page then waits (request `waitRequest`) for its last result.
void PairHandler::cancelPairing(int waitRequest)
{
    comm->CancelInquiry3();
    cancelDeadline_.setRemainingTime(cancelWait_);
    request_ = waitRequest;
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
    TformPairLocal3& page = Wizard().LocalPasskey();
    page.ShowRemoteDevice(PrintableModuleText(RemoteName) + QStringLiteral("(") + AddressText(PairedAddress) +
                          QStringLiteral(")"));
    page.SetFinishEnabled(false);
    page.SetCancelEnabled(true);
    page.ShowStatus(QCoreApplication::translate("PairHandler", "Device not paired"));
    setPairing(false);
    page.textPinCodeChange();
    return runPage(page, &PairHandler::actLocalPasskeyPage);
}

void PairHandler::actLocalPasskeyPage()
{
    TformPairLocal3& page = Wizard().LocalPasskey();
    switch (request_) {
    case TformPairLocal3::Pair: {
        if (!passkeySendable(page.Passkey())) {
            request_ = 0;
            break;
        }
        const CommResult sent = comm->InitiatePairing(PairedAddress, SentBytes(page.Passkey()));
        page.SetPairEnabled(false);
        if (sent != CommResult::Ok) {
            request_ = 0;
            showLocalResult(PAIRING_ERROR);
            break;
        }
        page.ShowStatus(QCoreApplication::translate("PairHandler", "Pairing..."));
        request_ = PairingInProgress;
        setPairing(true);
        break;
    }
    case PairingInProgress: {
        const int state = comm->PollPairingResult();
        if (state == PAIRING_CANCELLED) {
            request_ = 0;
            setPairing(false);
            endPage(Outcome::Cancel);
        } else if (isFinal(state)) {
            request_ = 0;
            setPairing(false);
            showLocalResult(state);
        }
        break;
    }
    case TformPairLocal3::Back:
        if (pairing_)
            cancelPairing(BackDuringPairing);
        else
            endPage(Outcome::Back);
        break;
    case BackDuringPairing:
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Back);
        }
        break;
    case TformPairLocal3::Cancel:
        if (pairing_) {
            cancelPairing(CancelDuringPairing);
        } else {
            request_ = 0;
            endPage(Outcome::Cancel);
        }
        break;
    case CancelDuringPairing:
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
    TformPairLocal3& page = Wizard().LocalPasskey();
    if (state == PAIRING_PAIRED) {
        page.ShowStatus(QCoreApplication::translate("PairHandler", "Pairing complete"));
        page.SetFinishEnabled(true);
        page.SetCancelEnabled(false);
        return;
    }
    page.ShowStatus(failureText(state));
    page.textPinCodeChange();
}

// ---------------------------------------------------------------------------------------------------------
// Remote passkey page

PairHandler::Outcome PairHandler::runRemotePasskeyPage()
{
    TformPairRemote2& page = Wizard().RemotePasskey();
    page.SetFinishEnabled(false);
    page.SetCancelEnabled(true);
    page.SetBackEnabled(true);
    page.ShowStatus(QCoreApplication::translate("PairHandler", "Enter passkey and press pair button"));
    setPairing(false);
    page.textPinCodeChange();
    return runPage(page, &PairHandler::actRemotePasskeyPage);
}

void PairHandler::actRemotePasskeyPage()
{
    TformPairRemote2& page = Wizard().RemotePasskey();
    switch (request_) {
    case TformPairRemote2::Pair: {
        if (!passkeySendable(page.Passkey())) {
            request_ = 0;
            break;
        }
        page.SetFinishEnabled(false);
        page.SetPairEnabled(false);
        page.ShowStatus(QCoreApplication::translate("PairHandler", "Waiting for remote device to pair"));
        if (comm->AcceptPairing(SentBytes(page.Passkey())) != CommResult::Ok) {
            request_ = 0;
            showRemoteResult(PAIRING_ERROR);
            break;
        }
        request_ = PairingInProgress;
        setPairing(true);
        break;
    }
    case PairingInProgress: {
        const int state = comm->PollPairingResult();
        if (isFinal(state)) {
            request_ = 0;
            setPairing(false);
            showRemoteResult(state);
        }
        break;
    }
    case TformPairRemote2::Back:
        if (pairing_)
            cancelPairing(BackDuringPairing);
        else
            endPage(Outcome::Back);
        break;
    case BackDuringPairing:
        if (pairingOver()) {
            setPairing(false);
            endPage(Outcome::Back);
        }
        break;
    case TformPairRemote2::Cancel:
        if (pairing_)
            cancelPairing(CancelDuringPairing);
        else
            endPage(Outcome::Cancel);
        break;
    case CancelDuringPairing:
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
    TformPairRemote2& page = Wizard().RemotePasskey();
    if (state == PAIRING_PAIRED) {
        ReadPairedDevice();
        page.ShowStatus(QCoreApplication::translate("PairHandler", "Device paired with ") +
                        AddressText(PairedAddress));
        page.SetFinishEnabled(true);
        page.SetCancelEnabled(false);
        return;
    }
    page.ShowStatus(failureText(state));
    page.textPinCodeChange();
}
