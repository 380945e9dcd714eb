#include "SerSetHandler.h"

#include "FileValues.h"
#include "KeyFilter.h"
#include "NotAvailable.h"
#include "Opcodes.h"
#include "PageLayout.h"
#include "ui_SerialPage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

constexpr int kHelpUserBaudrate = 94;
constexpr std::uint32_t kMinUserBaudValue = 1;
constexpr std::uint32_t kMaxUserBaudValue = 6144;
constexpr double kBitsPerSecondPerUnit = 244.140625; // value / 0.004096
constexpr int kMaxTypedDigits = 4;

// The rates of baud indexes 1 to 11, as the list and the settings file show them.
constexpr std::array<const char*, 11> kRates{"2400",   "4800",   "9600",   "19200",  "38400",  "57600",
                                             "115200", "230400", "460800", "921600", "1382400"};
constexpr int kStandardRateCount = 7;
constexpr std::array<const char*, 3> kParities{"None", "Odd", "Even"};
constexpr std::array<const char*, 2> kFlowControls{"Off", "On"};

const QString kUserDefinedEntry = QStringLiteral("User defined");
const QString kNotAvailable = NotAvailableText();

template <std::size_t N>
QString textAt(const std::array<const char*, N>& texts, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return QString();
    return QString::fromLatin1(texts[static_cast<std::size_t>(index)]);
}

// A held value as the command's byte. A value that does not fit a byte becomes 0xFF, which every range
// check of the command refuses, so a number from a file is never sent cut to its low byte.
std::uint8_t commandByte(int value)
{
    return value >= 0 && value <= 0xFF ? static_cast<std::uint8_t>(value) : std::uint8_t{0xFF};
}

// A divisor as the command's 16-bit value, likewise refused by the command when it does not fit.
std::uint16_t commandValue(std::uint32_t value)
{
    return value <= 0xFFFF ? static_cast<std::uint16_t>(value) : std::uint16_t{0xFFFF};
}

// The value edit: digits and backspace only, at most four digits by typing; a key beyond the fourth is
// refused with a beep.
KeyVerdict baudValueKey(QChar typed, const QLineEdit& edit)
{
    if (!IsBackspaceKey(typed) && edit.text().size() >= kMaxTypedDigits)
        return KeyVerdict::RefuseWithBeep;
    if (!IsDigitKey(typed) && !IsBackspaceKey(typed))
        return KeyVerdict::Refuse;
    return KeyVerdict::Accept;
}
} // namespace

SerSetHandler::SerSetHandler(QWidget* parent)
    : PageHandler(parent)
{
    ShareColumnWidths({ui->settingsLayout, ui->userRateLayout}, 2);
    RouteControlEvents(Page(), Page());
    InstallKeyFilter(ui->baudvalue, baudValueKey);
}

SerSetHandler::~SerSetHandler() = default;

void SerSetHandler::TakeCapabilities(const ModuleCapabilities& capabilities)
{
    FirmwareKnown = capabilities.FirmwareKnown;
    FamilyQZ300 = capabilities.FamilyQZ300;
    ProductId5 = capabilities.ProductId5;
}

QString SerSetHandler::RateText(int baudIndex)
{
    return textAt(kRates, baudIndex - 1);
}

QString SerSetHandler::UserRateText(std::uint32_t value)
{
    return QString::asprintf("%10.2f", value * kBitsPerSecondPerUnit);
}

// ---------------------------------------------------------------------------------------------------------
// Reading and writing

int SerSetHandler::ReadFromDevice()
{
    ModuleSerialSettings settings;
    if (const int result = comm->GetSerialSettings(settings); result != COMM_OK)
        return ReportReadFailure(Opcode::GetSerialSettings, result);
    BaudIndex = settings.baudIndex;
    FlowControl = settings.flowControl;
    Parity = settings.parity;
    DataBits = settings.dataBits;
    StopBits = settings.stopBits;

    if (FirmwareKnown) {
        std::uint8_t enabled = 0;
        std::uint16_t value = 0;
        if (const int result = comm->GetUserBaudrate(enabled, value); result != COMM_OK)
            return ReportReadFailure(Opcode::GetUserBaudrate, result);
        UserBaudEnabled = enabled == 1 ? 1 : 0;
        UserBaudValue = value;
        ProgressStep();
    }
    return 1;
}

int SerSetHandler::WriteToDevice()
{
    const ModuleSerialSettings settings{commandByte(BaudIndex), commandByte(FlowControl), commandByte(Parity),
                                        commandByte(DataBits), commandByte(StopBits)};
    if (const int result = comm->SetSerialSettings(settings); result != COMM_OK)
        return ReportWriteFailure(Opcode::SetSerialSettings, result);
    ProgressStep();

    if (FirmwareKnown) {
        const int result = UserBaudEnabled ? comm->SetUserBaudrate(1, commandValue(UserBaudValue))
                                           : comm->SetUserBaudrate(0, 0);
        if (result != COMM_OK)
            return ReportWriteFailure(Opcode::SetUserBaudrate, result);
        ProgressStep();
    }
    return 1;
}

