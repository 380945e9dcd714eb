#pragma once
// The mark of a field whose value a write would refuse: a frame around the field in a red taken towards the
// palette's own base colour (so it reads on light and dark themes alike, and is not the tint of a changed
// field), and the reason, shown as the field's tooltip above whatever tooltip it has of its own.
//
// The mark is a child of the field: it follows the field's size, shows and hides with it, and lets every
// mouse event through. The field's own palette and tooltip are left alone, so other marks may use them.

#include <QString>

class QWidget;

namespace FieldMarks {

// Marks `field` with `reason`, or takes the mark away when `reason` is empty.
void Mark(QWidget& field, const QString& reason);
// The reason `field` is marked with; empty when it is not marked.
QString ReasonOf(const QWidget& field);

} // namespace FieldMarks
