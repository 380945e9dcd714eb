#pragma once
// The generation-3 device search dialog: the devices found, the search's progress and status, and the
// buttons that stop the search, start it again, take the selected device or cancel. Its event handlers
// only set the request code; InquiryHandler drives the dialog (its controls and its timer) and acts on it.

#include "SearchLoop.h"

#include <QScopedPointer>
#include <QTimer>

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

    // The list row selected, or -1.
    int SelectedRow() const;

    // Ticks every 250 ms while a search runs.
    QTimer SearchTimer;
    // The controls, set by the handler that drives the dialog.
    const QScopedPointer<Ui::TinqForm> ui;

private:
    void buttonStopSearchClick();
    void buttonSearchAgainClick();
    void buttonCancelClick();
    void DeviceListSelectItem();
    void buttonOkClick();
};

// The one search dialog, created at start-up.
extern TinqForm* inqForm;