// The rates this module lists: the standard ones; 230400 on product 5; all on the QZ300 family.
int SerSetHandler::highestBaudIndex() const
{
    if (FamilyQZ300)
        return static_cast<int>(kRates.size());
    return ProductId5 ? kStandardRateCount + 1 : kStandardRateCount;
}

// Besides the user-defined rate, the values a loaded file can give that this module's serial command
// refuses (a rate it does not list, a parity, data or stop bits outside the lists) are refused here, so
// that a write never sends the General page and then fails on this one.
void SerSetHandler::CheckInput(InputCheck& check) const
{
    if (BaudIndex < 1 || BaudIndex > highestBaudIndex())
        check.Fail(
            ui->BaudrateBox, QStringLiteral("Invalid baudrate"),
            QStringLiteral("The baudrate %1 is not available on this module; choose one of the rates in "
                           "the list")
                .arg(RateText(BaudIndex).isEmpty() ? QStringLiteral("given") : RateText(BaudIndex)),
            std::nullopt);
    // One fault for the four lists, shown on each list that holds no entry of its own.
    const bool outOfList[] = {Parity < 0 || Parity >= static_cast<int>(kParities.size()),
                              DataBits < 5 || DataBits > 8, StopBits < 1 || StopBits > 2,
                              FlowControl < 0 || FlowControl > 1};
    QComboBox* const lists[] = {ui->ParityBox, ui->dataBitsBox, ui->stopBitsBox, ui->flowBox};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (outOfList[i])
            check.Fail(
                lists[i], QStringLiteral("Invalid serial settings"),
                QStringLiteral("Parity, data bits, stop bits and flow control must be chosen from their "
                               "lists"),
                std::nullopt);
    if (UserBaudEnabled && (UserBaudValue < kMinUserBaudValue || UserBaudValue > kMaxUserBaudValue))
        check.Fail(ui->baudvalue, QStringLiteral("Invalid user defined baudrate"),
                   QStringLiteral("The field \"Value\" must have a value between 1 - 6144 when user "
                                  "defined baudrate is enabled"),
                   kHelpUserBaudrate);
}

// ---------------------------------------------------------------------------------------------------------
// The page

// Setting the value edit's text or the check box's state from here raises their change events, which come
// back through ControlChanged as a user's edit would (and run this again); the combo boxes' selections
// raise none.
void SerSetHandler::UpdateView()
{
    const ShowingView showing(*this);
    ui->groupUserDefinedBaud->setVisible(FirmwareKnown && AdvancedShown);

    if (UserBaudValue != 0) {
        ui->baudCap->setText(UserRateText(UserBaudValue));
        ui->baudvalue->setText(QString::asprintf("%d", static_cast<int>(UserBaudValue)));
    } else {
        ui->baudCap->setText(kNotAvailable);
    }

    ui->udbEnabled->setChecked(UserBaudEnabled != 0);
    showUserRateControls(UserBaudEnabled != 0);

    addHigherRates();
    selectBaudEntry();
    selectChoices();

    if (FamilyQZ300) {
        ui->flowBox->setCurrentIndex(1);
        ui->flowBox->setEnabled(false);
        FlowControl = 1;
    }
}

// The higher rates go after the rates already listed, before a "User defined" entry if there is one.
void SerSetHandler::addHigherRates()
{
    QStringList rates;
    if (FamilyQZ300 && !ExtraRatesAdded) {
        for (std::size_t i = kStandardRateCount; i < kRates.size(); ++i)
            rates << QString::fromLatin1(kRates[i]);
    } else if (ProductId5 && !ExtraRatesAdded) {
        rates << QString::fromLatin1(kRates[kStandardRateCount]);
    }
    if (rates.isEmpty())
        return;
    ui->BaudrateBox->insertItems(rateEntryCount(), rates);
    if (UserBaudEntry != -1)
        UserBaudEntry += static_cast<int>(rates.size());
    ExtraRatesAdded = 1;
}

void SerSetHandler::selectBaudEntry()
{
    QComboBox* box = ui->BaudrateBox;
    if (BaudIndex >= 1 && BaudIndex <= static_cast<int>(kRates.size()))
        box->setCurrentIndex(BaudIndex - 1 < box->count() ? BaudIndex - 1 : -1);
    if (UserBaudEnabled && UserBaudEntry == -1) {
        box->addItem(kUserDefinedEntry);
        UserBaudEntry = box->count() - 1;
        box->setCurrentIndex(UserBaudEntry);
    }
    if (!UserBaudEnabled && UserBaudEntry != -1) {
        box->removeItem(UserBaudEntry);
        UserBaudEntry = -1;
    }
    if (UserBaudEnabled)
        box->setCurrentIndex(UserBaudEntry);
}

int SerSetHandler::rateEntryCount() const
{
    return ui->BaudrateBox->count() - (UserBaudEntry != -1 ? 1 : 0);
}

