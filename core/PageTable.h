#pragma once
// The settings pages and the part each takes in the whole operations: one row per page with its tab sheet,
// the protocol generation and the known firmware its commands need, and its place in the order of each
// operation. The window, the command-line tool and the settings-file checks all walk these orders, so that
// a page joins or moves in one place.
//
// An operation's place also says which of the page's two conditions the operation keeps: a page takes part
// in a validation even when its commands do not apply (its handler decides), and a settings file holds
// every page of the module's generation whether its firmware is known or not.

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>

// The pages, in the order of the window's handler fields.
enum PageId : int
{
    GeneralPage,
    SerialPage,
    EndpointPage,
    ConnectingPage,
    ConnectionPage,
    PowerSavePage,
    PowerModePage,
    ScanOutputPage,
    OtherPage,
    AudioPage,
    NotificationPage,
    HcmPage,
    SyncPage,
    PageCount
};

// The operations that run over the pages in an order of their own.
enum class PageOperation : std::uint8_t
{
    Read,         // the whole read from the module
    View,         // the pages' views filled after a whole read
    Validate,     // the check of every page before a write
    Write,        // the whole write to the module
    File,         // the sections of a settings file: save, load, and what a read leaves to tell
    ShowAdvanced, // the advanced pages, shown by the advanced-settings gate (the module's generation)
    HideAdvanced, // the advanced pages, hidden again by the advanced-settings gate
    TellAdvanced, // the pages that show advanced controls or save advanced sections only while shown
    Count
};

// Which of the page's conditions an operation keeps.
enum class Keeps : std::uint8_t
{
    Both,       // the page's generation and its need of known firmware
    Generation, // the generation only
    Firmware,   // the known firmware only
    Neither     // every module
};

// A page's place in one operation: its position in the order (-1: it takes no part) and what it keeps.
struct PagePlace
{
    std::int8_t at = -1;
    Keeps keeps = Keeps::Both;
};

struct PageRow
{
    PageId id;
    const char* tab;     // the object name of its tab sheet in the window
    const char* caption; // the page's name, as its tab shows it (translated where shown, context "PageTable")
    std::int8_t generation; // 0: every module; 3 or 4: only that protocol generation
    bool needsFirmware;     // its commands need a module whose software is known
    std::array<PagePlace, static_cast<std::size_t>(PageOperation::Count)> places;
};

namespace PageTableDetail {
constexpr PagePlace no{};
constexpr PagePlace at(int position, Keeps keeps = Keeps::Both)
{
    return {static_cast<std::int8_t>(position), keeps};
}
constexpr Keeps G = Keeps::Generation;
constexpr Keeps F = Keeps::Firmware;
constexpr Keeps N = Keeps::Neither;
} // namespace PageTableDetail

// Columns of places: Read, View, Validate, Write, File, ShowAdvanced and HideAdvanced (the advanced pages),
// TellAdvanced.
// clang-format off
inline constexpr std::array<PageRow, PageCount> kPageTable = [] {
    using namespace PageTableDetail;
    return std::array<PageRow, PageCount>{{
        {GeneralPage,      "generalTab",      QT_TRANSLATE_NOOP("PageTable", "General"),                0, false, {at(0),  at(0),     at(0),     at(0),  at(0, G),  no,       no,    no}},
        {SerialPage,       "serialTab",       QT_TRANSLATE_NOOP("PageTable", "Serial port"),            0, false, {at(1),  at(1),     at(1),     at(1),  at(1, G),  no,       no,    at(1)}},
        {EndpointPage,     "endpointTab",     QT_TRANSLATE_NOOP("PageTable", "Endpoint"),               3, false, {at(10), at(4),     at(3),     at(10), at(4, G),  no,       no,    no}},
        {ConnectingPage,   "conTab",          QT_TRANSLATE_NOOP("PageTable", "Connecting"),             3, false, {at(11), at(5),     at(4),     at(11), at(5, G),  no,       no,    at(2)}},
        {ConnectionPage,   "con_epTab",       QT_TRANSLATE_NOOP("PageTable", "Connection"),             4, false, {at(5),  at(2),     at(2),     at(5),  at(2, G),  no,       no,    at(3)}},
        {PowerSavePage,    "adv2",            QT_TRANSLATE_NOOP("PageTable", "Power save"),             3, true,  {at(12), at(6),     at(5, F),  at(12), at(6, G),  at(7, G), at(1), at(4)}},
        {PowerModePage,    "powerTab",        QT_TRANSLATE_NOOP("PageTable", "Power mode"),             4, true,  {at(9),  at(3),     at(6, F),  at(6),  at(3, G),  at(6, G), at(2), no}},
        {ScanOutputPage,   "adv1",            QT_TRANSLATE_NOOP("PageTable", "Scan and Output power"),  0, true,  {at(2),  at(7),     at(7),     at(2),  at(7, G),  at(0, G), at(0), at(5)}},
        {OtherPage,        "adv3",            QT_TRANSLATE_NOOP("PageTable", "Other"),                  0, true,  {at(3),  at(8),     at(8),     at(3),  at(9, G),  at(1, G), at(3), at(0)}},
        {AudioPage,        "adv4",            QT_TRANSLATE_NOOP("PageTable", "Audio settings"),         0, true,  {at(4),  at(9),     at(9),     at(4),  at(8, G),  at(2, G), at(4), no}},
        {NotificationPage, "notificationTab", QT_TRANSLATE_NOOP("PageTable", "Notification"),           4, true,  {at(6),  at(10, N), at(10, N), at(7),  at(10, N), at(3, G), at(5), no}},
        {HcmPage,          "hcmTab",          QT_TRANSLATE_NOOP("PageTable", "HCM"),                    4, true,  {at(7),  at(11, N), at(11, N), at(8),  at(11, N), at(4, G), at(6), no}},
        {SyncPage,         "syncTab",         QT_TRANSLATE_NOOP("PageTable", "Synchronous connection"), 4, true,  {at(8),  at(12, N), at(12, N), at(9),  at(12, N), at(5, G), at(7), no}},
    }};
}();
// clang-format on

