#include "ChangeMarks.h"

#include "SettingsDiff.h"
#include "SettingsFile.h"
#include "SettingsTable.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// What a control shows, as far as the user can change it.
QVariant valueOf(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return box->isEditable() ? QVariant(box->currentText()) : QVariant(box->currentIndex());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return slider->value();
    if (const auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    return {};
}

// A control's value as its user knows it: the text, the entry's text, "checked" or the number.
QString shownValue(const QWidget* control, const QVariant& value)
{
    if (const auto* box = qobject_cast<const QComboBox*>(control); box && !box->isEditable())
        return box->itemText(value.toInt());
    if (qobject_cast<const QAbstractButton*>(control))
        return value.toBool() ? QCoreApplication::translate("ChangeMarks", "checked")
                              : QCoreApplication::translate("ChangeMarks", "not checked");
    const QString text = value.toString();
    return text.isEmpty() ? QCoreApplication::translate("ChangeMarks", "(empty)") : text;
}

// `a` moved towards `b` by `share` of the way.
QColor blend(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * share),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * share),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// A marked control's own palette: its fields and buttons tinted with the highlight of the palette around
// it. Only these roles are its own, so everything else still follows its parent (and a change of theme).
QPalette markedPalette(const QPalette& around)
{
    constexpr double kTint = 0.35;
    QPalette marked;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor highlight = around.color(group, QPalette::Highlight);
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
            marked.setColor(group, role, blend(around.color(group, role), highlight, kTint));
    }
    return marked;
}

// The rows of the page's table, when its settings are one.
SettingsRows* rowsOf(SetHandler* handler)
{
    return dynamic_cast<SettingsRows*>(handler);
}

const SettingDifference* changeOf(const QList<SettingDifference>& changes, const QString& key)
{
    for (const SettingDifference& change : changes)
        if (change.key == key)
            return &change;
    return nullptr;
}

} // namespace

ChangeMarks::ChangeMarks(TMainForm& window, QTabWidget& tabs)
    : QObject(&window)
    , window_(window)
    , tabs_(tabs)
{
    tabs_.tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs_.tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = tabs_.tabBar()->tabAt(at);
        if (index < 0)
            return;
        QScopedPointer<QMenu> menu(TabMenuFor(index));
        menu->exec(tabs_.tabBar()->mapToGlobal(at));
    });
}

void ChangeMarks::TakeModuleValues()
{
    for (Control& control : controls_)
        if (control.widget)
            showMark(control, {}, false);
    followControls();
    moduleValuesTaken_ = true;
    Refresh();
}

// The controls of every page, with what each shows now; each change of one asks for a refresh, and each
// has the revert entries in its context menu.
void ChangeMarks::followControls()
{
    delete followers_.data();
    followers_ = new QObject(this);
    controls_.clear();
    for (int page = 0; page < PageCount; ++page) {
        const PageView* view = window_.View(static_cast<PageId>(page));
        if (!view || !view->Page())
            continue;
        const SettingsRows* rows = rowsOf(window_.Handler(static_cast<PageId>(page)));
        const std::vector<SettingControl> rowControls =
            rows ? rows->Controls() : std::vector<SettingControl>{};
        for (QWidget* widget : ValueControlsOf(view->Page())) {
            // A read-only field shows what the module holds (the paired device): nothing to mark or revert.
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && edit->isReadOnly())
                continue;
            const auto row = std::find_if(rowControls.cbegin(), rowControls.cend(), [widget](const auto& c) {
                return c.control == widget->objectName();
            });
            if (row != rowControls.cend())
                controls_.push_back(Control{widget,
                                            static_cast<PageId>(page),
                                            row->key,
                                            rows->RowText(row->key.toStdString()),
                                            {},
                                            widget->toolTip()});
            else
                controls_.push_back(
                    Control{widget, static_cast<PageId>(page), {}, {}, valueOf(widget), widget->toolTip()});
            followChanges(widget);
            offerRevertMenu(widget);
        }
    }
}

void ChangeMarks::followChanges(QWidget* widget)
{
    QObject* context = followers_.data();
    const auto soon = [this] { RefreshSoon(); };
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, context, soon);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        connect(box, &QComboBox::currentIndexChanged, context, soon);
        connect(box, &QComboBox::editTextChanged, context, soon);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::toggled, context, soon);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        connect(slider, &QAbstractSlider::valueChanged, context, soon);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        connect(spin, &QSpinBox::valueChanged, context, soon);
    }
}

