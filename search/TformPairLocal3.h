#pragma once
// The pairing wizard's passkey page for local pairing (step 3 of 3): the device picked, the passkey, the
// Pair button and the pairing's status. Its event handlers only set the request code; PairHandler drives
// the page, sends the pairing and shows its result.

#include "SearchLoop.h"

#include <QScopedPointer>

#include <cstdint>

namespace Ui {
class TformPairLocal3;
}

class TformPairLocal3 : public RequestDialog
{
    Q_OBJECT
public:
    enum Request : int
    {
        Pair = 1,
        Back = 3,
        Cancel = 4,
        PairingInProgress = 9,
        Finish = 11,
        BackDuringPairing = 12,
        CancelDuringPairing = 13
    };

    explicit TformPairLocal3(QWidget* parent = nullptr);
    ~TformPairLocal3() override;

    // 1 while a pairing runs: editing the passkey then does not offer Pair again.
    std::uint8_t Pairing = 0;
    // Pair is offered when a passkey is typed and no pairing runs.
    void textPinCodeChange();

    const QScopedPointer<Ui::TformPairLocal3> ui;
};

extern TformPairLocal3* formPairLocal3;
