/*
 * Adjusts top-level windows at the moment they are shown. An event filter on the application
 * object catches their show and hide events: on hide it stores the size of windows marked for it,
 * and on show it restores that size, shrinks the window to the screen, moves it inside and then
 * picks the focus. The sizing and moving steps share one notion of frame margins and available
 * area, so a change to the margin estimate shifts them all. The remaining functions are called
 * directly by dialogs that want centring or a size that fits a list.
 */
#include "WindowPlacement.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>

#include <algorithm>

namespace {
const char kKeepsSize[] = "keepsSizeForTheRun";

// The sizes the dialogs that keep theirs had when they were last closed, by object name.
QHash<QString, QSize>& keptSizes()
{
    // Lives in memory only, so kept sizes last until the program ends.
    static QHash<QString, QSize> sizes;
    return sizes;
}

// Read-only text fields don't count, whereas spin boxes, combo boxes and item views count whatever
// their state.
bool isInput(const QWidget& w)
{
    if (qobject_cast<const QLineEdit*>(&w))
        return !static_cast<const QLineEdit&>(w).isReadOnly();
    if (qobject_cast<const QTextEdit*>(&w))
        return !static_cast<const QTextEdit&>(w).isReadOnly();
    if (qobject_cast<const QPlainTextEdit*>(&w))
        return !static_cast<const QPlainTextEdit&>(w).isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractItemView*>(&w);
}

// The first input of the dialog's Tab order that can take the focus now.
QWidget* firstInput(QDialog& dialog)
{
    // The focus chain is a ring, so coming back to the dialog ends the search. The policy test is
    // on a bit: StrongFocus contains TabFocus and passes, ClickFocus does not.
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog) && isInput(*w))
            return w;
    return nullptr;
}

// Message boxes and the system's file dialogs keep their own focus.
bool choosesItsOwnFocus(const QDialog& dialog)
{
    return qobject_cast<const QMessageBox*>(&dialog) || qobject_cast<const QFileDialog*>(&dialog);
}

// Child widgets receive show events too, and popups, tooltips and splash screens are windows of
// other types; all of these are left alone.
bool isPlacedWindow(const QWidget& w)
{
    if (!w.isWindow())
        return false;
    const Qt::WindowType type = w.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

void fitIntoRoom(QWidget& window)
{
    const QSize room = WindowPlacement::Room(window);
    if (room.isEmpty())
        return;
    // The minimum size is applied last and wins over the room. With room 1000x700 and minimum
    // 300x200, a 1200x600 window becomes 1000x600; with a minimum width of 1100 it stays 1100
    // wide.
    const QSize bounded = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (bounded != window.size())
        window.resize(bounded);
}

// `size`, grown where the window's contents need more this time (the dialog may show more than when the
// size was kept, and wrapped texts need more height at a narrower width than the layout's minimum says).
QSize atLeastItsContents(const QWidget& window, QSize size)
{
    size = size.expandedTo(window.minimumSizeHint());
    // Runs after the width is settled, because the height needed by wrapped text depends on it.
    if (const QLayout* layout = window.layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    return size;
}

class Placer final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!isPlacedWindow(*window))
            return false;
        // Without an object name there is no key to store the size under, so the mark has no
        // effect.
        const bool keepsSize = window->property(kKeepsSize).toBool() && !window->objectName().isEmpty();
        if (type == QEvent::Hide) {
            if (keepsSize)
                keptSizes().insert(window->objectName(), window->size());
            return false;
        }
        // The order matters: a kept size may be too large for the present screen, so fitting
        // follows it, and moving needs the final size.
        if (keepsSize)
            if (const auto kept = keptSizes().constFind(window->objectName()); kept != keptSizes().cend())
                window->resize(atLeastItsContents(*window, *kept));
        fitIntoRoom(*window);
        WindowPlacement::KeepInside(*window);
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && !choosesItsOwnFocus(*dialog))
            if (QWidget* input = firstInput(*dialog))
                input->setFocus(Qt::TabFocusReason);
        // Returning false lets the window still receive the event itself.
        return false;
    }
};
} // namespace

