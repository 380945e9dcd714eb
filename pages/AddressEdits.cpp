#include "AddressEdits.h"

#include "InquiryHandler.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

void PrepareAddressEdit(QLineEdit& edit)
{
    static const QRegularExpression hexByte(QStringLiteral("[0-9A-Fa-f]{0,2}"));
    edit.setValidator(new QRegularExpressionValidator(hexByte, &edit));
    const QFontMetrics metrics(edit.font());
    edit.setFixedWidth(metrics.horizontalAdvance(QStringLiteral("DDD")) + 2 * metrics.averageCharWidth());
    edit.setAlignment(Qt::AlignHCenter);
}

int AddressEditIndex(const AddressEditSet& edits, const QObject* sender)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (edits[i] == sender)
            return static_cast<int>(i);
    return -1;
}

std::uint8_t AddressByteOf(const QLineEdit& edit)
{
    bool ok = false;
    const uint value = edit.text().toUInt(&ok, 16);
    return ok && value <= 0xFF ? static_cast<std::uint8_t>(value) : std::uint8_t{0};
}

void ShowUpperCase(QLineEdit& edit)
{
    const QString upper = edit.text().toUpper();
    if (upper == edit.text())
        return;
    const int cursor = edit.cursorPosition();
    edit.setText(upper);
    edit.setCursorPosition(cursor);
}

bool AnyAddressEditEmpty(const AddressEditSet& edits)
{
    for (const QLineEdit* edit : edits)
        if (edit->text().isEmpty())
            return true;
    return false;
}

void ShowAddress(const AddressEditSet& edits, const BtAddress& address)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(QString::asprintf("%02X", address[i]));
}

bool IsNoAddress(const BtAddress& address)
{
    return address == BtAddress{};
}

QString PairedDeviceText(const BtAddress& address)
{
    return IsNoAddress(address) ? QStringLiteral("Device not paired") : AddressText(address);
}

std::optional<BtAddress> ParseAddressText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return std::nullopt;
    BtAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        const QString& part = parts[static_cast<qsizetype>(i)];
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return std::nullopt;
        address[i] = static_cast<std::uint8_t>(value);
    }
    return address;
}

void SetRadioChecked(QRadioButton& button, bool checked)
{
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(checked);
    button.setAutoExclusive(exclusive);
}
