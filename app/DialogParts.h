#pragma once
// Pieces the program's report dialogs (the load report, the review before a write) share.

#include <QString>
#include <QStringList>

class QVBoxLayout;

// The warnings, one a line, in bold above what follows in `layout`; nothing when there are none. The label
// is named `objectName` for tests.
void AddWarnings(QVBoxLayout& layout, const QStringList& warnings, const QString& objectName);
