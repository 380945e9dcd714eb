/*
 * Shows a device search with its parameters and turns the user's actions into requests for a
 * handler. Controls emit Requested or RssiModeChosen; in the other direction, the search given to
 * Follow drives ShowRecord, SelectRow and AdvanceBar. A row is known by the record index it
 * carries, because sorting moves it. ClearList, ShowRecord, SelectRow and sortList raise
 * fillingList_ while they work, so that selection signals they cause are not taken for the user's
 * choice in SelectedIndex.
 */
#include "TinqFormv4_0.h"

#include "Accessibility.h"
#include "Help.h"
#include "KeyFilter.h"
#include "SearchLoop.h"
#include "ui_TinqFormv4_0.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <limits>

namespace {

// In the field's units of 1.28 s, so 48 is 61.44 s. TakeParameters repeats the number in its
// message, so the two must change together.
constexpr int kMaxInquiryLength = 48;
// The largest value that the one-byte maxResponses can hold.
constexpr int kMaxResponsesWhenNotANumber = 255;

// The columns' widths at the usual font; a caption or a value that needs more gets it.
constexpr std::array<int, 7> kColumnWidths{106, 90, 75, 145, 100, 50, 230};
// One sample text per column, measured by fitColumns with the same index as kColumnWidths, so both
// arrays need the same order. The empty last text leaves that column to its caption and its 230
// pixels.
constexpr std::array<const char*, 7> kWidestValues{"DD DD DD DD DD DD", "0xDDDDDDDD", "65535", "Unknown",
                                                   "Optional III",      "-128",       ""};

// A row of the list: the index of the record it shows, and what each column sorts by (numbers as numbers,
// an RSSI the module did not give after every value, names without regard to case).
class DeviceRow final : public QTreeWidgetItem
{
public:
    // Qt leaves the roles from Qt::UserRole upwards to the application. The record index is stored
    // in column 0 alone, the sort key in each column.
    static constexpr int RecordRole = Qt::UserRole;
    static constexpr int SortRole = Qt::UserRole + 1;

    using QTreeWidgetItem::QTreeWidgetItem;

    int Record() const { return data(0, RecordRole).toInt(); }

    void Show(int record, const InquiryRecord4& r, const QStringList& texts)
    {
        setData(0, RecordRole, record);
        for (int column = 0; column < texts.size(); ++column)
            setText(column, texts[column]);
        // Taken as signed 16 bits, so that 0xFFC4 counts as -60 and sorts below 0.
        const auto rssi = static_cast<std::int16_t>(r.rssi);
        // One key per column, in column order; a column has the same type in each row, so
        // operator< compares like with like. A missing RSSI becomes the smallest int, which no
        // 16-bit reading reaches, so those rows gather at one end.
        const QVariant keys[] = {
            texts.value(0),
            static_cast<qulonglong>(r.classOfDevice),
            static_cast<int>(r.clockOffset),
            static_cast<int>(r.pageScanRepetitionMode),
            static_cast<int>(r.pageScanMode),
            rssi == kRssiNotAvailable ? std::numeric_limits<int>::min() : static_cast<int>(rssi),
            texts.value(6).toCaseFolded(),
        };
        for (int column = 0; column < static_cast<int>(std::size(keys)); ++column)
            setData(column, SortRole, keys[column]);
    }

    // Ties keep the order the devices were found in.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, SortRole);
        const QVariant theirs = other.data(column, SortRole);
        const QPartialOrdering order = QVariant::compare(mine, theirs);
        if (order == QPartialOrdering::Less)
            return true;
        if (order == QPartialOrdering::Greater)
            return false;
        // Equal keys, and keys that QVariant cannot order, are decided by the record index, which
        // differs from row to row.
        return data(0, RecordRole).toInt() < other.data(0, RecordRole).toInt();
    }
};

// Up to eight hexadecimal digits; empty is no filter.
std::optional<std::uint32_t> classFilterOf(const QString& text)
{
    // Handled first, because toUInt reports failure for an empty text.
    if (text.isEmpty())
        return 0u;
    bool ok = false;
    const std::uint32_t value = text.toUInt(&ok, 16);
    // toUInt also takes "+1F" and "000000001" as numbers, so the sign and the length are checked
    // on the text itself.
    if (!ok || text.size() > 8 || text.startsWith(u'+') || text.startsWith(u'-'))
        return std::nullopt;
    return value;
}

