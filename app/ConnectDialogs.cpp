#include "ConnectDialogs.h"

#include "mSerial.h"
#include "ui_TComOpenError.h"
#include "ui_TConnectErrorForm.h"
#include "ui_TSerChooseForm.h"

#include <QStyle>

namespace {
// The text an item of the chooser shows: the device, then the driver's description when there is one.
QString itemText(const SerialPortEntry& port)
{
    return port.description.isEmpty() ? port.device
                                      : port.device + QStringLiteral("  (") + port.description + ')';
}

void showWarningIcon(QDialog& dialog, QLabel& label)
{
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    label.setPixmap(
        dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &dialog).pixmap(size));
}
} // namespace

TSerChooseForm::TSerChooseForm(QWidget* parent)
    : TaggedDialog(parent)
    , ui(new Ui::TSerChooseForm)
{
    ui->setupUi(this);
    useFixedDialogFrame();
    connect(ui->Button1, &QPushButton::clicked, this, &TSerChooseForm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TSerChooseForm::Button2Click);
    fillPortList();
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

void TSerChooseForm::showEvent(QShowEvent* event)
{
    // Ports come and go (USB adapters): list them afresh at every showing, keeping the last choice.
    fillPortList();
    TaggedDialog::showEvent(event);
}

void TSerChooseForm::fillPortList()
{
    const QString keep = selectedDevice_.isEmpty() ? preferredDevice_ : selectedDevice_;
    QList<SerialPortEntry> ports = mSerial::AvailablePorts();
    const bool listed = std::any_of(ports.cbegin(), ports.cend(),
                                    [&keep](const SerialPortEntry& p) { return p.device == keep; });
    if (!keep.isEmpty() && !listed)
        ports.prepend(SerialPortEntry{keep, QString()});

    ui->ComboBox1->clear();
    for (const SerialPortEntry& port : ports)
        ui->ComboBox1->addItem(itemText(port), port.device);
    const int keepIndex = ui->ComboBox1->findData(keep);
    ui->ComboBox1->setCurrentIndex(keepIndex >= 0 ? keepIndex : (ports.isEmpty() ? -1 : 0));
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
}

TComOpenError::~TComOpenError() = default;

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
