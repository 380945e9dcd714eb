#pragma once
// The pairing wizard's passkey page for local pairing (step 3 of 3): the device picked, the passkey, the
// Pair button and the pairing's status. Its buttons only tell the wizard (Requested); PairHandler drives
// the page, sends the pairing and shows its result.

#include "SearchLoop.h"

#include <QScopedPointer>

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
        Finish = 11
    };

    explicit TformPairLocal3(QWidget* parent = nullptr);
    ~TformPairLocal3() override;

    // While a pairing runs, editing the passkey does not offer Pair again.
    void SetPairing(bool pairing);
    // Pair is offered when a passkey is typed and no pairing runs.
    void textPinCodeChange();

    QString Passkey() const;
    // The pairing's status line.
    void ShowStatus(const QString& text);
    void SetPairEnabled(bool enabled);
    void SetFinishEnabled(bool enabled);
    void SetCancelEnabled(bool enabled);
    // The device the pairing is with, as the page names it.
    void ShowRemoteDevice(const QString& text);

private:
    bool pairing_ = false;
    const QScopedPointer<Ui::TformPairLocal3> ui;
};
