#pragma once
// What a settings file gives a module's pages, checked on a set of pages of its own before any page of the
// window changes: which lines no page takes, and whether the file holds any setting at all.
//
// A line is taken when a page reads its key and the pages, saving again, write the same value (or do not
// write that key at all). Found this way, the check knows every key and value rule the pages know.

#include "SetHandler.h"
#include "SettingsFile.h"

#include <QStringList>

struct LoadReport
{
    // One sentence per line of the file that no page took, in the order of the file.
    QStringList notTaken;
    // No page of either protocol generation reads any key of the file: it is not a settings file (empty,
    // binary, another encoding, another program's file).
    bool nothingKnown = false;
};

// Checks `file` against fresh pages for a module with `capabilities` (which give its protocol
// generation). The lines the pages save only for information (the identity lines of the General section,
// "Device not paired", the maximum gains) are never reported.
LoadReport CheckSettingsFile(const SettingsFile& file, const ModuleCapabilities& capabilities);

// The capabilities of the module that saved `file`, from its General section ("Product ID", "Software
// version"); a file without them gives those of a module of unknown software.
ModuleCapabilities CapabilitiesOfFile(const SettingsFile& file);

// The warning for a file saved by another model or by a module of another protocol generation than the one
// that is there (`model` and `softwareVersion` as the General page shows them, `capabilities` the module's):
// one sentence naming both; empty when the file's General section names neither, when it names this model
// and a software of the same generation, or when the module is not known yet.
QString IdentityWarning(const SettingsFile& file, const QString& model, const QString& softwareVersion,
                        const ModuleCapabilities& capabilities);

// The settings a file carries: its setting lines, without those saved for information only.
int SettingCount(const SettingsFile& file);
