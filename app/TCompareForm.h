#pragma once
// "Compare with file...": every key whose value a settings file would change in the module's configuration,
// one row each with its page, the module's value and the file's; the rows the user chooses are taken into
// the pages.

#include "SettingsDiff.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

class TCompareForm final : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString page;                 // the caption of the page that holds the key
        SettingDifference difference; // `first` is the module's value, `second` the file's
    };

    TCompareForm(const QString& path, const QList<Row>& rows, QWidget* parent = nullptr);

    // The rows chosen when the dialog was closed with "Take chosen", as indexes into the rows given, in
    // their order; empty otherwise. A row the file has no value for is never chosen.
    QList<int> ChosenRows() const;

private:
    void chooseAll(bool chosen);
    void updateTakeButton();

    QTreeWidget* list_ = nullptr;
    QPushButton* take_ = nullptr;
};
