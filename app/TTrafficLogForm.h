#pragma once
// The traffic log window: the frames exchanged with the module (the last 10,000 of the main window's log,
// which records from the start of the run), a line each, savable as a text file for a support request. It
// shows what the log holds when it opens and follows it while it is open; while it is closed the log
// records without formatting a line.

#include "TrafficLog.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TTrafficLogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTrafficLogForm(TrafficLog& log, QWidget* parent = nullptr);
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

    TrafficLog& log_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* count_ = nullptr;
};
