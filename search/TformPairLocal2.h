#pragma once
// The pairing wizard's search page (local pairing, step 2 of 3): the devices found, the search's progress
// and status, and the buttons to stop or repeat the search, go back, take the selected device or cancel.
// It shows the search it follows (a row for each device found, a step of the bar each tick, the reported
// end); its buttons only tell the wizard (Requested), and PairHandler acts on them.

#include "DeviceSearch3.h"
#include "SearchLoop.h"

#include <QScopedPointer>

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

    // From now on the page shows what `search` finds and when the module reports its end.
    void Follow(const DeviceSearch3& search);

    // A search starting: the list empty, the bar at nought, "Searching...", stopping and leaving offered,
    // Next waiting for a choice.
    void ShowSearchStarted();
    // The stop button pressed: it is off and the status line says the search is being cancelled.
    void ShowStopping();
    // A search that has ended: the status line says `how`, the bar is empty, searching again or leaving
    // are offered.
    void ShowSearchEnded(const QString& how);
    void ShowStatus(const QString& text);
    void SetNextEnabled(bool enabled);
    void SetBackEnabled(bool enabled);

    // The list row selected, or -1.
    int SelectedRow() const;

private:
    const QScopedPointer<Ui::TformPairLocal2> ui;
};
