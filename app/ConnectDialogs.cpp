#include "ConnectDialogs.h"

#include "ProgramSettings.h"
#include "mSerial.h"
#include "ui_TComOpenError.h"
#include "ui_TConnectErrorForm.h"
#include "ui_TSerChooseForm.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>

#include <system_error>

namespace {
// Where the device of the last OK is kept between runs.
const QString kLastPortKey = QStringLiteral("Connection/LastPort");
constexpr int kRefreshIntervalMs = 1000;

QString usbIdsText(const SerialPortEntry& port)
{
    return QStringLiteral("%1:%2")
        .arg(port.vendorId, 4, 16, QLatin1Char('0'))
        .arg(port.productId, 4, 16, QLatin1Char('0'));
}

// A device the system does not report: its name alone.
SerialPortEntry unreportedPort(const QString& device)
{
    SerialPortEntry port;
    port.device = device;
    return port;
}

QString lastChosenPort()
{
    return ProgramSettings().value(kLastPortKey).toString();
}

void rememberChosenPort(const QString& device)
{
    ProgramSettings().setValue(kLastPortKey, device);
}

void showWarningIcon(QDialog& dialog, QLabel& label)
{
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    label.setPixmap(
        dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &dialog).pixmap(size));
}
} // namespace

PortListing::PortListing()
{
    try {
        ports_ = std::async(std::launch::async, &mSerial::AvailablePorts);
    } catch (const std::system_error&) { // no thread to be had: the ports are listed when they are taken
        ports_ = std::async(std::launch::deferred, &mSerial::AvailablePorts);
    }
}

QList<SerialPortEntry> PortListing::Take()
{
    return ports_.get();
}

TSerChooseForm::TSerChooseForm(QWidget* parent)
    : TSerChooseForm(mSerial::AvailablePorts(), parent)
{
}

TSerChooseForm::TSerChooseForm(PortListing& ports, QWidget* parent)
    : TSerChooseForm(ports.Take(), parent)
{
}

TSerChooseForm::TSerChooseForm(QList<SerialPortEntry> ports, QWidget* parent)
    : TaggedDialog(parent)
    , ui(new Ui::TSerChooseForm)
{
    ui->setupUi(this);
    useFixedDialogFrame();
    // A typed device name stands as typed: the box's inline completion would turn "/dev/ttyUSB1" into a
    // listed "/dev/ttyUSB10" (or "COM1" into "COM10"), and OK would open another port than the one typed.
    ui->ComboBox1->setCompleter(nullptr);
    connect(ui->Button1, &QPushButton::clicked, this, &TSerChooseForm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TSerChooseForm::Button2Click);
    // The box's own tooltip is the details of the item shown.
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TSerChooseForm::showItemToolTip);
    RefreshTimer.setInterval(kRefreshIntervalMs);
    connect(&RefreshTimer, &QTimer::timeout, this, &TSerChooseForm::RefreshPortList);
    fillPortList(std::move(ports));
}

TSerChooseForm::~TSerChooseForm() = default;

void TSerChooseForm::SetPreferredDevice(const QString& device)
{
    preferredDevice_ = device;
    fillPortList();
}

bool TSerChooseForm::HardwareFlowControl() const
{
    return ui->checkHWF->isChecked();
}

QString TSerChooseForm::ItemText(const SerialPortEntry& port)
{
    QStringList details;
    if (!port.description.isEmpty())
        details << port.description;
    if (!port.manufacturer.isEmpty() && port.manufacturer != port.description)
        details << port.manufacturer;
    if (port.hasUsbIds)
        details << usbIdsText(port);
    if (!port.serialNumber.isEmpty())
        details << tr("S/N ") + port.serialNumber;
    return details.isEmpty() ? port.device
                             : port.device + QStringLiteral("  (") + details.join(QStringLiteral(", ")) + ')';
}

QString TSerChooseForm::ItemToolTip(const SerialPortEntry& port)
{
    QStringList lines{tr("Device: ") + port.device};
    if (!port.description.isEmpty())
        lines << tr("Description: ") + port.description;
    if (!port.manufacturer.isEmpty())
        lines << tr("Manufacturer: ") + port.manufacturer;
    if (port.hasUsbIds)
        lines << tr("USB vendor:product id: ") + usbIdsText(port);
    if (!port.serialNumber.isEmpty())
        lines << tr("Serial number: ") + port.serialNumber;
    return lines.join(u'\n');
}

void TSerChooseForm::showEvent(QShowEvent* event)
{
    // Ports come and go (USB adapters): list them afresh at every showing, keeping the last choice, and
    // watch for changes while the chooser is open.
    fillPortList();
    RefreshTimer.start();
    TaggedDialog::showEvent(event);
}

void TSerChooseForm::hideEvent(QHideEvent* event)
{
    RefreshTimer.stop();
    TaggedDialog::hideEvent(event);
}

// The device kept is the one chosen in this run, else the one asked for on the command line, else the one
// chosen last time (when the system still reports it).
void TSerChooseForm::fillPortList()
{
    fillPortList(mSerial::AvailablePorts());
}

