// The window and its dialogs as assistive technology meets them: every control named (by the label beside
// it, its own text or a name of its own) and described by the title of the help topic F1 opens for it, every
// page and group box named, and the Tab key visiting the controls in reading order.

#include "Help.h"
#include "HelpViewer.h"
#include "MainWindowFixture.h"
#include "PairingWizard.h"
#include "QtPrinters.h"
#include "TBackupForm.h"
#include "TCompareForm.h"
#include "TLoadReportForm.h"
#include "TProductionForm.h"
#include "TReviewForm.h"
#include "TTrafficLogForm.h"
#include "TformPair1.h"
#include "TformPairLocal2.h"
#include "TformPairLocal3.h"
#include "TformPairRemote2.h"
#include "TinqForm.h"
#include "TinqFormv4_0.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A widget the user operates, as Tab reaches it: takes the focus by Tab itself (not through a proxy), and is
// no part of another control (the line edit of an editable combo box, the scroll buttons of a tab bar).
bool isControl(const QWidget* w)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || qobject_cast<const QTabWidget*>(w))
        return false;
    const QWidget* parent = w->parentWidget();
    return !(parent &&
             (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
              qobject_cast<const QTabBar*>(parent)));
}

// A widget that holds or does something and must therefore be reachable by Tab (the header of a list is
// the list's).
bool isInteractive(const QWidget* w)
{
    if (qobject_cast<const QHeaderView*>(w))
        return false;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    const QWidget* parent = w->parentWidget();
    if (parent && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
                   qobject_cast<const QTabBar*>(parent)))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// What a screen reader announces as the control's name: a name of its own, else the label whose buddy it
// is (the "labelled by" relation; a group box around it does not count), else a button's or group box's
// own text; a tab bar is named by its tabs.
QString announcedName(QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return QString();
    if (const auto* bar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i).isEmpty())
                return QString();
        return bar->count() > 0 ? QStringLiteral("tabs") : QString();
    }
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w))
        return iface->text(QAccessible::Name);
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(other->object()))
            return other->text(QAccessible::Name);
    return QString();
}

