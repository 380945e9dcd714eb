#pragma once
// The error dialog through which the pages report a failed device command or an invalid input.

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>

#include <cstdint>

namespace Ui {
class TErrorForm;
}

class TErrorForm : public QDialog
{
    Q_OBJECT
public:
    explicit TErrorForm(QWidget* parent = nullptr);
    ~TErrorForm() override;

    QString Category;
    QString ErrorTitle;
    std::int32_t ErrorCode = 0;
    std::int32_t ErrorHelpContext = 0;

    // The description memo: cleared and filled line by line by the caller.
    void ClearDescription();
    void AddDescriptionLine(const QString& line);
    QStringList DescriptionLines() const;

    // "Error - communication (0x0114)" or "Error - Invalid input value".
    QString CaptionText() const;
    // The caption, "Error: " and the title, then each description line: what a batch run prints.
    QStringList ReportLines() const;
    // The topic the Help button opens now.
    int HelpTopic() const;

    // Shows the dialog modally (through the installed prompt handler).
    void ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
    // The title bar's help button asks for help like the Help button.
    bool event(QEvent* event) override;

private:
    void FormShow();
    void OkButtonClick();
    void HelpButtonClick();

    const QScopedPointer<Ui::TErrorForm> ui;
};
