#pragma once
// The generation-3 device search dialog: the devices found, the search's progress and status, and the
// buttons that stop the search, start it again, take the selected device or cancel. It shows the search it
// follows (a row for each device found, a step of the bar each tick, the reported end); its buttons only
// tell the handler what the user asked for (Requested), and InquiryHandler acts on it.

#include "DeviceSearch3.h"
#include "SearchLoop.h"

#include <QScopedPointer>

namespace Ui {
class TinqForm;
}

class TinqForm : public RequestDialog
{
    Q_OBJECT
public:
    // The user's requests.
    enum Request : int
    {
        StopSearch = 1,
        SearchAgain = 2,
        Cancel = 3,
        SelectionChanged = 4,
        Ok = 5
    };

    explicit TinqForm(QWidget* parent = nullptr);
    ~TinqForm() override;

    // From now on the dialog shows what `search` finds and when the module reports its end.
    void Follow(const DeviceSearch3& search);

    // A search starting: the list empty, the bar at nought, "Searching...", stopping and leaving offered,
    // OK waiting for a choice.
    void ShowSearchStarted();
    // The stop button pressed: it is off and the status line says the search is being cancelled.
    void ShowStopping();
    // A search that has ended: the status line says `how`, the bar is empty, searching again or leaving
    // are offered.
    void ShowSearchEnded(const QString& how);
    void ShowStatus(const QString& text);
    void SetOkEnabled(bool enabled);

    // The list row selected, or -1.
    int SelectedRow() const;

private:
    const QScopedPointer<Ui::TinqForm> ui;
};
