#pragma once
// The generation-4 device search dialog: the inquiry parameters, the start and stop buttons, the list of
// devices found (address, class of device, clock offset, page scan modes, RSSI, name), a progress bar and
// a status line. It opens idle; InquiryHandler_v4_0 drives it. The dialog shows the search it follows (the
// records, the bar); its own event handlers only record the selection (SelectedIndex) and tell the handler
// what the user asked for (Requested).

#include "Communicator.h"
#include "DeviceSearch4.h"
#include "TaggedDialog.h"

#include <QScopedPointer>
#include <QString>

#include <cstdint>
#include <optional>

class QTreeWidgetItem;

namespace Ui {
class TinqFormv4_0;
}

class TinqFormv4_0 final : public TaggedDialog
{
    Q_OBJECT
public:
    explicit TinqFormv4_0(QWidget* parent = nullptr);
    ~TinqFormv4_0() override;

    // The user's requests: 1 stop the search, 2 start a search, 3 end without a device, 4 selection
    // changed, 5 end with the selected device; 0 none.
    enum Request : int
    {
        NoRequest = 0,
        StopRequest = 1,
        StartRequest = 2,
        CancelRequest = 3,
        SelectionRequest = 4,
        OkRequest = 5
    };
    // While 0, closing the window (close box, Escape) is turned into request 3.
    std::uint8_t MayClose = 0;
    // The row the user selected, -1 for none (also after a search starts).
    int SelectedIndex = -1;

    // From now on the dialog shows what `search` finds: each tick a step of the bar, each record with the
    // values it is shown with, the selection kept on its device.
    void Follow(const DeviceSearch4& search);

    // The parameters as the controls show them, or nullopt with `problem` set to what to correct.
    std::optional<InquiryParameters4> TakeParameters(QString& problem) const;
    // Every opening starts from these: general access code, standard mode, no filter, time-out 10, 10
    // responses (the name-request box keeps its state).
    void ResetParameters();
    // The controls show `parameters` (for a search run without the dialog being shown).
    void ShowParameters(const InquiryParameters4& parameters);
    bool RssiModeShown() const;

    void SetStatus(const QString& text);
    QString Status() const;
    // The buttons in the dialog's states: ready to start, searching, a search ended (completed or
    // stopped; the start button then reads "Search again" for good).
    void ShowReady();
    void ShowSearching();
    void ShowEnded();
    void SetOkEnabled(bool enabled);
    void SetBar(int position, std::optional<int> maximum = std::nullopt);
    void AdvanceBar();

    // Each row stands for one of the search's records, by the record's index; the user may sort the rows
    // by any column (a click on its caption, again for the other order), so a row's position is not its
    // record's index.
    void ClearList();
    // The rows in the order the devices were found in, until the user sorts them.
    void ResetSort();
    int RowCount() const;
    // The row of record `record` shows `shown`: a new row, or that row's values replaced; a sorted list
    // keeps its order.
    void ShowRecord(int record, const InquiryRecord4& shown);
    void SelectRow(int record); // the row of that record; -1 selects none
    int SelectedRow() const;    // the record of the selected row, -1 when none
    // The texts of a record's columns.
    static QStringList RecordTexts(const InquiryRecord4& record);

    void reject() override;

Q_SIGNALS:
    void Requested(TinqFormv4_0::Request request);
    // The inquiry mode control now shows the RSSI mode (true) or the standard mode.
    void RssiModeChosen(bool rssi);

private:
    void request(int code);
    void buttonStopSearchClick();
    void buttonSearchAgainClick();
    void buttonCancelClick();
    void buttonOkClick();
    void DeviceListSelectItem();
    void DeviceListDoubleClick(QTreeWidgetItem* item);
    void DeviceListSortClick(int column);
    void sortList();
    QTreeWidgetItem* rowOfRecord(int record) const;
    void fitColumns();

    const QScopedPointer<Ui::TinqFormv4_0> ui;
    bool fillingList_ = false;
    int sortColumn_ = -1; // -1: the order the devices were found in
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
