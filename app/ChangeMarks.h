#pragma once
// What the pages hold otherwise than the module, shown where the user looks: every control whose value
// differs from what the last whole read or write left is marked (a tint of the palette's highlight), the
// status line says how many settings of each page differ (the page's tab is marked), and the window's
// title carries the modified mark. Revert takes a control, a page or every page back to what the module
// holds.
//
// The counts are the settings the pages would save that differ from the module's (TMainForm::ChangesOfPage),
// so they are the keys a write would change. A page whose settings are a table (SettingsTable.h) marks the
// controls of its rows whose keys are among those changes, and reverts a control by giving its row the
// module's value; the controls of other pages are compared with what they showed after the read or write.
// Neither counts a setting of a feature that is off: its key has its row in DependentSettings (and the
// control of such a setting is disabled).

#include "TMainForm.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

class QAbstractButton;
class QMenu;
class QRadioButton;
class QTabWidget;

class ChangeMarks final : public QObject
{
    Q_OBJECT
public:
    ChangeMarks(TMainForm& window, QTabWidget& tabs);

    // After a whole read or write: what every control shows now is the module's value. Also takes the
    // controls of pages placed since.
    void TakeModuleValues();
    // The marks, the counts and the title's mark follow the pages as they are now. RefreshSoon does it
    // once the events in hand are handled; every change of a control asks for it.
    void Refresh();
    void RefreshSoon();

    bool IsMarked(const QWidget* control) const;
    // A setting differs from the module's, or a control from what it showed after the read or write.
    bool AnythingToRevert() const;
    QList<QWidget*> MarkedControls(PageId page) const;
    // The page's caption with the number of its settings that differ, "Serial port (2)", as the status line
    // lists it (the caption alone when none differs).
    QString CountedCaption(PageId page) const;

    // Back to the module's values: a control as the user would set it, a page or every page from the
    // module's configuration. Controls the module's settings leave differing (a choice its file does not
    // save while it is off) are set back as well.
    void RevertControl(QWidget* control);
    void RevertPage(PageId page);
    void RevertAll();

    // The context menu of a control: "Revert this field", "Revert this page", "Revert all changes", above
    // a line edit's own entries. The caller owns the menu.
    QMenu* ContextMenuFor(QWidget* control);
    // The tab bar's context menu for the page at `tabIndex`.
    QMenu* TabMenuFor(int tabIndex);

private:
    struct Control
    {
        QPointer<QWidget> widget;
        PageId page;
        QString key;          // the key of the control's row, on a page whose settings are a table
        QString moduleText;   // the row's text after the read or write (saved or not)
        QVariant moduleValue; // what the control showed after the read or write, on other pages
        QString toolTip;      // the control's own, which a mark extends
        bool marked = false;
    };

    void followControls();
    void followChanges(QWidget* widget);
    void offerRevertMenu(QWidget* widget);
    const Control* find(const QWidget* control) const;
    std::optional<PageId> pageOfTab(int tabIndex) const;
    void restoreControl(const Control& control);
    bool rowDiffers(const Control& control) const;
    QRadioButton* radioCheckedBefore(const QRadioButton* radio) const;
    static void clickTo(QAbstractButton& button, bool checked);
    void restoreControlsThatDiffer(std::optional<PageId> only);
    void forgetModifiedWhereNothingDiffers();
    bool differs(const Control& control, const QList<SettingDifference>& pageChanges) const;
    void showMark(Control& control, const QList<SettingDifference>& pageChanges, bool marked);
    QString moduleValueShown(const Control& control, const QList<SettingDifference>& pageChanges) const;
    void showCounts();
    void addRevertActions(QMenu& menu, const Control* control, std::optional<PageId> page);

    TMainForm& window_;
    QTabWidget& tabs_;
    std::vector<Control> controls_;
    QPointer<QObject> followers_; // the connections to the controls' change signals
    bool refreshPending_ = false;
    bool moduleValuesTaken_ = false;
};
