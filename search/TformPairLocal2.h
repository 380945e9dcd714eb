#pragma once
// The pairing wizard's search page (local pairing, step 2 of 3): the devices found, the search's progress
// and status, and the buttons to stop or repeat the search, go back, take the selected device or cancel.
// Its event handlers only set the request code; PairHandler drives the page and its timer.

#include "SearchLoop.h"

#include <QScopedPointer>
#include <QTimer>

namespace Ui {
class TformPairLocal2;
}

class TformPairLocal2 : public RequestDialog
{
    Q_OBJECT
public:
    enum Request : int
    {
        StopSearch = 1,
        SearchAgain = 2,
        Cancel = 3,
        SelectionChanged = 4,
        Next = 5,
        Back = 6
    };

    explicit TformPairLocal2(QWidget* parent = nullptr);
    ~TformPairLocal2() override;

    // The list row selected, or -1.
    int SelectedRow() const;

    // Ticks every 250 ms while a search runs.
    QTimer SearchTimer;
    const QScopedPointer<Ui::TformPairLocal2> ui;
};

extern TformPairLocal2* formPairLocal2;
