#pragma once
// The fixed lists of the main window's pages that both of its units use (TMainForm.cpp,
// TMainFormChanges.cpp).

#include "TMainForm.h"

#include <QString>

#include <array>

// The pages that show advanced controls or save advanced sections only while the advanced pages are shown,
// in the order they are told.
inline constexpr std::array kAdvancedAwarePages{OtherPage,      SerialPage,    ConnectingPage,
                                                ConnectionPage, PowerSavePage, ScanOutputPage};

// The sections of a settings file and the pages that load from one, in order.
struct FileStep
{
    PageId page;
    int generation; // 0: every module; 3 or 4: only that protocol generation
};
inline constexpr FileStep kFileOrder[] = {
    {GeneralPage, 0},      {SerialPage, 0},    {ConnectionPage, 4}, {PowerModePage, 4}, {EndpointPage, 3},
    {ConnectingPage, 3},   {PowerSavePage, 3}, {ScanOutputPage, 0}, {AudioPage, 0},     {OtherPage, 0},
    {NotificationPage, 0}, {HcmPage, 0},       {SyncPage, 0},
};

inline const QString kSettingsFilter = QStringLiteral("Configuration file (*.bcf);;All files (*.*)");
