#pragma once
// The pairing wizard's passkey page for remote pairing (step 2 of 2): the passkey, the Pair button that
// lets the module accept the remote device's pairing, and the pairing's status. It stays on top of other
// windows while the user works on the remote device. Its buttons only tell the wizard (Requested);
// PairHandler drives the page.

#include "SearchLoop.h"

#include <QScopedPointer>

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
        Cancel = 4
    };

    explicit TformPairRemote2(QWidget* parent = nullptr);
    ~TformPairRemote2() override;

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
    void SetBackEnabled(bool enabled);

private:
    bool pairing_ = false;
    const QScopedPointer<Ui::TformPairRemote2> ui;
};