QString described(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widgets of `root`'s own window (not the lists that combo boxes pop up).
QWidgetList widgetsOf(QWidget& root)
{
    QWidgetList widgets;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (w->window() == root.window())
            widgets << w;
    return widgets;
}

// Every control and group box of `root` (shown or not) without a name, as "objectName" lines.
QStringList unnamedIn(QWidget& root)
{
    QStringList unnamed;
    for (QWidget* w : widgetsOf(root))
        if ((isControl(w) || isInteractive(w) || qobject_cast<QGroupBox*>(w)) && announcedName(w).isEmpty())
            unnamed << nameOf(w);
    return unnamed;
}

// Whether Tab reaches `w`: by itself, or, for a radio button of an exclusive group, through the group's
// chosen button (the arrow keys move on from there).
bool reachedByTab(const QWidget* w)
{
    if ((w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
        return true;
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio || !radio->autoExclusive())
        return false;
    const QList<QRadioButton*> group =
        radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    return std::any_of(group.cbegin(), group.cend(), [](const QRadioButton* other) {
        return other->autoExclusive() && (other->focusPolicy() & Qt::TabFocus);
    });
}

// Every interactive widget of `root` that Tab never reaches.
QStringList unreachableIn(QWidget& root)
{
    QStringList unreachable;
    for (QWidget* w : widgetsOf(root))
        if (isInteractive(w) && !reachedByTab(w))
            unreachable << nameOf(w);
    return unreachable;
}

// The widgets of `root` whose accessible description is not the title of the topic `topicOf` gives them.
template <class TopicOf>
QStringList wronglyDescribedIn(QWidget& root, TopicOf topicOf)
{
    QStringList wrong;
    QWidgetList widgets{&root};
    widgets += widgetsOf(root);
    for (QWidget* w : widgets) {
        if (w != &root && !isControl(w) && !isInteractive(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        const QString title = Help::TopicTitle(topicOf(w));
        if (title.isEmpty() || described(w) != title)
            wrong << QStringLiteral("%1: [%2], not [%3]").arg(nameOf(w), described(w), title);
    }
    return wrong;
}

// ---------------------------------------------------------------------------------------------------------
// Reading order: the order the layouts place the controls in, top to bottom and left to right, a nested
// layout (a group box, a column) read whole where it stands.

void collectWidget(QWidget* w, const QWidget& root, QWidgetList& out);

void collectLayout(QLayout* layout, const QWidget& root, QWidgetList& out)
{
    std::vector<std::tuple<int, int, QLayoutItem*>> items;
    for (int i = 0; i < layout->count(); ++i) {
        int row = i, column = 0;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role{};
            form->getItemPosition(i, &row, &role);
            column = static_cast<int>(role);
        }
        items.emplace_back(row, column, layout->itemAt(i));
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (const auto& [row, column, item] : items) {
        if (QWidget* w = item->widget())
            collectWidget(w, root, out);
        else if (QLayout* inner = item->layout())
            collectLayout(inner, root, out);
    }
}

void collectWidget(QWidget* w, const QWidget& root, QWidgetList& out)
{
    if (!w->isVisibleTo(&root))
        return;
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        out << tabs->tabBar();
        if (tabs->currentWidget())
            collectWidget(tabs->currentWidget(), root, out);
        return;
    }
    if (isControl(w))
        out << w;
    if (w->layout())
        collectLayout(w->layout(), root, out);
}

QStringList readingOrder(QWidget& root)
{
    QWidgetList widgets;
    if (root.layout())
        collectLayout(root.layout(), root, widgets);
    QStringList names;
    for (const QWidget* w : widgets)
        names << nameOf(w);
    return names;
}

// The shown controls of `root` in the order Tab visits them (the window's focus chain, from `root` on).
QStringList tabOrder(QWidget& root)
{
    QStringList names;
    QWidget* w = &root;
    for (int step = 0; step < 10000; ++step) {
        w = w->nextInFocusChain();
        if (w == &root || w == root.window())
            break;
        if (root.isAncestorOf(w) && isControl(w) && w->isVisibleTo(&root))
            names << nameOf(w);
    }
    return names;
}

class Accessible : public MainWindowFixture
{
protected:
    QTabWidget* pageControl() const
    {
        return MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    }

    // Runs `check` on every page of a module of `profile` with its advanced pages shown, in front in turn.
    template <class Check>
    void forEveryPage(const std::string& profile, Check check)
    {
        readFirst(profile);
        MainForm->SetAdvancedShown(true);
        MainForm->show();
        QTabWidget* pages = pageControl();
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
                continue;
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            SCOPED_TRACE(profile + " " + pages->widget(i)->objectName().toStdString());
            check(*pages->widget(i), pages->tabText(i));
        }
        MainForm->communicator.EndSession();
        DestroyForms();
    }

    // Runs `check` on the main window's dialogs and the dialogs of its pages, each shown in turn.
    template <class Check>
    void forEveryDialog(Check check)
    {
        readFirst("qz345-3.02");
        MainForm->show();
        TBackupForm backups(MainForm);
        TCompareForm compare(QStringLiteral("/tmp/f.bcf"),
                             {{QStringLiteral("General"),
                               {QStringLiteral("# Name"), QStringLiteral("Bluetooth name"),
                                QStringLiteral("a"), QStringLiteral("b")}}},
                             MainForm);
        TLoadReportForm report(QStringLiteral("/tmp/f.bcf"), {QStringLiteral("x: y")}, MainForm);
        TReviewForm review(*MainForm, MainForm);
        TinqForm search(MainForm);
        TinqFormv4_0 search4(MainForm);
        PairingWizard wizard(MainForm);
        HelpViewer viewer(MainForm);
        MainForm->ShowTrafficLog();
        for (QWidget* dialog : std::initializer_list<QWidget*>{
                 SerChooseForm, ComOpenError, ConnectErrorForm, ErrorForm, ProgForm, aboutForm, &backups,
                 &compare, &report, &review, &search, &search4, &wizard.First(), &wizard.SearchPage(),
                 &wizard.LocalPasskey(), &wizard.RemotePasskey(), &viewer, MainForm->TrafficLogForm(),
                 &MainForm->ProductionWindow()}) {
            dialog->show();
            QApplication::processEvents();
            SCOPED_TRACE(dialog->objectName().toStdString());
            check(*dialog);
            dialog->hide();
        }
    }
};

TEST_F(Accessible, EveryPageItsControlsAndGroupsAreNamedAndDescribedByTheirHelpTopic)
{
    for (const char* profile : {"qz345-4.01", "qz345-3.02"}) {
        forEveryPage(profile, [this](QWidget& page, const QString& caption) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&page);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), caption);
            EXPECT_EQ(unnamedIn(page), QStringList());
            // The description is the title of the topic F1 opens with the focus there.
            EXPECT_EQ(
                wronglyDescribedIn(page, [this](const QWidget* w) { return MainForm->ContextHelpTopic(w); }),
                QStringList());
        });
    }

    // What some controls are called and described as: by their label, the address's label and the byte,
    // the table's row and column, their own gain, and the group's topic.
    struct Case
    {
        const char* control;
        const char* name;
        const char* description;
    };
    readFirst("qz345-4.01");
    MainForm->SetAdvancedShown(true);
    for (const Case& c : {
             Case{"genDeviceName", "Bluetooth Device Name:", "Bluetooth Device Name"},
             Case{"BaudrateBox", "Baudrate:", "Baudrate"},
             Case{"ConEpca2", "Select accepted unit (Bluetooth address) (2/6)", "Remote Bluetooth unit"},
             Case{"Edit3_2", "State 3, Max interval", "Power mode table"},
             Case{"trackOutputGain", "Output gain", "Codec gains"},
             Case{"lstBar", "Link supervision timeout", "Link supervision timeout"},
             Case{"GroupBox1", "Local device information", "Local device information"},
         }) {
        auto* w = MainForm->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(announcedName(w), QString::fromUtf8(c.name)) << c.control;
        EXPECT_EQ(described(w), QString::fromUtf8(c.description)) << c.control;
    }
}

TEST_F(Accessible, EveryDialogsControlsAreNamedAndTheSearchsDescribedByItsTopics)
{
    forEveryDialog([](QWidget& dialog) {
        EXPECT_EQ(unnamedIn(dialog), QStringList());
        if (dialog.objectName() == QLatin1String("TinqFormv4_0")) {
            EXPECT_EQ(wronglyDescribedIn(dialog, [](const QWidget* w) { return Help::ContextFor(w, 44); }),
                      QStringList());
        }
    });
}

TEST_F(Accessible, TabReachesEveryControlInReadingOrder)
{
    for (const char* profile : {"qz345-4.01", "qz345-3.02"}) {
        forEveryPage(profile, [this](QWidget& page, const QString&) {
            EXPECT_EQ(unreachableIn(page), QStringList());
            EXPECT_EQ(tabOrder(page), readingOrder(page));
            // Around the pages: the tabs, the page in front, then the window's buttons.
            QWidget* central = MainForm->centralWidget();
            EXPECT_EQ(tabOrder(*central), readingOrder(*central));
        });
    }
    forEveryDialog([](QWidget& dialog) {
        EXPECT_EQ(unreachableIn(dialog), QStringList());
        EXPECT_EQ(tabOrder(dialog), readingOrder(dialog));
    });
}

} // namespace
