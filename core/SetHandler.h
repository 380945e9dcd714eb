#pragma once
// The model every settings page has, without any widget: the values the page holds, and its part in the
// whole operations. ReadFromDevice fills the held values from the module, ValidateInput checks them (its
// rules are CheckInput), WriteToDevice sends them, SaveToFile and LoadFromFile carry them to and from a
// settings file. Operations that can fail return 1 on success and -1 after the failure was reported.
//
// What a model tells the person (a failed command, an invalid value, the progress of a whole operation)
// goes through PageReports, which the window shows in its dialogs and the command-line tool prints. The
// page's view (pages/, a widget) shows the held values and takes the user's edits back; the model knows
// it only as a PageObserver.

#include "Communicator.h"
#include "SettingsFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class SetHandler;

// One fault a page's check found: the field it is shown on (the object name of the page's control, as its
// form names it) and what the error dialog says of it.
struct InputFault
{
    QString field;
    QString title;
    QString message;
    std::optional<int> helpContext;

    // The reason as a field's tooltip and the status bar give it.
    QString Reason() const { return title + QStringLiteral(": ") + message; }
};

// The faults a page's validation rules find, in the page's order. Every rule runs; each that fails adds
// its fault with the field it names. A write reports the first; the page marks every field that fails.
class InputCheck
{
public:
    void Fail(const QString& field, const QString& title, const QString& message,
              std::optional<int> helpContext);
    // A rule that compares two fields runs only while both passed the rules before it (an empty or
    // out-of-range field says nothing about their order).
    bool Passed(std::initializer_list<QString> fields) const;

    const std::vector<InputFault>& Faults() const { return faults_; }

private:
    bool failed(const QString& field) const;

    std::vector<InputFault> faults_;
};

// The facts the General page derives from the product information; the configuration hands them to every
// page before the rest of a full read.
struct ModuleCapabilities
{
    bool FirmwareKnown = false;        // software 3.x or 4.x
    bool AudioCapable = false;         // software 3.02 or later within 3.x, on a QZ300-family module
    bool SyncCapable = false;          // software 4.x on a QZ300-family module
    bool FamilyQZ300 = false;          // the product number is neither 1 nor 5
    bool Version302 = false;           // software 3.02 or later within 3.x, or any 4.x
    bool ProductId5 = false;           // the product number is 5
    std::uint32_t SoftwareVersion = 0; // major byte first

    // 4 when the software version is 4.0 or later, else 3.
    int ProtocolVersion() const { return SoftwareVersion >= 0x04000000u ? 4 : 3; }
};

// What the error dialog shows of a failure: its category ("communication", "Invalid input value"), the
// title, the code (0 for none), the help topic (none: the dialog keeps the one it had) and the description.
struct ErrorReport
{
    QString category;
    QString title;
    std::int32_t code = 0;
    std::optional<int> helpContext;
    QStringList lines;
};

// Where a page's operations report to: the window's error and progress dialogs, or the command line.
class PageReports
{
public:
    virtual ~PageReports() = default;
    virtual void ShowError(const ErrorReport& report) = 0;
    // One step of the progress bar, shown at once.
    virtual void ProgressStep() = 0;
    // The whole operation takes `extra` more steps than it was prepared for.
    virtual void RaiseProgressMaximum(int extra) = 0;
};

// The page's view as its model sees it.
class PageObserver
{
public:
    virtual ~PageObserver() = default;
    // The held values changed otherwise than through the view (a settings file, another page's mode).
    virtual void UpdateView() = 0;
    // A validation found `faults` (none: every field passed); the view marks its fields by them.
    virtual void FaultsChecked(const std::vector<InputFault>& faults) = 0;
};

// What a page's model asks of the configuration around it.
class PageHost
{
public:
    virtual ~PageHost() = default;
    // Before `page` checks its values on its own: the host hands it what its rules need from other pages.
    // False when no check should run now (a whole read or write is under way).
    virtual bool PrepareFieldCheck(SetHandler& page)
    {
        (void)page;
        return true;
    }
    // Runs `show` (a call into a page's view) on the thread the views belong to, and waits for it.
    virtual void ShowInView(const std::function<void()>& show) { show(); }
};

