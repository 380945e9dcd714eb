#pragma once
// A modal dialog that answers with an integer set by its buttons just before it closes itself. Closing it
// with the window's close box leaves the answer as it was (0 when the dialog was never answered).

#include <QDialog>

class TaggedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TaggedDialog(QWidget* parent = nullptr);

    int Tag = 0;

    // Shows the dialog modally (through the installed prompt handler) and returns its answer.
    int ShowModal();

protected:
    // Connects a button so that it sets the answer and closes the dialog.
    void answerWith(class QAbstractButton* button, int result);
    // Fixed border, title, system menu: no sizing, no maximize.
    void useFixedDialogFrame();
    void centreOnScreen();
};