constexpr const PageRow& RowOf(PageId page)
{
    return kPageTable[static_cast<std::size_t>(page)];
}

constexpr PagePlace PlaceOf(PageId page, PageOperation operation)
{
    return RowOf(page).places[static_cast<std::size_t>(operation)];
}

// The pages of an operation, in its order.
struct PageOrder
{
    std::array<PageId, PageCount> pages{};
    int count = 0;
    constexpr const PageId* begin() const { return pages.data(); }
    constexpr const PageId* end() const { return pages.data() + count; }
};

constexpr PageOrder OrderOf(PageOperation operation)
{
    PageOrder order;
    for (int position = 0; position < PageCount; ++position)
        for (const PageRow& row : kPageTable)
            if (row.places[static_cast<std::size_t>(operation)].at == position)
                order.pages[static_cast<std::size_t>(order.count++)] = row.id;
    return order;
}

// Each operation's places run 0, 1, 2 ... without a gap or a place taken twice: a slip in the table would
// otherwise drop a page from an order.
constexpr bool PlacesRunInOrder(PageOperation operation)
{
    int taking = 0;
    for (const PageRow& row : kPageTable)
        taking += row.places[static_cast<std::size_t>(operation)].at >= 0 ? 1 : 0;
    for (int position = 0; position < taking; ++position) {
        int holders = 0;
        for (const PageRow& row : kPageTable)
            holders += row.places[static_cast<std::size_t>(operation)].at == position ? 1 : 0;
        if (holders != 1)
            return false;
    }
    return true;
}
constexpr bool EveryOrderRuns()
{
    for (int operation = 0; operation < static_cast<int>(PageOperation::Count); ++operation)
        if (!PlacesRunInOrder(static_cast<PageOperation>(operation)))
            return false;
    for (int page = 0; page < PageCount; ++page)
        if (kPageTable[static_cast<std::size_t>(page)].id != page)
            return false; // the rows stand in the order of the page ids
    return true;
}
static_assert(EveryOrderRuns());

// Whether `page` takes part in `operation` for a module of protocol generation `generation` whose firmware
// is known or not.
constexpr bool TakesPart(PageId page, PageOperation operation, int generation, bool firmwareKnown)
{
    const PageRow& row = RowOf(page);
    const PagePlace place = PlaceOf(page, operation);
    if (place.at < 0)
        return false;
    const bool generationFits = row.generation == 0 || row.generation == generation;
    const bool firmwareFits = !row.needsFirmware || firmwareKnown;
    switch (place.keeps) {
    case Keeps::Both:
        return generationFits && firmwareFits;
    case Keeps::Generation:
        return generationFits;
    case Keeps::Firmware:
        return firmwareFits;
    case Keeps::Neither:
        return true;
    }
    return false;
}

// Whether the advanced-settings gate shows and hides `page`.
constexpr bool IsAdvancedPage(PageId page)
{
    return PlaceOf(page, PageOperation::ShowAdvanced).at >= 0;
}