// What a page operation (a read, a write, a validation, a file save or load) came to. The numbers are
// the ones the operations have always returned.
enum class PageOutcome : int
{
    Done = 1,
    Failed = -1,
};

class SetHandler
{
public:
    SetHandler() = default;
    virtual ~SetHandler() = default;
    SetHandler(const SetHandler&) = delete;
    SetHandler& operator=(const SetHandler&) = delete;

    [[nodiscard]] virtual PageOutcome ReadFromDevice() = 0;
    [[nodiscard]] virtual PageOutcome WriteToDevice() = 0;
    // Runs the page's validation rules (CheckInput): the view learns every fault, the first is reported
    // and Failed returned; Done when nothing fails.
    [[nodiscard]] virtual PageOutcome ValidateInput();
    // The page's validation rules, in the page's order (none unless the page has some).
    virtual void CheckInput(InputCheck& check) const { (void)check; }
    virtual PageOutcome SaveToFile(SettingsWriter& file) = 0;
    virtual PageOutcome LoadFromFile(const SettingsFile& file) = 0;

    // Hand-overs from the configuration; a page takes what it uses and ignores the rest.
    // The capabilities, before the rest of every full read.
    virtual void TakeCapabilities(const ModuleCapabilities& capabilities) { (void)capabilities; }
    // The advanced-settings state, whenever it changes (the window refreshes the view afterwards).
    virtual void TakeAdvancedShown(bool shown) { (void)shown; }
    // The link supervision timeout in slots (0 when it is off): offered by the page that holds it, taken
    // by the page that checks against it, after the full read and again before every validation.
    virtual std::optional<std::int32_t> OfferedLinkTimeout() const { return std::nullopt; }
    virtual void TakeLinkTimeout(std::int32_t slots) { (void)slots; }
    // The device mode shared by the generation-3 pages: this page's mode on or off, shown at once.
    virtual void ActivateMode() {}
    virtual void DeactivateMode() {}
    // The module's paired device shared by the generation-3 pages, copied by the window after a dialog.
    virtual std::optional<BtAddress> SharedPairedDevice() const { return std::nullopt; }
    virtual void TakePairedDevice(const BtAddress& address) { (void)address; }
    // What the last read found that the page cannot show or write back, one sentence each; the window
    // tells the user after the whole read.
    virtual QStringList ReadNotes() const { return {}; }

    void SetCommunicator(Communicator* communicator) { comm = communicator; }
    void SetReports(PageReports* pageReports) { reports = pageReports; }
    void SetHost(PageHost* pageHost) { host_ = pageHost; }
    void SetObserver(PageObserver* observer) { observer_ = observer; }

    // Every fault the page's rules find in the held values now, in the page's order.
    std::vector<InputFault> Faults() const;
    // Asks the host to hand over what the rules need; false when no check should run now.
    bool PrepareFieldCheck();

    // Set by every user edit of the page; cleared by the window after a whole read or write.
    bool Modified = false;

protected:
    // Reports "Could not read parameter" with code 0x0100 + opcode and the reason; returns Failed. A command
    // held back by a stop (CommResult::Stopped) reports nothing.
    PageOutcome ReportReadFailure(std::uint8_t opcode, CommResult result);
    // Reports "Could not write parameter" with code 0x0200 + opcode and the reason; returns Failed (nothing
    // for CommResult::Stopped, as above).
    PageOutcome ReportWriteFailure(std::uint8_t opcode, CommResult result);
    // A write command's result: Done and a progress step when it went through, else the failure reported
    // and Failed.
    PageOutcome written(std::uint8_t opcode, CommResult result);
    // Reports "Invalid input value" with the page's title and message; returns Failed. Without a help context
    // the dialog keeps the one it had.
    PageOutcome ReportInputError(const QString& title, const QString& message,
                                 std::optional<int> helpContext);
    // One step of the progress bar, shown at once; and more steps for the whole operation.
    void ProgressStep();
    void RaiseProgressMaximum(int extra);
    // The view shows the held values again (after a change that did not come from it).
    void ShowHeldValues();

    Communicator* comm = nullptr;
    PageReports* reports = nullptr;

private:
    PageOutcome reportCommandFailure(bool writing, std::uint8_t opcode, CommResult result);
    void showInView(const std::function<void()>& show);

    PageHost* host_ = nullptr;
    PageObserver* observer_ = nullptr;
};