// The text as a decimal whole number, or `fallback` when it is not one.
int decimalOr(const QString& text, int fallback)
{
    // Empty text and a number too large for int also clear `ok`: "99999999999" gives the fallback.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

TinqFormv4_0::TinqFormv4_0(QWidget* parent)
    : TaggedDialog(parent)
    , ui(new Ui::TinqFormv4_0)
{
    ui->setupUi(this);
    useFixedDialogFrame();
    InstallKeyFilter(ui->codFilter, HexKeys(KeyVerdict::RefuseWithBeep));
    fitColumns();

    connect(ui->buttonStopSearch, &QPushButton::clicked, this, &TinqFormv4_0::buttonStopSearchClick);
    connect(ui->buttonSearchAgain, &QPushButton::clicked, this, &TinqFormv4_0::buttonSearchAgainClick);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &TinqFormv4_0::buttonCancelClick);
    connect(ui->buttonOk, &QPushButton::clicked, this, &TinqFormv4_0::buttonOkClick);
    connect(ui->DeviceList, &QTreeWidget::itemSelectionChanged, this, &TinqFormv4_0::DeviceListSelectItem);
    connect(ui->DeviceList, &QTreeWidget::itemDoubleClicked, this, &TinqFormv4_0::DeviceListDoubleClick);
    connect(ui->DeviceList->header(), &QHeaderView::sectionClicked, this, &TinqFormv4_0::DeviceListSortClick);
    // Also fires when ResetParameters or ShowParameters moves the combo box, but not when the
    // index is set to the value it already has.
    connect(ui->ComboInqMode, &QComboBox::currentIndexChanged, this,
            [this](int index) { Q_EMIT RssiModeChosen(index == 1); });

    // F1 opens the topic of the focused control, else the dialog's.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    addAction(contextHelp);
    connect(contextHelp, &QAction::triggered, this,
            [this] { Help::ShowTopic(Help::ContextFor(focusWidget() ? focusWidget() : this, 44), this); });
    // A screen reader describes each control by that topic.
    Accessibility::DescribeByHelpTopics(*this, 44);
}

TinqFormv4_0::~TinqFormv4_0() = default;

// Fixed widths, as wide as the usual font needs and wider where a caption needs it.
void TinqFormv4_0::fitColumns()
{
    // Needs the header items that setupUi creates, so the constructor calls this after it.
    QHeaderView* header = ui->DeviceList->header();
    // A stretched last section would take the spare room and ignore the fixed width set below.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // A click on a caption sorts by that column; no column is shown sorted until then.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    int total = 0;
    for (int column = 0; column < static_cast<int>(kColumnWidths.size()); ++column) {
        const auto index = static_cast<std::size_t>(column);
        const int caption =
            header->fontMetrics().horizontalAdvance(ui->DeviceList->headerItem()->text(column)) +
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        const int value =
            ui->DeviceList->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestValues[index])) + 16;
        // The widest need wins: with 106 in the table, a caption of 98 and a sample value of 120,
        // the column gets 120.
        const int width = std::max({kColumnWidths[index], caption, value});
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width);
        total += width;
    }
    const int frame = 2 * ui->DeviceList->frameWidth();
    const int scrollBar = ui->DeviceList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the scroll bar is included from the start, so its appearance in a long list does
    // not cover part of the last column.
    ui->DeviceList->setMinimumWidth(total + frame + scrollBar);
    ui->DeviceList->setMinimumHeight(header->sizeHint().height() +
                                     10 * ui->DeviceList->fontMetrics().height() + frame);
}

// ---------------------------------------------------------------------------------------------------------
// The user's requests

void TinqFormv4_0::request(int code)
{
    Q_EMIT Requested(static_cast<Request>(code));
}

void TinqFormv4_0::Follow(const DeviceSearch4& search)
{
    // Connections add up: following the same search twice would move the bar two steps per tick.
    connect(&search, &DeviceSearch4::Progressed, this, &TinqFormv4_0::AdvanceBar);
    connect(&search, &DeviceSearch4::Shown, this, &TinqFormv4_0::ShowRecord);
    // The lambda keeps a reference to the search; Qt drops the connection when the search or the
    // dialog is destroyed, so it is not used after that. A selection beyond the records, such as
    // index 3 with a count of 2, becomes -1 and clears the list's selection.
    connect(&search, &DeviceSearch4::Ticked, this,
            [this, &search] { SelectRow(SelectedIndex < search.Count() ? SelectedIndex : -1); });
}

void TinqFormv4_0::buttonStopSearchClick()
{
    request(StopRequest);
}

void TinqFormv4_0::buttonSearchAgainClick()
{
    request(StartRequest);
}

void TinqFormv4_0::buttonCancelClick()
{
    request(CancelRequest);
}

void TinqFormv4_0::buttonOkClick()
{
    request(OkRequest);
}

