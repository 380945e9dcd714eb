#pragma once
// The pairing wizard's passkey page for remote pairing (step 2 of 2): the passkey, the Pair button that
// lets the module accept the remote device's pairing, and the pairing's status. It stays on top of other
// windows while the user works on the remote device. Its event handlers only set the request code;
// PairHandler drives the page.

#include "SearchLoop.h"

#include <QScopedPointer>

#include <cstdint>

namespace Ui {
class TformPairRemote2;
}

class TformPairRemote2 : public RequestDialog
{
    Q_OBJECT
public:
    enum Request : int
    {
        Back = 1,
        Pair = 2,
        Finish = 3,
        Cancel = 4,
        PairingInProgress = 9,
        CancelDuringPairing = 11,
        BackDuringPairing = 12
    };

    explicit TformPairRemote2(QWidget* parent = nullptr);
    ~TformPairRemote2() override;

    // 1 while a pairing runs: editing the passkey then does not offer Pair again.
    std::uint8_t Pairing = 0;
    // Pair is offered when a passkey is typed and no pairing runs.
    void textPinCodeChange();

    const QScopedPointer<Ui::TformPairRemote2> ui;
};

extern TformPairRemote2* formPairRemote2;
