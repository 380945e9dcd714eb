#pragma once
// The view every settings page has: its form (a Qt Designer class) on a page widget, showing the held
// values of its model (core/SetHandler.h) and handing the user's edits back to it. What the views share
// is here: routing the change events of the page's controls to ControlChanged, marking the fields the
// model's rules fault, and the few things a page asks of the window around it.
//
// A page's view derives from PageViewOf<Ui::ItsPage> (below), which builds and owns the page widget.

#include "SetHandler.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QComboBox;
class QLineEdit;
class PageView;

// What a page's view asks of the window around it, without knowing that window or any other page. The main
// window implements it; a page without a window (a test) does the work itself.
class PageWindow
{
public:
    virtual ~PageWindow() = default;
    // The user chose `page`'s device mode with its radio button (the generation-3 endpoint and connecting
    // pages share one device mode): the window tells both pages in the order that page's button asks.
    virtual void DeviceModeChosen(PageView& page) = 0;
    // Runs one of `page`'s dialogs (a search, the pairing wizard) with the window disabled. Afterwards the
    // window hands what the dialog changed to the page that shares it (the paired device), refreshes the
    // views that show it, enables itself and comes to the front.
    virtual void RunPageDialog(PageView& page, const std::function<void()>& dialog) = 0;
    // `page` marked its fields anew: the window marks the page's tab while any is marked and names
    // `shown` (the fault of the field just left, or the page's first) on its status bar; nothing when the
    // page has no fault left.
    virtual void FieldFaultsMarked(PageView& page, const InputFault* shown) { (void)page, (void)shown; }
};

class PageView : public PageObserver
{
public:
    explicit PageView(SetHandler& model)
        : model_(model)
    {
    }
    ~PageView() override = default;
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // Shows the held values. An implementation starts with `const ShowingView showing(*this);`, so that
    // the change events it raises are known for what they are (see ShowingValues).
    void UpdateView() override = 0;
    virtual void ControlChanged(QObject* sender) = 0;
    // The page widget; the main window puts it on its tab sheet.
    virtual QWidget* Page() const = 0;

    SetHandler& Model() const { return model_; }
    void SetWindow(PageWindow* pageWindow) { window = pageWindow; }

    // The model's validation found these faults: the fields are marked by them.
    void FaultsChecked(const std::vector<InputFault>& faults) override { showMarks(faults, nullptr); }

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
        explicit ShowingView(PageView& view)
            : view_(view)
        {
            ++view_.showingDepth_;
        }
        ~ShowingView()
        {
            if (--view_.showingDepth_ == 0)
                view_.unmarkMendedFields();
        }
        ShowingView(const ShowingView&) = delete;
        ShowingView& operator=(const ShowingView&) = delete;

    private:
        PageView& view_;
    };

protected:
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

    PageWindow* window = nullptr;

    // From here on the page is being taken down: no field is checked or marked any more.
    void SetClosing() { closing_ = true; }

private:
    void controlEvent(QObject* sender);
    void watchFieldsLeft(QWidget* page, QObject* context);
    void showMarks(std::vector<InputFault> faults, const QWidget* left);
    void unmarkMendedFields();
    QWidget* fieldNamed(const QString& name) const;

    SetHandler& model_;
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

// The shape every view shares: its form (a Qt Designer class, Ui::XxxPage), built on a page widget that
// the view owns. A view's constructor and destructor are defined in its .cpp, where the form's header
// is included.
template <class UiForm>
class PageViewOf : public PageView
{
public:
    QWidget* Page() const final { return page_; }

protected:
    // Builds the page widget (a child of `parent` until the main window puts it on its tab sheet).
    PageViewOf(SetHandler& model, QWidget* parent)
        : PageView(model)
        , ui(new UiForm)
        , page_(new QWidget(parent))
    {
        ui->setupUi(page_);
    }
    ~PageViewOf() override
    {
        // The focus leaving a field of the page as it goes is no field left by the user.
        SetClosing();
        delete page_.data();
    }

    const QScopedPointer<UiForm> ui;

private:
    QPointer<QWidget> page_;
};