namespace WindowPlacement {
// A window's position is that of its frame (also before the window system has put a frame round it: the
// frame then goes where the window was moved to).
static QRect frameOf(const QWidget& window)
{
    return {window.pos(), window.size().grownBy(FrameMargins(window))};
}

void Install()
{
    static Placer* placer = nullptr;
    // Repeated calls do nothing, and neither does a call made before the application object
    // exists.
    if (placer || !qApp)
        return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}

void KeepSizeForTheRun(QWidget& window)
{
    window.setProperty(kKeepsSize, true);
    // Lifts a maximum set earlier, as by a fixed size, which would otherwise block resizing. The
    // minimum stays as it was.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->setSizeGripEnabled(true);
}

QMargins FrameMargins(const QWidget& window)
{
    const auto marginsOf = [](const QWidget& w) {
        const QRect frame = w.frameGeometry();
        const QRect inner = w.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    // A window can count as visible while its frame still equals its geometry, as during its first
    // show event; its own margins tell nothing then.
    if (window.isVisible() && window.frameGeometry() != window.geometry())
        return marginsOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->frameGeometry() != other->geometry())
            return marginsOf(*other);
    // Nothing on screen yet: under a window manager a title bar and a thin border are the usual frame;
    // on a platform without frames (offscreen) there is none.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return {};
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    constexpr int kBorder = 4;
    // A title bar of 24 gives margins of 4 left, 28 top, 4 right and 4 bottom.
    return {kBorder, titleBar + kBorder, kBorder, kBorder};
}

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // An empty rectangle means no screen; callers then leave size and position unchanged.
    return screen ? screen->availableGeometry() : QRect();
}

QSize Room(const QWidget& window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return {};
    const QMargins frame = FrameMargins(window);
    // An area of 1920x1040 with margins 4, 28, 4, 4 leaves 1912x1008.
    return area.size().shrunkBy(frame);
}

void KeepInside(QWidget& window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    QRect frame = frameOf(window);
    // Right and bottom are corrected first so that left and top win when the frame is too large.
    // In an area from 0 to 999, a frame 1200 wide at 50 moves to -200, then to 0, which keeps the
    // title bar's start in view.
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.topLeft() != window.pos())
        window.move(frame.topLeft());
}

void CentreOn(QWidget& window, const QWidget& over)
{
    QRect frame = frameOf(window);
    frame.moveCenter(over.frameGeometry().center());
    window.move(frame.topLeft());
    KeepInside(window);
}

void ShowAllColumns(QDialog& dialog, QTreeView& list)
{
    // The size hint functions are public in QAbstractItemView but protected in QTreeView, hence
    // the base reference.
    const QAbstractItemView& view = list;
    QHeaderView* header = list.header();
    int columns = 0;
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column))
            columns += std::max(header->sectionSizeHint(column), view.sizeHintForColumn(column));
    int rows = 0;
    // Walks the rows as displayed, so children of expanded items count and those of collapsed ones
    // don't. The list must already have its model.
    for (QModelIndex row = list.model()->index(0, 0, list.rootIndex()); row.isValid();
         row = list.indexBelow(row))
        ++rows;
    // The first row's height stands for all rows.
    const int rowHeight = rows > 0 ? std::max(view.sizeHintForRow(0), 1) : 0;
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    const QSize listWanted(columns + 2 * list.frameWidth() + scrollBar,
                           header->sizeHint().height() + rows * rowHeight + 2 * list.frameWidth() +
                               scrollBar);
    const QSize hint = dialog.sizeHint();
    const QSize besideList = hint - list.sizeHint();
    // With a dialog hint of 500x400, a list hint of 256x192 and 600x150 wanted for the list,
    // 244x208 lies beside it; the sum 844x358 gives 844x400, as the hint is never undercut here.
    QSize wanted = hint.expandedTo(besideList + listWanted);
    if (const QSize room = Room(dialog); !room.isEmpty())
        wanted = wanted.boundedTo(room);
    dialog.resize(wanted);
}
} // namespace WindowPlacement