void TSerChooseForm::fillPortList(QList<SerialPortEntry> reported)
{
    QString keep = selectedDevice_.isEmpty() ? preferredDevice_ : selectedDevice_;
    listed_ = std::move(reported);
    QList<SerialPortEntry> ports = listed_;
    if (keep.isEmpty()) {
        const QString last = lastChosenPort();
        if (std::any_of(ports.cbegin(), ports.cend(),
                        [&last](const SerialPortEntry& p) { return p.device == last; }))
            keep = last;
    }
    showPorts(ports, keep, QString());
}

bool TSerChooseForm::RefreshPortList()
{
    // An open drop-down list is not pulled from under the user: the next tick looks again.
    if (ui->ComboBox1->view()->isVisible())
        return false;
    QList<SerialPortEntry> ports = mSerial::AvailablePorts();
    if (ports == listed_)
        return false;
    listed_ = ports;
    // The item in the box stays chosen; a device name being typed stays as typed.
    const QString text = ui->ComboBox1->currentText();
    const int index = ui->ComboBox1->findText(text);
    const QString keep = index >= 0 ? ui->ComboBox1->itemData(index).toString() : QString();
    const QString typed = index >= 0 ? QString() : text;
    const int cursor = ui->ComboBox1->lineEdit()->cursorPosition();
    // A device that was offered without being reported (from --port) stays offered.
    if (!preferredDevice_.isEmpty() && ui->ComboBox1->findData(preferredDevice_) >= 0 &&
        std::none_of(ports.cbegin(), ports.cend(),
                     [this](const SerialPortEntry& p) { return p.device == preferredDevice_; }))
        ports.prepend(unreportedPort(preferredDevice_));
    showPorts(ports, keep, typed);
    ui->ComboBox1->lineEdit()->setCursorPosition(cursor);
    return true;
}

void TSerChooseForm::showPorts(QList<SerialPortEntry> ports, const QString& keep, const QString& typed)
{
    const bool listed = std::any_of(ports.cbegin(), ports.cend(),
                                    [&keep](const SerialPortEntry& p) { return p.device == keep; });
    if (!keep.isEmpty() && !listed)
        ports.prepend(unreportedPort(keep));

    ui->ComboBox1->clear();
    for (const SerialPortEntry& port : ports) {
        ui->ComboBox1->addItem(ItemText(port), port.device);
        ui->ComboBox1->setItemData(ui->ComboBox1->count() - 1, ItemToolTip(port), Qt::ToolTipRole);
    }
    const int keepIndex = keep.isEmpty() ? -1 : ui->ComboBox1->findData(keep);
    ui->ComboBox1->setCurrentIndex(keepIndex >= 0 ? keepIndex : (ports.isEmpty() ? -1 : 0));
    showItemToolTip();
    if (!typed.isEmpty())
        ui->ComboBox1->setEditText(typed);
    ui->ComboBox1->lineEdit()->setCursorPosition(0); // the device name in view, not the end of the details
}

void TSerChooseForm::showItemToolTip()
{
    const int index = ui->ComboBox1->currentIndex();
    ui->ComboBox1->setToolTip(index >= 0 ? ui->ComboBox1->itemData(index, Qt::ToolTipRole).toString()
                                         : QString());
}

void TSerChooseForm::Button1Click()
{
    const QString text = ui->ComboBox1->currentText().trimmed();
    const int index = ui->ComboBox1->findText(text);
    if (index >= 0) {
        selectedDevice_ = ui->ComboBox1->itemData(index).toString();
        Tag = index + 1;
    } else if (!text.isEmpty()) {
        // A typed device name is used as the port, not taken as Cancel.
        selectedDevice_ = text;
        Tag = ui->ComboBox1->count() + 1;
    } else {
        Tag = 0;
    }
    if (Tag != 0)
        rememberChosenPort(selectedDevice_);
    accept();
}

void TSerChooseForm::Button2Click()
{
    Tag = 0;
    accept();
}

TComOpenError::TComOpenError(QWidget* parent)
    : TaggedDialog(parent)
    , ui(new Ui::TComOpenError)
{
    ui->setupUi(this);
    useFixedDialogFrame();
    showWarningIcon(*this, *ui->iconLabel);
    answerWith(ui->RetryButton, 0);
    answerWith(ui->ExitButton, -1);
    // As wide as the texts above it (the line wraps under them rather than widening the dialog).
    ui->diagnosisLabel->setMaximumWidth(ui->Label2->sizeHint().width());
    SetDiagnosis(QString());
}

TComOpenError::~TComOpenError() = default;

void TComOpenError::SetDiagnosis(const QString& line)
{
    ui->diagnosisLabel->setText(line);
    ui->diagnosisLabel->setVisible(!line.isEmpty());
}

QString TComOpenError::Diagnosis() const
{
    return ui->diagnosisLabel->text();
}

TConnectErrorForm::TConnectErrorForm(QWidget* parent)
    : TaggedDialog(parent)
    , ui(new Ui::TConnectErrorForm)
{
    ui->setupUi(this);
    useFixedDialogFrame();
    showWarningIcon(*this, *ui->iconLabel);
    answerWith(ui->RetryButton, 1);
    answerWith(ui->ExitButton, 0);
}

TConnectErrorForm::~TConnectErrorForm() = default;