void TinqFormv4_0::DeviceListSelectItem()
{
    if (fillingList_)
        return;
    // Stored before the request goes out, so that a directly connected handler already reads the
    // new index; it is -1 when the selection was removed.
    SelectedIndex = SelectedRow();
    request(SelectionRequest);
}

// A double-click on a row takes that device, as selecting it and pressing OK do.
void TinqFormv4_0::DeviceListDoubleClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // If this changes the selection, DeviceListSelectItem runs first, so its SelectionRequest goes
    // out before the OkRequest.
    ui->DeviceList->setCurrentItem(item);
    if (SelectedRow() >= 0)
        request(OkRequest);
}

// The first click on a caption sorts by its column in ascending order, a click on the same caption again
// turns the order round.
void TinqFormv4_0::DeviceListSortClick(int column)
{
    // Must be worked out before sortColumn_ is overwritten, since it compares with the previous
    // column. Clicks on column 2, 2, 2 and 4 give ascending, descending, ascending and ascending.
    sortOrder_ =
        column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    ui->DeviceList->header()->setSortIndicatorShown(true);
    sortList();
}

void TinqFormv4_0::ResetSort()
{
    // Rows already in the list stay where they are; -1 makes sortList leave the order alone, so
    // rows added later go to the end.
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    ui->DeviceList->header()->setSortIndicatorShown(false);
}

void TinqFormv4_0::sortList()
{
    if (sortColumn_ < 0)
        return;
    fillingList_ = true;
    ui->DeviceList->sortItems(sortColumn_, sortOrder_);
    fillingList_ = false;
}

// The close box and Escape end the dialog as Cancel does, once the handler allows it to close.
void TinqFormv4_0::reject()
{
    // The handler has to set MayClose before it calls reject(), otherwise the call comes back to
    // it as one more CancelRequest.
    if (MayClose) {
        TaggedDialog::reject();
        return;
    }
    request(CancelRequest);
}

// ---------------------------------------------------------------------------------------------------------
// Parameters

std::optional<InquiryParameters4> TinqFormv4_0::TakeParameters(QString& problem) const
{
    // The fields are checked in turn, and the first bad one sets `problem` and ends the check. On
    // success `problem` is left as it was.
    InquiryParameters4 p;
    p.accessCode = ui->ComboIAC->currentIndex() == 0   ? InquiryParameters4::GeneralAccessCode
                   : ui->ComboIAC->currentIndex() == 1 ? InquiryParameters4::LimitedAccessCode
                                                       : 0;
    p.inquiryMode = ui->ComboInqMode->currentIndex() == 1 ? 1 : 0;
    p.nameRequest = ui->CheckBoxRemoteNameRequest->isChecked() ? 1 : 0;

    // The fallback 0 lies below the allowed range, so an empty or non-numeric time-out is refused
    // by the same test.
    const int length = decimalOr(ui->scanTimeout->text(), 0);
    if (length < 1 || length > kMaxInquiryLength) {
        problem = tr("The field \"Time out\" must be a number from 1 to 48 (units of 1.28 s)");
        return std::nullopt;
    }
    p.inquiryLength = static_cast<std::uint8_t>(length);

    // Left empty or not a number: as many as the module reports.
    const int responses = decimalOr(ui->scanMaxResp->text(), kMaxResponsesWhenNotANumber);
    if (responses < 0 || responses > 0xFF) {
        problem = tr("The field \"Max resp\" must be a number from 0 to 99, or empty");
        return std::nullopt;
    }
    p.maxResponses = static_cast<std::uint8_t>(responses);

    const std::optional<std::uint32_t> filter = classFilterOf(ui->codFilter->text());
    // Tests whether there is a value, not whether it is zero: an empty field gives 0 and passes as
    // no filter.
    if (!filter) {
        problem = tr("The field \"Class of device filter\" must hold up to 8 hexadecimal digits");
        return std::nullopt;
    }
    p.classOfDeviceFilter = *filter;
    return p;
}

void TinqFormv4_0::ResetParameters()
{
    ui->ComboInqMode->setCurrentIndex(0);
    ui->ComboIAC->setCurrentIndex(0);
    ui->codFilter->setText(QStringLiteral("00000000"));
    ui->scanTimeout->setText(QStringLiteral("10"));
    ui->scanMaxResp->setText(QStringLiteral("10"));
}

