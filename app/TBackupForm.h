#pragma once
// "Restore backup...": the automatic backups by module and date; the chosen one is loaded into the pages.

#include "Backups.h"

#include <QDialog>
#include <QList>

class QTreeWidget;

class TBackupForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TBackupForm(QWidget* parent = nullptr);

    // The backup chosen when the dialog was accepted; empty otherwise.
    QString ChosenPath() const;

private:
    QTreeWidget* list_ = nullptr;
    QList<Backups::Entry> entries_;
};
