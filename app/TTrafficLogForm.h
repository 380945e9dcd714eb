#pragma once
// The traffic log window: the frames exchanged with the module while it is open (the last 10,000), a line
// each, savable as a text file for a support request. While it is closed the log is not attached and the
// Communicator formats and records nothing; what was recorded stays for the next opening.

#include "TrafficLog.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TTrafficLogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTrafficLogForm(Communicator& link, QWidget* parent = nullptr);
    ~TTrafficLogForm() override;

    TrafficLog& Log() { return log_; }
    QString ShownText() const;
    // "Save...": asks for a file name and writes every line to it.
    void SaveClick();
    void ClearClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showAll();
    void showCount();

    Communicator& link_;
    TrafficLog log_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* count_ = nullptr;
};
