#pragma once
// The pairing wizard's first page: whether the local module or the remote device initiates the pairing.
// Next is enabled once a choice is made in this showing; its event handlers only set the request code.

#include "SearchLoop.h"

#include <QScopedPointer>

namespace Ui {
class TformPair1;
}

class TformPair1 : public RequestDialog
{
    Q_OBJECT
public:
    enum Request : int
    {
        Next = 1,
        Cancel = -1
    };

    explicit TformPair1(QWidget* parent = nullptr);
    ~TformPair1() override;

    // A new showing: no choice made, Next disabled, no request, the plain caption.
    void Reset();

    const QScopedPointer<Ui::TformPair1> ui;

private:
    void radioLocalPairClick();
    void radioRemotePairClick();
    void buttonNextClick();
    void buttonCancelClick();
};

extern TformPair1* formPair1;
