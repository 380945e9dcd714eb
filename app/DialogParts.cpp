/*
 * Builds one bold label from a list of warnings and appends it, with a gap below, to a dialog's
 * layout.
 */
#include "DialogParts.h"

#include <QLabel>
#include <QVBoxLayout>

void AddWarnings(QVBoxLayout& layout, const QStringList& warnings, const QString& objectName)
{
    if (warnings.isEmpty())
        return;
    auto* shown = new QLabel(warnings.join(u'\n'));
    shown->setObjectName(objectName);
    shown->setWordWrap(true);
    // Markup characters in a warning are shown literally, not interpreted.
    shown->setTextFormat(Qt::PlainText);
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    layout.addWidget(shown);
    layout.addSpacing(shown->fontMetrics().height() / 2);
}