void TinqFormv4_0::ShowParameters(const InquiryParameters4& p)
{
    // A code other than the limited one is shown as general, so TakeParameters would then return
    // the general code.
    ui->ComboIAC->setCurrentIndex(p.accessCode == InquiryParameters4::LimitedAccessCode ? 1 : 0);
    ui->ComboInqMode->setCurrentIndex(p.inquiryMode == 1 ? 1 : 0);
    ui->CheckBoxRemoteNameRequest->setChecked(p.nameRequest != 0);
    // Padded to eight digits: 0x1F00 appears as "00001F00", which classFilterOf reads back as the
    // same number.
    ui->codFilter->setText(QString::asprintf("%08X", static_cast<unsigned>(p.classOfDeviceFilter)));
    ui->scanTimeout->setText(QString::number(p.inquiryLength));
    ui->scanMaxResp->setText(QString::number(p.maxResponses));
}

bool TinqFormv4_0::RssiModeShown() const
{
    return ui->ComboInqMode->currentIndex() == 1;
}

// ---------------------------------------------------------------------------------------------------------
// States

void TinqFormv4_0::SetStatus(const QString& text)
{
    ui->statusBar->showMessage(text);
}

QString TinqFormv4_0::Status() const
{
    return ui->statusBar->currentMessage();
}

void TinqFormv4_0::ShowReady()
{
    ui->buttonSearchAgain->setEnabled(true);
    ui->buttonStopSearch->setEnabled(false);
    ui->buttonOk->setEnabled(false);
    ui->buttonCancel->setEnabled(true);
}

void TinqFormv4_0::ShowSearching()
{
    ui->buttonSearchAgain->setEnabled(false);
    ui->buttonStopSearch->setEnabled(true);
    ui->buttonOk->setEnabled(false);
    ui->buttonCancel->setEnabled(true);
}

void TinqFormv4_0::ShowEnded()
{
    // The OK button is left as it is here; SetOkEnabled decides it.
    ui->buttonSearchAgain->setEnabled(true);
    ui->buttonSearchAgain->setText(tr("Search again"));
    ui->buttonStopSearch->setEnabled(false);
    ui->buttonCancel->setEnabled(true);
}

void TinqFormv4_0::SetOkEnabled(bool enabled)
{
    ui->buttonOk->setEnabled(enabled);
}

void TinqFormv4_0::SetBar(int position, std::optional<int> maximum)
{
    // The maximum comes first because QProgressBar ignores a value outside its range: going from
    // maximum 10 to 20 with position 15 would otherwise lose the 15.
    if (maximum)
        ui->inqBar->setMaximum(*maximum);
    ui->inqBar->setValue(position);
}

// A full bar stays full.
void TinqFormv4_0::AdvanceBar()
{
    if (ui->inqBar->value() < ui->inqBar->maximum())
        ui->inqBar->setValue(ui->inqBar->value() + 1);
}

// ---------------------------------------------------------------------------------------------------------
// The list

void TinqFormv4_0::ClearList()
{
    // SelectedIndex is not reset here. Left unchanged, it makes the next tick select the new
    // record that has the old index.
    fillingList_ = true;
    ui->DeviceList->clear();
    fillingList_ = false;
}

int TinqFormv4_0::RowCount() const
{
    return ui->DeviceList->topLevelItemCount();
}

QStringList TinqFormv4_0::RecordTexts(const InquiryRecord4& r)
{
    return InquiryRecordTexts(r);
}

void TinqFormv4_0::ShowRecord(int record, const InquiryRecord4& shown)
{
    fillingList_ = true;
    // The cast holds because this method creates the list's rows, as DeviceRow; a null result
    // stays null through it.
    auto* row = static_cast<DeviceRow*>(rowOfRecord(record));
    if (!row)
        row = new DeviceRow(ui->DeviceList);
    row->Show(record, shown, RecordTexts(shown));
    // Lowered before sorting, because sortList raises and lowers the same flag itself.
    fillingList_ = false;
    sortList();
}

QTreeWidgetItem* TinqFormv4_0::rowOfRecord(int record) const
{
    if (record < 0)
        return nullptr;
    // Looks through all rows, since after a sort the position says nothing about the record.
    for (int i = 0; i < ui->DeviceList->topLevelItemCount(); ++i)
        if (auto* row = static_cast<DeviceRow*>(ui->DeviceList->topLevelItem(i)); row->Record() == record)
            return row;
    return nullptr;
}

void TinqFormv4_0::SelectRow(int record)
{
    fillingList_ = true;
    if (QTreeWidgetItem* row = rowOfRecord(record))
        ui->DeviceList->setCurrentItem(row);
    else
        ui->DeviceList->clearSelection();
    fillingList_ = false;
}

int TinqFormv4_0::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = ui->DeviceList->selectedItems();
    return selected.isEmpty() ? -1 : static_cast<const DeviceRow*>(selected.front())->Record();
}
