#include "OtherView.h"

#include "KeyFilter.h"
#include "SettingsFile.h"
#include "ui_OtherPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {
constexpr int kMaxTypedLatency = 7; // characters

QString hexText(std::uint32_t cod)
{
    return QString::asprintf("%08x", cod);
}
} // namespace

OtherView::OtherView(OtherSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    // The lists' entries carry the number the model holds for each.
    ui->emuSerChoose->setItemData(0, 1); // DTE
    ui->emuSerChoose->setItemData(1, 2); // DCE
    for (int mode = 0; mode < ui->comboQoS->count(); ++mode)
        ui->comboQoS->setItemData(mode, mode);
    RouteControlEvents(Page(), Page());
    SetViewFollowsChanges(true);
    InstallKeyFilter(ui->textQoSLatency, NumberKeys(kMaxTypedLatency));
    InstallKeyFilter(ui->codValueBox, HexKeys(KeyVerdict::Refuse));
    model_.SetObserver(this);
}

OtherView::~OtherView()
{
    model_.SetObserver(nullptr);
}

// Every routed change of the page runs this afterwards. What it sets raises change events of its own,
// which mark the page modified and change no held value.
void OtherView::UpdateView()
{
    const ShowingView showing(*this);
    ui->groupEmuSerialHand->setVisible(model_.FamilyQZ300 != 0);

    const bool linkTimeout = model_.LinkTimeoutEnabled != 0;
    ui->linkTimeoutEnabled->setChecked(linkTimeout);
    for (QWidget* control : {static_cast<QWidget*>(ui->lstBar), static_cast<QWidget*>(ui->lstValue),
                             static_cast<QWidget*>(ui->lstScale0), static_cast<QWidget*>(ui->lstScale10),
                             static_cast<QWidget*>(ui->lstScale20), static_cast<QWidget*>(ui->lstScale30),
                             static_cast<QWidget*>(ui->lstScale40)})
        control->setEnabled(linkTimeout);

    (model_.PerformanceMode ? ui->optTp : ui->optLa)->setChecked(true);

    const bool emulation = model_.SerialEmulationEnabled != 0;
    ui->emuSerEnabled->setChecked(emulation);
    ui->emuSerLabel->setEnabled(emulation);
    ui->emuSerChoose->setEnabled(emulation);
    if (emulation && (model_.SerialEmulationType == 1 || model_.SerialEmulationType == 2))
        ui->emuSerChoose->setCurrentIndex(ui->emuSerChoose->findData(model_.SerialEmulationType));
    model_.ListedEmulationType =
        ui->emuSerChoose->currentIndex() >= 0 ? ui->emuSerChoose->currentData().toInt() : 0;

    // A timeout above the bar's 40 seconds puts the bar at its end; the label says how many.
    const int seconds = OtherSetHandler::LinkTimeoutSeconds(model_.LinkTimeout);
    ui->lstBar->setValue(seconds);
    ui->lstValue->setText(QCoreApplication::translate("OtherPage", "%1 sec").arg(seconds));

    const bool qos = model_.Version302 != 0;
    for (QWidget* control :
         {static_cast<QWidget*>(ui->labelQoSMode), static_cast<QWidget*>(ui->comboQoS),
          static_cast<QWidget*>(ui->labelQosLatency), static_cast<QWidget*>(ui->textQoSLatency)})
        control->setVisible(qos);
    if (qos) {
        ui->comboQoS->setCurrentIndex(ui->comboQoS->findData(model_.QosMode)); // none for another mode
        const bool latencyApplies = model_.QosMode != 0;
        ui->labelQosLatency->setEnabled(latencyApplies);
        ui->textQoSLatency->setEnabled(latencyApplies);
        // What is being typed stays as typed while it says the same number.
        const int latency = model_.QosLatency;
        if (latency >= 0 && StrToIntDef(ui->textQoSLatency->text(), -1) != latency)
            ui->textQoSLatency->setText(QString::asprintf("%d", latency));
    }
    model_.QosLatencyIsNumber = StrToIntDef(ui->textQoSLatency->text(), -1) != -1;

    showClassOfDevice();
}

