#pragma once
// The contract every settings page follows, and what the pages share to keep it: reporting a failed
// command or an invalid input through the error dialog, advancing the progress bar, routing the change
// events of the page's controls to ControlChanged, and the few things a page asks of the window around it.
//
// A handler owns the values of its page ("held values"): ReadFromDevice fills them from the module,
// UpdateView shows them, ControlChanged takes the user's edits back, ValidateInput checks them,
// WriteToDevice sends them, SaveToFile and LoadFromFile carry them to and from a settings file. Operations
// that can fail return 1 on success and -1 after they have shown the error dialog.
//
// A page's own unit derives from PageHandler<Ui::ItsPage> (below), which builds and owns the page widget.

#include "Communicator.h"
#include "SettingsFile.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QLineEdit;
class TProgForm;
class SetHandler;

// One fault a page's check found: the field it is shown on, and what the error dialog says of it.
struct InputFault
{
    QWidget* field = nullptr;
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
    void Fail(QWidget* field, const QString& title, const QString& message, std::optional<int> helpContext);
    // A rule that compares two fields runs only while both passed the rules before it (an empty or
    // out-of-range field says nothing about their order).
    bool Passed(std::initializer_list<const QWidget*> fields) const;

    const std::vector<InputFault>& Faults() const { return faults_; }

private:
    std::vector<InputFault> faults_;
};

// The facts the General page derives from the product information; the main window hands them to every
// page before the rest of a full read.
struct ModuleCapabilities
{
    std::uint8_t FirmwareKnown = 0;    // software 3.x or 4.x
    std::uint8_t AudioCapable = 0;     // software 3.02 or later within 3.x, on a QZ300-family module
    std::uint8_t SyncCapable = 0;      // software 4.x on a QZ300-family module
    std::uint8_t FamilyQZ300 = 0;      // the product number is neither 1 nor 5
    std::uint8_t Version302 = 0;       // software 3.02 or later within 3.x, or any 4.x
    std::uint8_t ProductId5 = 0;       // the product number is 5
    std::uint32_t SoftwareVersion = 0; // major byte first

    // 4 when the software version is 4.0 or later, else 3.
    int ProtocolVersion() const { return SoftwareVersion >= 0x04000000u ? 4 : 3; }
};

// What a page asks of the window around it, without knowing that window or any other page. The main
// window implements it; a page without a window (a test, the command-line tool) does the work itself.
class PageWindow
{
public:
    virtual ~PageWindow() = default;
    // The user chose `page`'s device mode with its radio button (the generation-3 endpoint and connecting
    // pages share one device mode): the window tells both pages in the order that page's button asks.
    virtual void DeviceModeChosen(SetHandler& page) = 0;
    // Runs one of `page`'s dialogs (a search, the pairing wizard) with the window disabled. Afterwards the
    // window hands what the dialog changed to the page that shares it (the paired device), refreshes the
    // views that show it, enables itself and comes to the front.
    virtual void RunPageDialog(SetHandler& page, const std::function<void()>& dialog) = 0;
    // Before `page` checks its fields on its own (a field was left): the window hands it what its rules
    // need from other pages. False when no check should run now (a whole read or write is under way).
    virtual bool PrepareFieldCheck(SetHandler& page)
    {
        (void)page;
        return true;
    }
    // `page` marked its fields anew: the window marks the page's tab while any is marked and names
    // `shown` (the fault of the field just left, or the page's first) on its status bar; nothing when the
    // page has no fault left.
    virtual void FieldFaultsMarked(SetHandler& page, const InputFault* shown) { (void)page, (void)shown; }
};

class SetHandler
{
public:
    virtual ~SetHandler() = default;

    virtual int ReadFromDevice() = 0;
    virtual int WriteToDevice() = 0;
    // Runs the page's validation rules (CheckInput): the first fault is shown in the error dialog and -1
    // returned, and every failing field of the page is marked; 1 when nothing fails.
    virtual int ValidateInput();
    // The page's validation rules, in the page's order (none unless the page has some).
    virtual void CheckInput(InputCheck& check) const { (void)check; }
    virtual int SaveToFile(SettingsWriter& file) = 0;
    virtual int LoadFromFile(const SettingsFile& file) = 0;
    // Shows the held values. An implementation starts with `const ShowingView showing(*this);`, so that
    // the change events it raises are known for what they are (see ShowingValues).
    virtual void UpdateView() = 0;
    virtual void ControlChanged(QObject* sender) = 0;

    // The page widget this handler serves; the main window puts it on its tab sheet.
    virtual QWidget* Page() const = 0;

    // Hand-overs from the main window; a page takes what it uses and ignores the rest.
    // The capabilities, before the rest of every full read.
    virtual void TakeCapabilities(const ModuleCapabilities& capabilities) { (void)capabilities; }
    // The advanced-settings state, whenever it changes (the main window refreshes the view afterwards).
    virtual void TakeAdvancedShown(std::uint8_t shown) { (void)shown; }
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
    void SetProgress(TProgForm* progressForm) { progress = progressForm; }
    void SetWindow(PageWindow* pageWindow) { window = pageWindow; }

    // Set by every user edit of the page; cleared by the main window after a whole read or write.
    std::uint8_t Modified = 0;

