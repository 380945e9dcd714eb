#pragma once
// The load report: after a settings file was loaded, the warnings about the module that saved it and the
// lines of it that no page took. The user may turn it off with its check box, kept in the program's
// settings.

#include <QDialog>
#include <QStringList>

class QCheckBox;

class TLoadReportForm final : public QDialog
{
    Q_OBJECT
public:
    TLoadReportForm(const QString& path, const QStringList& lines, QWidget* parent = nullptr);
    // With `warnings` (one sentence each) above the lines; the lines' list is left out when there are none.
    TLoadReportForm(const QString& path, const QStringList& lines, const QStringList& warnings,
                    QWidget* parent = nullptr);

    // Whether the report is shown after a load (on until the user turns it off).
    static bool ShownAfterLoad();
    static void SetShownAfterLoad(bool shown);

    // Shows the report for `lines` through the prompts when there are any and the user wants it.
    static void ShowIfWanted(const QString& path, const QStringList& lines, QWidget* parent);
    // The same, also shown when there are only warnings.
    static void ShowIfWanted(const QString& path, const QStringList& lines, const QStringList& warnings,
                             QWidget* parent);

private:
    QCheckBox* showAgain_ = nullptr;
};
