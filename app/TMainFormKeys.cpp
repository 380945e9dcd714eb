// The main window's keyboard: the keys that move between the pages wherever the focus is, and the usual
// shortcuts of the menu commands.

#include "TMainForm.h"
#include "ui_TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {
// The page a key moves to: 1 the next, -1 the previous, nothing for any other key.
std::optional<int> pageStepOf(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (key.key()) {
    case Qt::Key_Tab:
        if (ctrl)
            return 1;
        if (ctrlShift)
            return -1;
        break;
    case Qt::Key_Backtab:
        if (ctrlShift || ctrl)
            return -1;
        break;
    case Qt::Key_PageDown:
        if (ctrl)
            return 1;
        break;
    case Qt::Key_PageUp:
        if (ctrl)
            return -1;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// An open pop-up of the window (a combo box's list) closes before the page changes under it.
void closePopup(QWidget* inPopup)
{
    QWidget* popup = inPopup->window();
    if (popup->windowType() != Qt::Popup)
        return;
    for (QWidget* w = popup->parentWidget(); w; w = w->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->hidePopup();
            return;
        }
    popup->close();
}
} // namespace

bool TMainForm::isModuleButton(const QWidget& widget) const
{
    const QString name = widget.objectName();
    return std::any_of(std::begin(kModuleButtons), std::end(kModuleButtons),
                       [&name](const char* button) { return name == QLatin1String(button); }) &&
           isAncestorOf(&widget);
}

// A pop-up belongs to the window of the control that opened it.
bool TMainForm::isInThisWindow(const QWidget* widget) const
{
    const QWidget* top = widget->window();
    while (top->windowType() == Qt::Popup && top->parentWidget())
        top = top->parentWidget()->window();
    return top == this;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A page that turns on a button needing the module (its view follows its settings) while no port is
    // connected: the button stays off.
    if (type == QEvent::EnabledChange && disconnected_ && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isEnabled() && isModuleButton(*widget))
            widget->setEnabled(false);
        return QMainWindow::eventFilter(watched, event);
    }
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const std::optional<int> step = pageStepOf(*static_cast<QKeyEvent*>(event));
    if (!step || !isInThisWindow(widget))
        return QMainWindow::eventFilter(watched, event);
    // Taken before any shortcut of the control, and the key press itself never reaches the control.
    event->accept();
    if (type == QEvent::KeyPress) {
        closePopup(widget);
        MoveToNeighbourPage(*step);
    }
    return true;
}

void TMainForm::MoveToNeighbourPage(int step)
{
    QTabWidget* tabs = ui->PageControl1;
    const int count = tabs->count();
    for (int distance = 1; distance < count; ++distance) {
        const int index = ((tabs->currentIndex() + step * distance) % count + count) % count;
        if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

// The keys desktop programs use for these commands. Quit is the menu's Exit (its question about unwritten
// changes included); F5 and Ctrl+R read as the button does.
void TMainForm::addStandardShortcuts()
{
    ui->menuLoadSettings->setShortcut(QKeySequence::Open);
    ui->menuSaveSettings->setShortcut(QKeySequence::Save);
    ui->menuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ui->menuReadConfig->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    for (QAction* action : {ui->menuLoadSettings, ui->menuSaveSettings, ui->menuExit, ui->menuReadConfig})
        action->setShortcutContext(Qt::WindowShortcut);
    ui->readConfig->setText(tr("&Read configuration"));
    ui->writeConf->setText(tr("&Write configuration"));
    qApp->installEventFilter(this);
}