    // The faults the page's fields are marked with now, one a field, in the page's order. Leaving a field
    // runs the page's rules and marks every field that fails; a change or a new showing of the page takes
    // the marks of mended fields away; a write's validation marks them too.
    const std::vector<InputFault>& MarkedFaults() const { return marked_; }
    // Runs the rules and marks the page's fields as they are; `left` is the field just left, whose fault
    // the window names first.
    void MarkFaultyFields(const QWidget* left = nullptr);

    // True while UpdateView is showing the held values: a change event raised now comes from the page's
    // own showing, not from the user, and must leave the held value as it is (a control that cannot show
    // a value exactly would otherwise change it).
    bool ShowingValues() const { return showingDepth_ > 0; }

    // Held for the length of an UpdateView; nests.
    class ShowingView
    {
    public:
        explicit ShowingView(SetHandler& handler)
            : handler_(handler)
        {
            ++handler_.showingDepth_;
        }
        ~ShowingView()
        {
            if (--handler_.showingDepth_ == 0)
                handler_.unmarkMendedFields();
        }
        ShowingView(const ShowingView&) = delete;
        ShowingView& operator=(const ShowingView&) = delete;

    private:
        SetHandler& handler_;
    };

protected:
    // Shows "Could not read parameter" with code 0x0100 + opcode and the reason; returns -1. A command
    // held back by a stop (COMM_STOPPED) shows nothing.
    int ReportReadFailure(std::uint8_t opcode, int result);
    // Shows "Could not write parameter" with code 0x0200 + opcode and the reason; returns -1 (nothing shown
    // for COMM_STOPPED, as above).
    int ReportWriteFailure(std::uint8_t opcode, int result);
    // Shows "Invalid input value" with the page's title and message; returns -1. Without a help context
    // the dialog keeps the one it had.
    int ReportInputError(const QString& title, const QString& message, std::optional<int> helpContext);
    // One step of the progress bar, shown at once.
    void ProgressStep();

    // Connects the change events of every control on `page` to ControlChanged, with the meaning each has:
    // an edit's text change, a check box's or radio button's state change and a track bar's or spin box's
    // value change also when code sets them; a combo box's only on the user's choice, and for an editable
    // combo box also on the user's typing. The line edits inside combo and spin boxes are theirs, not the
    // page's. Editable combo boxes never insert what is typed.
    void RouteControlEvents(QWidget* page, QObject* context);
    // After every routed change event, UpdateView runs too (for pages whose other controls follow any
    // change); off unless a page asks for it.
    void SetViewFollowsChanges(bool follows) { viewFollowsChanges_ = follows; }

    // Runs one of the page's dialogs through the window (disabled meanwhile), or directly without one.
    void RunDialog(const std::function<void()>& dialog);
    // Tells the window that the user chose this page's device mode; without a window, the page's own
    // ActivateMode runs.
    void TellDeviceModeChosen();

    Communicator* comm = nullptr;
    TProgForm* progress = nullptr;
    PageWindow* window = nullptr;

    // From here on the page is being taken down: no field is checked or marked any more.
    void SetClosing() { closing_ = true; }

private:
    int reportCommandFailure(bool writing, std::uint8_t opcode, int result);
    void controlEvent(QObject* sender);
    void watchFieldsLeft(QWidget* page, QObject* context);
    std::vector<InputFault> faultsFound() const;
    void showMarks(std::vector<InputFault> faults, const QWidget* left);
    void unmarkMendedFields();

    std::vector<InputFault> marked_;
    bool closing_ = false;
    int showingDepth_ = 0;
    bool viewFollowsChanges_ = false;
};

// The controls of `page` that hold a value the user edits, in the page's order: its line edits (not those
// inside combo and spin boxes, which belong to their box), check boxes, radio buttons, combo boxes, track
// bars (not scroll bars) and spin boxes.
QList<QWidget*> ValueControlsOf(const QWidget* page);

// The first of `edits` that is empty, else the first: the field an address rule marks.
QLineEdit* FirstEmptyOrFirst(std::span<QLineEdit* const> edits);

// The entry of a combo box the user has chosen, or -1: in an editable combo box, typed text that matches
// no entry exactly chooses none.
int ChosenEntry(const QComboBox* box);

// The shape every page shares: its form (a Qt Designer class, Ui::XxxPage), built on a page widget that
// the handler owns. A page's constructor and destructor are defined in its .cpp, where the form's header
// is included.
template <class UiForm>
class PageHandler : public SetHandler
{
public:
    QWidget* Page() const final { return page_; }
    PageHandler(const PageHandler&) = delete;
    PageHandler& operator=(const PageHandler&) = delete;

protected:
    // Builds the page widget (a child of `parent` until the main window puts it on its tab sheet).
    explicit PageHandler(QWidget* parent)
        : ui(new UiForm)
        , page_(new QWidget(parent))
    {
        ui->setupUi(page_);
    }
    ~PageHandler() override
    {
        // The focus leaving a field of the page as it goes is no field left by the user.
        SetClosing();
        delete page_.data();
    }

    const QScopedPointer<UiForm> ui;

private:
    QPointer<QWidget> page_;
};
