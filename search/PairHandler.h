#pragma once
// The pairing wizard of generation-3 modules: the local module pairs with a device the user picks from a
// search (three pages), or the module accepts the pairing a remote device initiates (two pages), with a
// passkey. However the wizard ends, the module's paired device is read and handed back in PairedAddress.
// Each of the two generation-3 pages owns one, and each handler owns its wizard's pages (made when first
// shown, children of the window SetDialogOwner names).
//
// Each page runs modally; its buttons tell the handler what the user asked for (Requested) and the handler
// acts on it at once. While a pairing's result is awaited, a timer looks for it.

#include "Communicator.h"
#include "DeviceSearch3.h"
#include "SearchLoop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>

class PageReports;
class PairingWizard;
class RequestDialog;

class PairHandler
{
public:
    PairHandler();
    ~PairHandler();
    PairHandler(const PairHandler&) = delete;
    PairHandler& operator=(const PairHandler&) = delete;

    int SetCommunicator(Communicator* communicator);
    // The window the dialog is made a child of, and centred on, when it is first needed (none: a window of
    // its own).
    void SetDialogOwner(QWidget* owner) { owner_ = owner; }
    // Where an input error (a passkey that cannot be sent) is shown: the owner's error dialog, through
    // its reports. Unset: it is not shown (Pair still sends nothing).
    void SetReports(PageReports* reports) { reports_ = reports; }

    // Runs the wizard: 1 when the user ended it with Finish, -1 when the user cancelled (or the module
    // cancelled a local pairing). PairedAddress then holds the module's paired device (all zero for none);
    // when that cannot be read, it holds again what it held when the wizard started (the caller's).
    int RunPairing();
    // The wizard on `communicator`, for a page: it starts from the module's paired device `paired`, which
    // then holds the paired device as the wizard leaves it. Returns what RunPairing returns.
    int PairFrom(Communicator* communicator, BtAddress& paired);

    // During a local pairing the device picked on the search page; when the wizard has ended, the module's
    // paired device.
    BtAddress PairedAddress{};
    QByteArray RemoteName;
    // Where the next run begins: 0 the first page, 1 the search page.
    int StartStep = 0;

    // How long a pairing that was cancelled (or left with Back) waits for the module's last result before
    // the wizard goes on without it (4 s unless set).
    void SetCancelWait(std::chrono::milliseconds wait) { cancelWait_ = wait; }

    // The search of the wizard's search page.
    DeviceSearch3& Search() { return search_; }
    // The wizard's pages (made on first use).
    PairingWizard& Wizard();

private:
    bool passkeySendable(const QString& passkey);
    enum class Outcome
    {
        Next,
        Back,
        Cancel,
        Finish
    };
    using Action = void (PairHandler::*)();
    // What a passkey page waits for, in place of a request of its own (no page makes these).
    enum Waiting : int
    {
        PairingInProgress = 100,
        BackDuringPairing,
        CancelDuringPairing
    };

    Outcome runPage(RequestDialog& page, Action action);
    void actOnRequest();
    void endPage(Outcome outcome);

    Outcome runFirstPage();
    void actFirstPage();
    Outcome runSearchPage();
    void actSearchPage();
    void startSearch();
    void stopSearch();
    Outcome runLocalPasskeyPage();
    void actLocalPasskeyPage();
    void showLocalResult(int state);
    Outcome runRemotePasskeyPage();
    void actRemotePasskeyPage();
    void showRemoteResult(int state);
    void cancelPairing(int waitRequest);
    bool pairingOver();
    void setPairing(bool pairing);

    void ReadPairedDevice();

    Communicator* comm = nullptr;
    PageReports* reports_ = nullptr;
    DeviceSearch3 search_;
    std::unique_ptr<PairingWizard> wizard_;
    RequestDialog* page_ = nullptr;
    // The request acted on: the page's last one, or what the handler waits for meanwhile.
    int request_ = 0;
    Action action_ = nullptr;
    Outcome outcome_ = Outcome::Cancel;
    bool ended_ = false;
    SearchLoop::RequestTurns turns_;
    std::uint8_t pairing_ = 0;
    BtAddress addressBefore_{};
    // Looks for the pairing's result while one is awaited.
    QTimer resultTimer_;
    std::chrono::milliseconds cancelWait_{4000};
    QDeadlineTimer cancelDeadline_;
    QPointer<QWidget> owner_;
};
