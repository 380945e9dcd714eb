#pragma once
// The contract every settings page follows, and what the pages share to keep it: reporting a failed
// command or an invalid input through the error dialog, advancing the progress bar, and routing the change
// events of the page's controls to ControlChanged.
//
// A handler owns the values of its page ("held values"): ReadFromDevice fills them from the module,
// UpdateView shows them, ControlChanged takes the user's edits back, ValidateInput checks them,
// WriteToDevice sends them, SaveToFile and LoadFromFile carry them to and from a settings file. Operations
// that can fail return 1 on success and -1 after they have shown the error dialog.

#include "Communicator.h"
#include "SettingsFile.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;
class TProgForm;

class SetHandler
{
public:
    virtual ~SetHandler() = default;

    virtual int ReadFromDevice() = 0;
    virtual int WriteToDevice() = 0;
    virtual int ValidateInput() = 0;
    virtual int SaveToFile(SettingsWriter& file) = 0;
    virtual int LoadFromFile(const SettingsFile& file) = 0;
    virtual void UpdateView() = 0;
    virtual void ControlChanged(QObject* sender) = 0;

    // The page widget this handler serves; the main window puts it on its tab sheet.
    virtual QWidget* Page() const = 0;

    void SetCommunicator(Communicator* communicator) { comm = communicator; }
    void SetProgress(TProgForm* progressForm) { progress = progressForm; }

    // Set by every user edit of the page; cleared by the main window after a whole read or write.
    std::uint8_t Modified = 0;

protected:
    // Shows "Could not read parameter" with code 0x0100 + opcode and the reason; returns -1.
    int ReportReadFailure(std::uint8_t opcode, int result);
    // Shows "Could not write parameter" with code 0x0200 + opcode and the reason; returns -1.
    int ReportWriteFailure(std::uint8_t opcode, int result);
    // Shows "Invalid input value" with the page's title and message; returns -1. Without a help context
    // the dialog keeps the one it had.
    int ReportInputError(const QString& title, const QString& message, std::optional<int> helpContext);
    // One step of the progress bar, repainted at once.
    void ProgressStep();

    // Connects the change events of every edit, check box, radio button and combo box on `page` to
    // ControlChanged, with the meaning each has: an edit's text change and a check box's or radio button's
    // state change also when code sets them, a combo box's only on the user's choice.
    void RouteControlEvents(QWidget* page, QObject* context);

    Communicator* comm = nullptr;
    TProgForm* progress = nullptr;

private:
    int reportCommandFailure(bool writing, std::uint8_t opcode, int result);
};