// The control's context menu (an editable combo box's is its line edit's) gets the revert entries.
void ChangeMarks::offerRevertMenu(QWidget* widget)
{
    auto* box = qobject_cast<QComboBox*>(widget);
    QWidget* clicked = box && box->lineEdit() ? box->lineEdit() : widget;
    clicked->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(clicked, &QWidget::customContextMenuRequested, followers_.data(),
            [this, widget, clicked](QPoint at) {
                QScopedPointer<QMenu> menu(ContextMenuFor(widget));
                menu->exec(clicked->mapToGlobal(at));
            });
}

void ChangeMarks::RefreshSoon()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A whole read or write asks again at its end.
        if (refreshPending_ && !window_.WholeOperationRunning())
            Refresh();
        refreshPending_ = false;
    });
}

void ChangeMarks::Refresh()
{
    refreshPending_ = false;
    if (!moduleValuesTaken_)
        return;
    std::array<QList<SettingDifference>, PageCount> pageChanges;
    std::array<bool, PageCount> pageDiffers{};
    for (int page = 0; page < PageCount; ++page) {
        pageChanges[static_cast<std::size_t>(page)] = window_.ChangesOfPage(static_cast<PageId>(page));
        pageDiffers[static_cast<std::size_t>(page)] = !pageChanges[static_cast<std::size_t>(page)].isEmpty();
    }
    // The generation-3 Endpoint and Connecting pages share the device mode, which the Endpoint page saves.
    const bool deviceModePages = pageDiffers[EndpointPage] || pageDiffers[ConnectingPage];
    pageDiffers[EndpointPage] = pageDiffers[ConnectingPage] = deviceModePages;
    for (Control& control : controls_) {
        if (!control.widget)
            continue;
        const auto page = static_cast<std::size_t>(control.page);
        showMark(control, pageChanges[page], pageDiffers[page] && differs(control, pageChanges[page]));
    }
    showCounts();
}

// The control of a row differs when its key is among its page's changes (which leave out the settings of a
// feature that is off). Another control differs when it shows another value than after the read or write
// and its setting is in effect: the pages disable the controls of a feature that is off, whose values a
// write does not send, as the counts leave those settings out (DependentSettings). Only the controls of a
// page that differs are marked (Refresh), so a page's tab without a count has no mark either.
bool ChangeMarks::differs(const Control& control, const QList<SettingDifference>& pageChanges) const
{
    if (!control.key.isEmpty())
        return changeOf(pageChanges, control.key) != nullptr;
    const PageView* view = window_.View(control.page);
    const QWidget* page = view ? view->Page() : nullptr;
    const bool inEffect = !page || control.widget->isEnabledTo(page);
    return inEffect && valueOf(control.widget) != control.moduleValue;
}

// What the module holds, as the control would show it: a row's by the module's text of its key.
QString ChangeMarks::moduleValueShown(const Control& control,
                                      const QList<SettingDifference>& pageChanges) const
{
    if (control.key.isEmpty())
        return shownValue(control.widget, control.moduleValue);
    const SettingDifference* change = changeOf(pageChanges, control.key);
    const std::optional<QString> module = change ? change->first : std::nullopt;
    if (qobject_cast<const QAbstractButton*>(control.widget.data()))
        return module == QStringLiteral("Yes") ? tr("checked") : tr("not checked");
    if (!module)
        return ShownValue(module);
    return module->isEmpty() ? tr("(empty)") : *module;
}

void ChangeMarks::showMark(Control& control, const QList<SettingDifference>& pageChanges, bool marked)
{
    if (control.marked == marked)
        return;
    control.marked = marked;
    QWidget* widget = control.widget;
    const QWidget* around = widget->parentWidget() ? widget->parentWidget() : widget;
    // An empty palette has no roles of its own: the control follows its parent again.
    widget->setPalette(marked ? markedPalette(around->palette()) : QPalette());
    // The mark also in words, for whoever cannot tell the tint.
    const QString was = tr("Changed; the module holds: %1").arg(moduleValueShown(control, pageChanges));
    widget->setToolTip(!marked                     ? control.toolTip
                       : control.toolTip.isEmpty() ? was
                                                   : control.toolTip + u'\n' + was);
}

// "Serial port (2)": how many settings of the page differ. The counts are shown on the status line, and a
// page with differences has its tab's caption in the link colour: the tab bar takes no more width for
// them, so the window keeps its size. The title's mark when any differs.
static QString countedCaption(const QString& caption, qsizetype count)
{
    return count > 0 ? QStringLiteral("%1 (%2)").arg(caption).arg(count) : caption;
}

QString ChangeMarks::CountedCaption(PageId page) const
{
    return countedCaption(window_.PageCaption(page), window_.ChangesOfPage(page).size());
}

