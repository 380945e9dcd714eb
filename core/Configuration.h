#pragma once
// What a settings file gives a module's pages, checked on a set of pages of its own before any page of the
// window changes: which lines no page takes, and whether the file holds any setting at all.
//
// A line is taken when a page reads its key and takes its text as it stands: the pages note every text
// they take as another value or that leaves the setting as it was (see FileValues.h), and, saving again,
// write the same value (or do not write that key at all).

#include "SetHandler.h"
#include "SettingsFile.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Fresh pages of every kind, of their own (no window, no module), in the order of the settings file (the
// page table's file order): what a file gives pages is found on them without touching the window's.
class PageSet
{
public:
    // Every page learns `capabilities`, and saves every section when `everySection` is set (as with the
    // advanced pages shown).
    PageSet(const ModuleCapabilities& capabilities, bool everySection);
    ~PageSet();
    PageSet(const PageSet&) = delete;
    PageSet& operator=(const PageSet&) = delete;

    // The pages of protocol generation `generation` take `file`; returns the keys they asked it for.
    QSet<QByteArray> Load(const SettingsFile& file, int generation);
    // The settings file the pages of `generation` save.
    QByteArray Save(int generation);
    // The page of that kind, to give it what only a read from a module gives.
    template <class Handler>
    Handler& Page()
    {
        for (Entry& entry : entries_)
            if (auto* page = dynamic_cast<Handler*>(entry.handler.get()))
                return *page;
        std::abort(); // every kind is in the set
    }

private:
    struct Entry
    {
        std::unique_ptr<SetHandler> handler;
        int page; // its PageId (PageTable.h)
    };

    bool firmwareKnown_;
    std::vector<Entry> entries_;
};

struct LoadReport
{
    // One sentence per line of the file that no page took as it stands, in the order of the file: a line
    // no page reads, a value that left its setting as it was ("was not taken"), a value taken as another
    // one ("was taken as").
    QStringList notTaken;
    // No page of either protocol generation reads any key of the file: it is not a settings file (empty,
    // binary, another encoding, another program's file).
    bool nothingKnown = false;
};

// Checks `file` against fresh pages for a module with `capabilities` (which give its protocol
// generation). The lines the pages save only for information (the identity lines of the General section,
// "Device not paired", the maximum gains) are never reported. `pagesHold`, when given, is what the pages
// that will take the file hold now (as a settings file): the fresh pages start from it, so that a line a page
// takes only in some state (the unit of the device mode chosen) is reported as the load will take it.
LoadReport CheckSettingsFile(const SettingsFile& file, const ModuleCapabilities& capabilities,
                             const QByteArray& pagesHold = QByteArray());

// Every key a page of either protocol generation reads from a settings file or saves to one, without the
// lines saved for information only (no load takes those).
QSet<QByteArray> KnownSettingKeys();

// The capabilities of the module that saved `file`, from its General section ("Product ID", "Software
// version"); a file without them gives those of a module of unknown software.
ModuleCapabilities CapabilitiesOfFile(const SettingsFile& file);

// The warning for a file saved by another model or by a module of another protocol generation than the one
// that is there (`model` and `softwareVersion` as the General page shows them, `capabilities` the module's):
// one sentence naming both; empty when the file's General section names neither, when it names this model
// and a software of the same generation, or when the module is not known yet.
QString IdentityWarning(const SettingsFile& file, const QString& model, const QString& softwareVersion,
                        const ModuleCapabilities& capabilities);

// A line the pages save for information only (the module's identity, its paired device, the gains'
// maxima): no load reads it back and no write sends it.
bool InformationOnly(const QString& key);

// The settings a file carries: its setting lines, without those saved for information only.
int SettingCount(const SettingsFile& file);
