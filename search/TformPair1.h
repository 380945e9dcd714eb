#pragma once
// The pairing wizard's first page: whether the local module or the remote device initiates the pairing.
// Next is enabled once a choice is made in this showing; its buttons only tell the wizard (Requested).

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

    // A new showing: no choice made, Next disabled, the plain caption.
    void Reset();
    // True when the local module is to initiate the pairing.
    bool LocalChosen() const;

private:
    void radioLocalPairClick();
    void radioRemotePairClick();
    void buttonNextClick();
    void buttonCancelClick();

    const QScopedPointer<Ui::TformPair1> ui;
};
