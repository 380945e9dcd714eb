#pragma once
// The about box: product name, version, the maker's notice and web address, and a picture of a module.

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class TaboutForm;
}

class TaboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaboutForm(QWidget* parent = nullptr);
    ~TaboutForm() override;

    // Shows the box modally (through the installed prompt handler), centred on its parent. Returns
    // QDialog::Accepted after OK, QDialog::Rejected after the close box.
    int ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void OKButtonClick();
    void CommentsClick();
    void centreOnParent();

    const QScopedPointer<Ui::TaboutForm> ui;
};
