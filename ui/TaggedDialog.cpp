/*
 * Each button wired by answerWith stores its integer in Tag and then accepts the dialog, and
 * ShowModal returns Tag once the prompt handler comes back.
 */
#include "TaggedDialog.h"

#include "Prompts.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

TaggedDialog::TaggedDialog(QWidget* parent)
    : QDialog(parent)
{
}

int TaggedDialog::ShowModal()
{
    centreOnScreen();
    Prompts::RunModal(*this);
    return Tag;
}

void TaggedDialog::answerWith(QAbstractButton* button, int result)
{
    connect(button, &QAbstractButton::clicked, this, [this, result] {
        Tag = result;
        accept();
    });
}

void TaggedDialog::useFixedDialogFrame()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TaggedDialog::centreOnScreen()
{
    // The size has to be settled first, because the centring below works from the frame's size.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
