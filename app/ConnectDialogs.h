#pragma once
// The three small modal dialogs of the connect sequence: the port chooser, the port error and the module
// error. Each answers with its Tag (see TaggedDialog).

#include "TaggedDialog.h"
#include "mSerial.h"

#include <QList>
#include <QScopedPointer>
#include <QTimer>

#include <future>

namespace Ui {
class TSerChooseForm;
class TComOpenError;
class TConnectErrorForm;
} // namespace Ui

// The ports the system reports (mSerial::AvailablePorts), listed on a thread of their own from the moment
// this is made. Asking the system takes milliseconds (it looks at every terminal device); the window makes
// its pages meanwhile and the port chooser it makes last takes the list.
class PortListing
{
public:
    PortListing();
    // The list, once it is there.
    QList<SerialPortEntry> Take();

private:
    std::future<QList<SerialPortEntry>> ports_;
};

// The port chooser: the ports the operating system reports, with their descriptions, makers, USB ids and
// serial numbers, and any typed device name. OK answers 1 + the chosen item's position (a typed name counts
// as one more item), Cancel 0. While it is shown it looks for ports that came or went once a second. It
// preselects the device of the last OK, kept in the user's settings from one run to the next.
class TSerChooseForm : public TaggedDialog
{
    Q_OBJECT
public:
    explicit TSerChooseForm(QWidget* parent = nullptr);
    // The same, with the ports of a listing started before.
    explicit TSerChooseForm(PortListing& ports, QWidget* parent = nullptr);
    ~TSerChooseForm() override;

    // A device to offer first (from --port), listed even when the system does not report it.
    void SetPreferredDevice(const QString& device);
    // The device of the last OK: the chosen item's device, or the typed name.
    QString SelectedDevice() const { return selectedDevice_; }
    bool HardwareFlowControl() const;

    // What an item shows: the device, then its details in brackets; and its tooltip, a line per detail.
    static QString ItemText(const SerialPortEntry& port);
    static QString ItemToolTip(const SerialPortEntry& port);
    // Lists the ports again when they changed since the last listing; true when it did.
    bool RefreshPortList();
    QTimer RefreshTimer;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TSerChooseForm(QList<SerialPortEntry> ports, QWidget* parent);
    void fillPortList();
    void fillPortList(QList<SerialPortEntry> reported);
    void showPorts(QList<SerialPortEntry> ports, const QString& keep, const QString& typed);
    void showItemToolTip();
    void Button1Click();
    void Button2Click();

    const QScopedPointer<Ui::TSerChooseForm> ui;
    QString preferredDevice_;
    QString selectedDevice_;
    QList<SerialPortEntry> listed_; // what the OS reported at the last listing
};

// The port could not be opened: Retry answers 0, Exit -1.
class TComOpenError : public TaggedDialog
{
    Q_OBJECT
public:
    explicit TComOpenError(QWidget* parent = nullptr);
    ~TComOpenError() override;

    // The line under the dialog's texts that says which device failed, why, and what to do; an empty
    // line hides it.
    void SetDiagnosis(const QString& line);
    QString Diagnosis() const;

private:
    const QScopedPointer<Ui::TComOpenError> ui;
};

// No module answered: Retry answers 1, Exit 0.
class TConnectErrorForm : public TaggedDialog
{
    Q_OBJECT
public:
    explicit TConnectErrorForm(QWidget* parent = nullptr);
    ~TConnectErrorForm() override;

private:
    const QScopedPointer<Ui::TConnectErrorForm> ui;
};