void ChangeMarks::showCounts()
{
    bool anyChange = false;
    QStringList counted;
    for (int page = 0; page < PageCount; ++page) {
        const auto id = static_cast<PageId>(page);
        const QWidget* tab = window_.Tab(id);
        const int index = tab ? tabs_.indexOf(tab) : -1;
        if (index < 0)
            continue;
        const qsizetype count = window_.ChangesOfPage(id).size();
        anyChange = anyChange || count > 0;
        tabs_.setTabText(index, window_.PageCaption(id));
        tabs_.tabBar()->setTabTextColor(index, count > 0 ? tabs_.palette().color(QPalette::Link) : QColor());
        if (count > 0 && tabs_.isTabVisible(index))
            counted << countedCaption(window_.PageCaption(id), count);
    }
    window_.ShowChangeCounts(counted);
    if (window_.isWindowModified() != anyChange)
        window_.setWindowModified(anyChange);
}

const ChangeMarks::Control* ChangeMarks::find(const QWidget* control) const
{
    for (const Control& entry : controls_)
        if (entry.widget == control)
            return &entry;
    return nullptr;
}

bool ChangeMarks::AnythingToRevert() const
{
    return window_.isWindowModified() ||
           std::any_of(controls_.cbegin(), controls_.cend(), [](const Control& c) { return c.marked; });
}

bool ChangeMarks::IsMarked(const QWidget* control) const
{
    const Control* entry = find(control);
    return entry && entry->marked;
}

QList<QWidget*> ChangeMarks::MarkedControls(PageId page) const
{
    QList<QWidget*> marked;
    for (const Control& control : controls_)
        if (control.page == page && control.marked && control.widget)
            marked << control.widget;
    return marked;
}

// ---------------------------------------------------------------------------------------------------------
// Reverting

// The control is set as the user would set it, so its page takes the value through its usual path (a
// combo box's choice is the user's only with its activation).
void ChangeMarks::restoreControl(const Control& control)
{
    QWidget* widget = control.widget;
    if (!widget)
        return;
    if (!control.key.isEmpty()) {
        // The row takes the module's value by its load rule (the text it had after the read or write where
        // the module's configuration does not save it), and the view shows it.
        if (SettingsRows* rows = rowsOf(window_.Handler(control.page));
            rows && !window_.ModuleSettings().isEmpty())
            rows->LoadRow(control.key.toStdString(), SettingsFile(window_.ModuleSettings()),
                          &control.moduleText);
        if (PageView* view = window_.View(control.page))
            view->UpdateView();
        return;
    }
    const QVariant& value = control.moduleValue;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value.toString());
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        const int entry = box->isEditable()
                              ? box->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                              : value.toInt();
        if (entry >= 0 && entry < box->count()) {
            box->setCurrentIndex(entry);
            Q_EMIT box->activated(entry);
        } else if (box->isEditable()) {
            box->setEditText(value.toString());
            Q_EMIT box->lineEdit()->textEdited(value.toString());
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        // A radio button is unchecked by choosing the one of its choice that was checked.
        if (value.toBool())
            clickTo(*radio, true);
        else if (QRadioButton* checkedBefore = radioCheckedBefore(radio))
            clickTo(*checkedBefore, true);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        clickTo(*button, value.toBool());
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        slider->setValue(value.toInt());
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    }
}

// A button is clicked as the user clicks it (pages act on the click); one the user cannot click now (a
// disabled one) is set.
void ChangeMarks::clickTo(QAbstractButton& button, bool checked)
{
    if (button.isChecked() != checked)
        button.click();
    if (button.isChecked() != checked)
        button.setChecked(checked);
}

// The radio button that was checked where `radio` is now: one beside it; for a radio button alone in its
// frame (the device mode the generation-3 pages share, one button on each), the lone one of another page.
QRadioButton* ChangeMarks::radioCheckedBefore(const QRadioButton* radio) const
{
    const auto alone = [](const QRadioButton* button) {
        const QList<QRadioButton*> beside =
            button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        return beside.size() == 1;
    };
    for (const Control& other : controls_) {
        auto* candidate = qobject_cast<QRadioButton*>(other.widget.data());
        if (!candidate || candidate == radio || !other.moduleValue.toBool() || candidate->isChecked())
            continue;
        if (candidate->parentWidget() == radio->parentWidget() || (alone(radio) && alone(candidate)))
            return candidate;
    }
    return nullptr;
}

// Whether a row holds another text than after the read or write.
bool ChangeMarks::rowDiffers(const Control& control) const
{
    const SettingsRows* rows = rowsOf(window_.Handler(control.page));
    return rows && rows->RowText(control.key.toStdString()) != control.moduleText;
}