// A held value outside a box's entries leaves that box as it was.
void SerSetHandler::selectChoices()
{
    auto select = [](QComboBox* box, int entry) {
        if (entry >= 0 && entry < box->count())
            box->setCurrentIndex(entry);
    };
    select(ui->ParityBox, Parity);
    select(ui->dataBitsBox, DataBits - 5);
    select(ui->stopBitsBox, StopBits - 1);
    select(ui->flowBox, FlowControl);
}

void SerSetHandler::showUserRateControls(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(ui->baudvalue), static_cast<QWidget*>(ui->udbLabel1),
                             static_cast<QWidget*>(ui->udbLabel2), static_cast<QWidget*>(ui->udbLabel3),
                             static_cast<QWidget*>(ui->ubdLabel4), static_cast<QWidget*>(ui->baudCap)})
        control->setEnabled(enabled);
}

void SerSetHandler::ControlChanged(QObject* sender)
{
    // What the view's own showing raises marks the page as an edit would, and changes no held value.
    if (ShowingValues()) {
        if (sender == ui->udbEnabled || sender == ui->baudvalue)
            Modified = 1;
        return;
    }
    // The value edit's text as a divisor: 0 when it is empty or not a number.
    auto typedValue = [this] { return static_cast<std::uint32_t>(StrToIntDef(ui->baudvalue->text(), 0)); };

    if (sender == ui->udbEnabled) {
        Modified = 1;
        UserBaudEnabled = ui->udbEnabled->isChecked() ? 1 : 0;
        showUserRateControls(UserBaudEnabled != 0);
        UserBaudValue = typedValue();
        UpdateView();
    } else if (sender == ui->baudvalue) {
        Modified = 1;
        UserBaudValue = typedValue();
        UpdateView();
    } else if (sender == ui->BaudrateBox) {
        Modified = 1;
        const int entry = ui->BaudrateBox->currentIndex();
        if (entry >= 0 && entry < rateEntryCount()) {
            BaudIndex = entry + 1;
            UserBaudEnabled = 0;
        }
        UpdateView();
    } else if (sender == ui->ParityBox) {
        Modified = 1;
        Parity = ui->ParityBox->currentIndex();
    } else if (sender == ui->dataBitsBox) {
        Modified = 1;
        DataBits = ui->dataBitsBox->currentIndex() + 5;
    } else if (sender == ui->stopBitsBox) {
        Modified = 1;
        StopBits = ui->stopBitsBox->currentIndex() + 1;
    } else if (sender == ui->flowBox) {
        Modified = 1;
        FlowControl = ui->flowBox->currentIndex();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Settings file

// A value without a text of its own writes no line.
int SerSetHandler::SaveToFile(SettingsWriter& file)
{
    auto lineIfKnown = [&file](std::string_view key, const QString& text) {
        if (!text.isEmpty())
            file.Line(key, text);
    };
    file.Section("Serial port settings");
    lineIfKnown("Serial baudrate", RateText(BaudIndex));
    lineIfKnown("Serial parity", textAt(kParities, Parity));
    lineIfKnown("Serial databits", DataBits >= 5 && DataBits <= 8 ? QString::number(DataBits) : QString());
    lineIfKnown("Serial stopbits", StopBits >= 1 && StopBits <= 2 ? QString::number(StopBits) : QString());
    lineIfKnown("Serial flow control", textAt(kFlowControls, FlowControl));
    if (FirmwareKnown) {
        file.Line("User defined baudrate", UserBaudEnabled ? QStringLiteral("Yes") : QStringLiteral("No"));
        file.Line("Value user define baudrate", QString::asprintf("%d", static_cast<int>(UserBaudValue)));
    }
    file.EndSection();
    return 1;
}

// Numbers that are not numbers (and -1) leave their value; choices not recognised leave theirs, except
// flow control (anything but "Off" is on) and the user-defined rate (anything but "Yes" is off). The
// user-defined keys are read whatever the module's software.
int SerSetHandler::LoadFromFile(const SettingsFile& file)
{
    using namespace FileValues;
    if (const std::optional<int> index = Choice(file, "Serial baudrate", kRates))
        BaudIndex = *index + 1;
    if (const std::optional<int> index = Choice(file, "Serial parity", kParities))
        Parity = *index;
    if (const std::optional<int> value = Number(file, "Serial databits"))
        DataBits = *value;
    if (const std::optional<int> value = Number(file, "Serial stopbits"))
        StopBits = *value;
    if (const std::optional<int> index = ChoiceOr(file, "Serial flow control", kFlowControls, 1))
        FlowControl = *index;
    if (const std::optional<int> value = Number(file, "Value user define baudrate"))
        UserBaudValue = static_cast<std::uint32_t>(value.value());
    if (const std::optional<std::uint8_t> enabled = YesOrNo(file, "User defined baudrate"))
        UserBaudEnabled = *enabled;
    UpdateView();
    return 1;
}
