// Arbitrary bytes as a settings file, loaded into every page of both protocol generations and saved again:
// no crash, no overrun, no hang; a file that can be saved loads again to the same file. The pages are the
// configuration's own, without a window: what is fuzzed is the reading and writing of the file.

#include "GenSetHandler.h"
#include "ModuleConfiguration.h"
#include "SettingsFile.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
ModuleConfiguration* configuration = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static ModuleConfiguration pages;
    pages.SetAdvancedShown(false); // as the window starts
    configuration = &pages;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the generation of the module the file is loaded for.
    const bool generation4 = size > 0 && (data[0] & 1);
    configuration->genSetHandler->SoftwareVersion = generation4 ? 0x04010000 : 0x03020000;
    configuration->genSetHandler->FirmwareKnown = 1;
    // The input is read where it stands: it outlives the file.
    const SettingsFile file(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    configuration->LoadSettings(file);
    const SettingsWriter written = configuration->SettingsFileWriter();
    const QByteArray saved = written.Bytes();
    // What can be saved loads again to the same file; a value holding a control character is refused at
    // saving (its line holds the character as \xNN, which may be longer than a line's value can be).
    if (!written.Refusal().isEmpty())
        return 0;
    configuration->LoadSettings(SettingsFile(saved));
    if (configuration->SettingsFileBytes() != saved)
        std::abort();
    return 0;
}