// The lists show the class of device as near as they can: a class they do not have shows "Unknown" (no
// entry selected). The held value stays exactly as it is.
void OtherView::showClassOfDevice()
{
    const std::uint32_t cod = model_.ClassOfDevice;
    if (codTextStale_ || codShownAfter_ != model_.ClassOfDeviceReplaced ||
        OtherSetHandler::TypedClassOfDevice(ui->codValueBox->text()) != cod) {
        codTextStale_ = false;
        codShownAfter_ = model_.ClassOfDeviceReplaced;
        ui->codValueBox->setText(hexText(cod));
    }

    ui->codMajorService->setCurrentIndex(OtherSetHandler::ServiceEntryOf(cod));
    const int majorEntry = OtherSetHandler::MajorEntryOf(cod);
    ui->codMajorDev->setCurrentIndex(majorEntry);
    fillMinorList(majorEntry);
    const bool minorClasses = OtherSetHandler::HasMinorClasses(majorEntry);
    if (minorClasses)
        ui->codMinorDev->setCurrentIndex(OtherSetHandler::MinorEntryOf(majorEntry, cod));
    else
        ui->codMinorDev->setCurrentIndex(majorEntry == -1 ? -1 : 0);

    const bool manual = model_.ManualCod != 0;
    ui->checkManCod->setChecked(manual);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->labelMajorService), static_cast<QWidget*>(ui->codMajorService),
          static_cast<QWidget*>(ui->labelMajorDevice), static_cast<QWidget*>(ui->codMajorDev)})
        control->setEnabled(!manual);
    const bool minorApplies = !manual && minorClasses;
    ui->codMinorLabel->setEnabled(minorApplies);
    ui->codMinorDev->setEnabled(minorApplies);
    ui->labelCoD->setEnabled(manual);
    ui->codValueBox->setEnabled(manual);
}

// The minor list holds the entries of the major class shown ("-" for the two without minor classes, none
// for a class the major list does not have).
void OtherView::fillMinorList(int majorEntry)
{
    if (majorEntry == minorListMajor_)
        return;
    minorListMajor_ = majorEntry;
    QComboBox* minor = ui->codMinorDev;
    minor->clear();
    if (OtherSetHandler::HasMinorClasses(majorEntry)) {
        for (const char* entry : OtherSetHandler::MinorEntriesOf(majorEntry))
            minor->addItem(QString::fromLatin1(entry));
    } else if (majorEntry != -1) {
        minor->addItem(QStringLiteral("-"));
    }
}

void OtherView::ControlChanged(QObject* sender)
{
    model_.Modified = 1;
    // What the view's own showing raises changes no held value.
    if (ShowingValues())
        return;

    if (sender == ui->linkTimeoutEnabled) {
        model_.SetLinkTimeoutEnabled(ui->linkTimeoutEnabled->isChecked());
    } else if (sender == ui->lstBar) {
        // 0 seconds is no timeout: the bar goes to 1 (a change of its own, which sets the timeout).
        if (ui->lstBar->value() == 0) {
            ui->lstBar->setValue(1);
            return;
        }
        model_.SetLinkTimeoutSeconds(ui->lstBar->value());
    } else if (sender == ui->optTp) {
        model_.PerformanceMode = 1;
    } else if (sender == ui->optLa) {
        model_.PerformanceMode = 0;
    } else if (sender == ui->emuSerEnabled) {
        model_.SerialEmulationEnabled = ui->emuSerEnabled->isChecked() ? 1 : 0;
    } else if (sender == ui->emuSerChoose) {
        if (ui->emuSerChoose->currentIndex() >= 0)
            model_.SerialEmulationType = ui->emuSerChoose->currentData().toInt();
    } else if (sender == ui->codMajorService) {
        model_.ChooseService(ui->codMajorService->currentIndex());
        codTextStale_ = true;
    } else if (sender == ui->codMajorDev) {
        model_.ChooseMajor(ui->codMajorDev->currentIndex());
        codTextStale_ = true;
    } else if (sender == ui->codMinorDev) {
        model_.ChooseMinor(ui->codMajorDev->currentIndex(), ui->codMinorDev->currentIndex());
        codTextStale_ = true;
    } else if (sender == ui->comboQoS) {
        if (ui->comboQoS->currentIndex() >= 0)
            model_.QosMode = ui->comboQoS->currentData().toInt();
    } else if (sender == ui->textQoSLatency) {
        model_.QosLatency = StrToIntDef(ui->textQoSLatency->text(), -1);
        model_.QosLatencyIsNumber = model_.QosLatency != -1;
    } else if (sender == ui->checkManCod) {
        model_.ManualCod = ui->checkManCod->isChecked() ? 1 : 0;
    } else if (sender == ui->codValueBox) {
        model_.TakeTypedClassOfDevice(ui->codValueBox->text());
    }
}
