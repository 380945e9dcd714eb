// Arbitrary bytes as a settings file, loaded into every page of both protocol generations and saved again:
// no crash, no overrun, no hang; a file that can be saved loads again to the same file.

#include "GenSetHandler.h"
#include "SettingsFile.h"
#include "TMainForm.h"
#include "WindowPlacement.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// The window every input is loaded into, made once, as the program makes it, and kept until the process ends.
TMainForm* MainForm = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    WindowPlacement::Install();
    MainForm = new TMainForm;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the generation of the module the file is loaded for.
    const bool generation4 = size > 0 && (data[0] & 1);
    MainForm->genSetHandler->SoftwareVersion = generation4 ? 0x04010000 : 0x03020000;
    MainForm->genSetHandler->FirmwareKnown = 1;
    const SettingsFile file(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    MainForm->LoadSettings(file);
    const SettingsWriter written = MainForm->SettingsFileWriter();
    const QByteArray saved = written.Bytes();
    // What can be saved loads again to the same file; a value holding a control character is refused at
    // saving (its line holds the character as \xNN, which may be longer than a line's value can be).
    if (!written.Refusal().isEmpty())
        return 0;
    MainForm->LoadSettings(SettingsFile(saved));
    if (MainForm->SettingsFileBytes() != saved)
        std::abort();
    return 0;
}