// Setting one control back can make a page show others anew, hence a second round.
void ChangeMarks::restoreControlsThatDiffer(std::optional<PageId> only)
{
    for (int round = 0; round < 2; ++round) {
        bool restored = false;
        for (const Control& control : controls_) {
            if (!control.widget || (only && control.page != *only) ||
                (control.key.isEmpty() ? valueOf(control.widget) == control.moduleValue
                                       : !rowDiffers(control)))
                continue;
            restoreControl(control);
            restored = true;
        }
        if (!restored)
            break;
    }
}

// A page that holds the module's values again has nothing to lose: the closing and reading questions
// need not ask for it.
void ChangeMarks::forgetModifiedWhereNothingDiffers()
{
    for (int page = 0; page < PageCount; ++page)
        if (SetHandler* handler = window_.Handler(static_cast<PageId>(page)))
            if (window_.ChangesOfPage(static_cast<PageId>(page)).isEmpty())
                handler->Modified = 0;
}

void ChangeMarks::RevertControl(QWidget* control)
{
    const Control* entry = find(control);
    if (!entry)
        return;
    restoreControl(*entry);
    Refresh();
    // A control that shows its value rounded (the link timeout's track bar) gives the page the rounded
    // value back; when no other control of the page differs, what the page still holds otherwise is this
    // field's, and the module's configuration gives it back exactly.
    if (MarkedControls(entry->page).isEmpty() && !window_.ChangesOfPage(entry->page).isEmpty())
        RevertPage(entry->page);
    forgetModifiedWhereNothingDiffers();
    Refresh();
}

void ChangeMarks::RevertPage(PageId page)
{
    SetHandler* handler = window_.Handler(page);
    if (!handler || window_.ModuleSettings().isEmpty())
        return;
    handler->LoadFromFile(SettingsFile(window_.ModuleSettings()));
    restoreControlsThatDiffer(page);
    forgetModifiedWhereNothingDiffers();
    Refresh();
}

void ChangeMarks::RevertAll()
{
    if (window_.ModuleSettings().isEmpty())
        return;
    window_.LoadSettings(SettingsFile(window_.ModuleSettings()));
    restoreControlsThatDiffer(std::nullopt);
    forgetModifiedWhereNothingDiffers();
    Refresh();
}

// ---------------------------------------------------------------------------------------------------------
// Menus

void ChangeMarks::addRevertActions(QMenu& menu, const Control* control, std::optional<PageId> page)
{
    QAction* first = menu.actions().value(0);
    QList<QAction*> added;
    if (control) {
        QAction* field = new QAction(tr("Revert this field"), &menu);
        field->setEnabled(control->marked);
        QWidget* widget = control->widget;
        connect(field, &QAction::triggered, this, [this, widget] { RevertControl(widget); });
        added << field;
    }
    if (page) {
        QAction* wholePage = new QAction(tr("Revert this page"), &menu);
        wholePage->setEnabled(!window_.ChangesOfPage(*page).isEmpty() || !MarkedControls(*page).isEmpty());
        connect(wholePage, &QAction::triggered, this, [this, page] { RevertPage(*page); });
        added << wholePage;
    }
    QAction* all = new QAction(tr("Revert all changes"), &menu);
    all->setEnabled(AnythingToRevert());
    connect(all, &QAction::triggered, this, &ChangeMarks::RevertAll);
    added << all;
    menu.insertActions(first, added);
    if (first)
        menu.insertSeparator(first);
}

QMenu* ChangeMarks::ContextMenuFor(QWidget* control)
{
    const Control* entry = find(control);
    QMenu* menu = nullptr;
    auto* box = qobject_cast<QComboBox*>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(box && box->lineEdit() ? box->lineEdit() : control))
        menu = edit->createStandardContextMenu();
    else
        menu = new QMenu(control);
    addRevertActions(*menu, entry, entry ? std::optional<PageId>(entry->page) : std::nullopt);
    return menu;
}

std::optional<PageId> ChangeMarks::pageOfTab(int tabIndex) const
{
    for (int page = 0; page < PageCount; ++page)
        if (window_.Tab(static_cast<PageId>(page)) == tabs_.widget(tabIndex))
            return static_cast<PageId>(page);
    return std::nullopt;
}

QMenu* ChangeMarks::TabMenuFor(int tabIndex)
{
    auto* menu = new QMenu(tabs_.tabBar());
    addRevertActions(*menu, nullptr, pageOfTab(tabIndex));
    return menu;
}
