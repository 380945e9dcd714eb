/*
 * Recolours a widget's caption through its own palette, the group box overload forwarding to the
 * general one.
 */
#include "GreyCaption.h"

#include <QApplication>
#include <QGroupBox>
#include <QPalette>
#include <QWidget>

void SetCaptionGrey(QWidget* label, bool grey)
{
    QPalette palette = label->palette();
    // Read from the application's palette because the label's own Active colour may already be
    // grey from an earlier call.
    const QPalette base = QApplication::palette(label);
    const QColor colour = grey ? base.color(QPalette::Disabled, QPalette::WindowText)
                               : base.color(QPalette::Active, QPalette::WindowText);
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    label->setPalette(palette);
}

void SetCaptionGrey(QGroupBox* box, bool grey)
{
    // Without the cast this overload would call itself without end.
    SetCaptionGrey(static_cast<QWidget*>(box), grey);
}
