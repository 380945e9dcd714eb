#pragma once
// The generation-4 device search dialog: the inquiry parameters, the start and stop buttons, the list of
// devices found (address, class of device, clock offset, page scan modes, RSSI, name), a progress bar and
// a status line. It opens idle; InquiryHandler_v4_0 drives it. The dialog's own event handlers only record
// what the user asked for (RequestCode, SelectedIndex) and tell the handler.

#include "Communicator.h"
#include "TaggedDialog.h"

#include <QScopedPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QTreeWidgetItem;

namespace Ui {
class TinqFormv4_0;
}

// What a generation-4 search is started with.
struct InquiryParameters4
{
    static constexpr std::uint32_t GeneralAccessCode = 0x9E8B33; // GIAC
    static constexpr std::uint32_t LimitedAccessCode = 0x9E8B00; // LIAC

    std::uint32_t accessCode = GeneralAccessCode;
    std::uint8_t maxResponses = 10;
    std::uint8_t inquiryLength = 10; // units of 1.28 s, 1 to 48
    std::uint32_t classOfDeviceFilter = 0;
    std::uint8_t inquiryMode = 0; // 0 standard, 1 with RSSI
    std::uint8_t nameRequest = 0; // 1: ask each device for its name
};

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
    int RequestCode = NoRequest;
    // Counts every request, so that one made while another is acted on is not missed.
    unsigned RequestCount = 0;
    // While 0, closing the window (close box, Escape) is turned into request 3.
    std::uint8_t MayClose = 0;
    // The row the user selected, -1 for none (also after a search starts).
    int SelectedIndex = -1;
    // Ticks every 640 ms while a search runs.
    QTimer SearchTimer;
    // Called after each request; the search handler acts on RequestCode.
    std::function<void()> RequestMade;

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

// The one generation-4 search dialog of the program (search/SearchForms.h creates it).
extern TinqFormv4_0* inqFormv4_0;
