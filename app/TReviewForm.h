#pragma once
// "Review changes": before a write, every key the pages hold otherwise than the module (as the last whole
// read or write left it), grouped by page, with the module's value and the new one; above them the warnings
// about the module that saved the last file loaded. "Write" goes on with the write, "Cancel" sends nothing.
// Whether it is shown before every write is a setting of the program, on until the user turns it off.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QTreeWidget;
class TMainForm;

class TReviewForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TReviewForm(const TMainForm& window, QWidget* parent = nullptr);

    // True when the dialog was left with "Write".
    bool WriteChosen() const { return result() == QDialog::Accepted; }

    static bool ShownBeforeWrite();
    static void SetShownBeforeWrite(bool shown);

private:
    QTreeWidget* list_ = nullptr;
    QCheckBox* showAgain_ = nullptr;
};
