/*
 * Runs a batch that configures modules on several serial ports and shows its progress, a row per
 * port. StartClick gathers the fields into BatchOptions, gives them to a new BatchRun and connects
 * its signals; from then on the engine drives the window through rowOf, stageChanged, unitEnded,
 * logFailed and finished. The port's name joins a signal to its row, and the row itself carries
 * its shade and whether it shows an outcome. The settings are disabled from StartClick until
 * finished. Closing goes through MayClose, which during a run leaves a callback in
 * closeWhenFinished_ for finished to call.
 */
#include "TProductionForm.h"

#include "CoreTexts.h"
#include "Prompts.h"
#include "TMainForm.h"
#include "UnitValues.h"
#include "WindowPlacement.h"
#include "mSerial.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The window's caption, also the title of its question.
QString Caption()
{
    // The free functions here have no tr of their own; calling the class's keeps their texts in
    // the same translation context as the rest of the window.
    return TProductionForm::tr("Production");
}

// The columns of the units' list.
enum Column
{
    // The order is that of the header labels makeControls gives unitList_; a column moved here has
    // to move there too.
    PortColumn,
    StateColumn,
    AddressColumn,
    NameColumn,
    DetailColumn,
    ColumnCount
};

// What a row's state is drawn as (kept on the row, so the colours follow a change of palette).
enum class Shade
{
    Plain,   // waiting, already configured, skipped
    Running, // connecting, reading, writing, verifying
    Configured,
    Failed
};
// Both roles are stored on PortColumn, whichever columns they affect, and colourRow and
// stageChanged read them from there.
constexpr int kShadeRole = Qt::UserRole + 1;
constexpr int kEndedRole = Qt::UserRole + 2; // the row shows a unit's outcome

// The state column's word for a stage. Ended has none and gives an empty string: stageChanged
// returns before it would ask for it, and unitEnded writes the outcome instead.
QString StageWord(UnitStage stage)
{
    switch (stage) {
    case UnitStage::Waiting:
        return TProductionForm::tr("waiting");
    case UnitStage::Connecting:
        return TProductionForm::tr("connecting");
    case UnitStage::Reading:
        return TProductionForm::tr("reading");
    case UnitStage::Writing:
        return TProductionForm::tr("writing");
    case UnitStage::Verifying:
        return TProductionForm::tr("verifying");
    case UnitStage::Ended:
        break;
    }
    return QString();
}

// The outcome as the window shows it; the log's records keep the core's word (OutcomeWord).
QString ShownOutcome(UnitOutcome outcome)
{
    // Failed leaves the switch for the last return, so every path gives a word.
    switch (outcome) {
    case UnitOutcome::Configured:
        return TProductionForm::tr("configured");
    case UnitOutcome::AlreadyConfigured:
        return TProductionForm::tr("already configured");
    case UnitOutcome::Skipped:
        return TProductionForm::tr("skipped");
    case UnitOutcome::Failed:
        break;
    }
    return TProductionForm::tr("failed");
}

// The two outcomes that leave a module as it was are drawn Plain, like a waiting row; a unit that
// was configured or that failed stands out.
Shade ShadeOf(UnitOutcome outcome)
{
    switch (outcome) {
    case UnitOutcome::Configured:
        return Shade::Configured;
    case UnitOutcome::Failed:
        return Shade::Failed;
    case UnitOutcome::AlreadyConfigured:
    case UnitOutcome::Skipped:
        break;
    }
    return Shade::Plain;
}

// What the detail column says of a unit that ended.
QString EndDetail(const UnitResult& result)
{
    // The parts are gathered first and joined at the end. A configured unit that passed its
    // verification, with 3 differences and a backup b.cfg, reads "verified; 3 settings changed;
    // backup: b.cfg".
    QStringList parts;
    switch (result.outcome) {
    case UnitOutcome::Configured:
        // verified has three states: no value when there is no verification result, true when it
        // matched, false when it found differences.
        if (result.verified.has_value())
            parts << (*result.verified ? TProductionForm::tr("verified")
                                       : TProductionForm::tr("verify found differences"));
        else
            parts << TProductionForm::tr("not verified");
        // A count of 0 adds no part. One change has a text of its own, since %n without a plural
        // translation would read "1 settings changed".
        if (const auto changed = static_cast<int>(result.differences.size()); changed == 1)
            parts << TProductionForm::tr("1 setting changed");
        else if (changed > 1)
            parts << TProductionForm::tr("%n settings changed", nullptr, changed);
        break;
    case UnitOutcome::AlreadyConfigured:
        parts << TProductionForm::tr("holds the recipe; nothing written");
        break;
    case UnitOutcome::Skipped:
        parts << TProductionForm::tr("not in the units file; left untouched");
        break;
    case UnitOutcome::Failed: {
        // The stage and the pages written are the record's own words; a fixed error sentence of the core
        // is shown in the window's language.
        const QString error = CoreTexts::Shown(result.error);
        // Stage "writing" with the error "no answer" gives "writing: no answer". Without a stage
        // the error stands alone, and if that is empty too, the join below drops it.
        parts << (result.stage.isEmpty() ? error : result.stage + QStringLiteral(": ") + error);
        if (!result.written.isEmpty())
            parts << TProductionForm::tr("written: %1").arg(result.written.join(QStringLiteral(", ")));
        // A difference the error already quotes is not said twice. The test looks in the core's
        // own text, not in the shown one, which may be in another language.
        for (const QString& difference : result.verifyDifferences)
            if (!result.error.contains(difference))
                parts << difference;
        break;
    }
    }
    if (!result.backup.isEmpty())
        parts << TProductionForm::tr("backup: %1").arg(QDir::toNativeSeparators(result.backup));
    // "; " between the parts, or a new sentence after one that ends as a sentence (an error's text).
    QString detail;
    // Each part is taken as a copy because its first letter may be changed below.
    for (QString part : parts) {
        // An empty part would leave a separator with nothing after it, and part[0] needs at least
        // one character.
        if (part.isEmpty())
            continue;
        // "writing: no answer." followed by "written: A, B" becomes "writing: no answer. Written:
        // A, B"; without the full stop the two are joined as "writing: no answer; written: A, B".
        if (detail.endsWith(u'.')) {
            part[0] = part[0].toUpper();
            detail += u' ';
        } else if (!detail.isEmpty()) {
            detail += QStringLiteral("; ");
        }
        detail += part;
    }
    return detail;
}

// The state's own colour on a row that is not chosen; a chosen row's text takes the palette's colour for
// text on a selection (a state drawn in Highlight would vanish on it).
class StateDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first: it fills the option from the item, and would otherwise write
        // over the brush set here.
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->state & QStyle::State_Selected) && option->widget)
            option->palette.setBrush(QPalette::HighlightedText,
                                     option->widget->palette().brush(QPalette::HighlightedText));
    }
};

// The relative luminance of WCAG, from 0 for black to 1 for white: each sRGB channel is made
// linear, then weighted, with green counting most. toRgb serves the colours held as HSL, which
// FailedColour makes.
double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The parent owns the new button. The object name is what a style sheet or findChild reaches it
// by; Edit and Label below work the same way.
QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLineEdit* Edit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLabel* Label(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// An edit with its Browse... button beside it.
QHBoxLayout* WithBrowse(QLineEdit* edit, QPushButton* browse)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}
} // namespace

// The result runs from 1 for equal luminance to 21 for black and white. Taking the larger over the
// smaller makes the order of the arguments irrelevant, and the 0.05 keeps the divisor above zero
// when one colour is black.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Gives a red with a contrast of at least 4.5 against the palette's Base. On a white Base the
// starting red has about 4.8 and is returned unchanged; on a black one it has about 4.35 and is
// made lighter.
QColor FailedColour(const QPalette& palette)
{
    constexpr double kWanted = 4.5;
    // The Active group is named outright, so the red does not depend on which group the palette is
    // currently set to.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    QColor red(0xe0, 0x1b, 0x24);
    if (ContrastRatio(red, base) >= kWanted)
        return red;
    // Towards black or towards white, whichever can give the more contrast against this Base, a step of
    // lightness at a time (hue and saturation stay: it remains a red as long as it can).
    const double lb = RelativeLuminance(base);
    // The left side is the contrast black would have against Base, the right side that of white. A
    // white Base gives 21 against 1 and the red goes darker; a black one gives 1 against 21 and it
    // goes lighter. They meet at a luminance of about 0.18.
    const bool darker = (lb + 0.05) / 0.05 >= 1.05 / (lb + 0.05);
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    red.getHslF(&hue, &saturation, &lightness, &alpha);
    // The contrasts of black and white against one Base multiply to 21, so the larger is at least
    // about 4.58 and 4.5 can be reached on any Base. A hundred steps of 0.01 cover the whole range
    // of lightness, which bounds the loop, and the clamp keeps the value within what fromHslF
    // accepts.
    for (int step = 0; step < 100 && ContrastRatio(red, base) < kWanted; ++step) {
        lightness = std::clamp(lightness + (darker ? -0.01F : 0.01F), 0.0F, 1.0F);
        red = QColor::fromHslF(hue, saturation, lightness);
    }
    return red;
}

// makeControls has to come before the show calls and setEditable, which use the controls it
// creates. The log path is shown from here because makeControls fills log_ before it connects
// textChanged, so that first text raises no update. setEditable(true) leaves Start on and Stop
// off.
TProductionForm::TProductionForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TProductionForm"));
    setWindowTitle(Caption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    makeControls();
    resize(980, 660);
    WindowPlacement::KeepSizeForTheRun(*this);
    showCounts();
    showLogPath(log_->text().trimmed());
    setEditable(true);
}

TProductionForm::~TProductionForm()
{
    if (run_) { // the engine's own end: it stops and waits for the units in progress
        // The signals are cut before the engine goes: what it reports while it ends would
        // otherwise call unitEnded or finished on a form that is being destroyed.
        run_->disconnect(this);
        run_.reset();
    }
}

// Builds the controls, lays them out and connects them. The widgets get the dialog or one of its
// boxes as parent, so Qt deletes them with the window; the members are plain pointers to them.
void TProductionForm::makeControls()
{
    // The recipe, the units' own values, the options, the log.
    auto* recipeBox = new QGroupBox(tr("Recipe"), this);
    recipe_ = Edit("RecipeEdit", recipeBox);
    auto* recipeBrowse = Button(tr("Browse..."), "RecipeBrowseButton", recipeBox);
    nameTemplate_ = Edit("NameTemplateEdit", recipeBox);
    serviceTemplate_ = Edit("ServiceTemplateEdit", recipeBox);
    for (QLineEdit* edit : {nameTemplate_, serviceTemplate_})
        edit->setPlaceholderText(tr("as the recipe has it"));
    hint_ = Label("TemplateHint", recipeBox);
    QLabel* hint = hint_;
    hint->setText(tr("{n:03} the unit's number with 3 digits (007), {n} without zeros,\n"
                     "{addr} the module's address, {addr4} its last 4 digits, {port} the port"));
    hint->setForegroundRole(QPalette::PlaceholderText);
    first_ = new QSpinBox(recipeBox);
    first_->setObjectName(QStringLiteral("FirstNumberBox"));
    first_->setRange(0, 999999999);
    first_->setValue(1);
    units_ = Edit("UnitsEdit", recipeBox);
    units_->setPlaceholderText(tr("none: every module gets the recipe"));
    auto* unitsBrowse = Button(tr("Browse..."), "UnitsBrowseButton", recipeBox);
    verify_ = new QCheckBox(tr("&Verify after writing"), recipeBox);
    verify_->setObjectName(QStringLiteral("VerifyCheck"));
    verify_->setChecked(true);
    force_ = new QCheckBox(tr("&Force the write"), recipeBox);
    force_->setObjectName(QStringLiteral("ForceCheck"));
    force_->setToolTip(tr("Write also a module that holds the recipe and its values already."));
    advanced_ = new QCheckBox(tr("A&dvanced settings"), recipeBox);
    advanced_->setObjectName(QStringLiteral("AdvancedCheck"));
    watch_ = new QCheckBox(tr("&Watch for new modules"), recipeBox);
    watch_->setObjectName(QStringLiteral("WatchCheck"));
    watch_->setToolTip(tr("Keep going until Stop: a module that appears on a port is configured once."));
    log_ = Edit("LogEdit", recipeBox);
    log_->setPlaceholderText(tr("none: no log is kept"));
    // Without an existing documents folder the field stays empty, and an empty field means that no
    // log is kept.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        log_->setText(
            QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("kestrava-production.jsonl"))));
    auto* logBrowse = Button(tr("Browse..."), "LogBrowseButton", recipeBox);

    // The boxes were created in the order verify, force, advanced, watch, which Tab would follow.
    // Moving advanced to just after verify gives verify, advanced, force, watch, the order of this
    // grid's rows.
    auto* options = new QGridLayout;
    options->addWidget(verify_, 0, 0);
    options->addWidget(advanced_, 0, 1);
    options->addWidget(force_, 1, 0);
    options->addWidget(watch_, 1, 1);
    // Tab goes through the options row by row, as they are read.
    setTabOrder(verify_, advanced_);
    auto* form = new QFormLayout(recipeBox);
    // A caption whose mnemonic takes the focus to its field.
    const auto captioned = [recipeBox](const QString& text, QWidget* field) {
        auto* caption = new QLabel(text, recipeBox);
        caption->setBuddy(field);
        return caption;
    };
    // The letters after the ampersands differ across the whole window, buttons and check boxes
    // included (here i, n, m, u, e and l). A letter used twice would make its shortcut ambiguous,
    // so a new caption needs a free one.
    form->addRow(captioned(tr("Settings f&ile:"), recipe_), WithBrowse(recipe_, recipeBrowse));
    form->addRow(captioned(tr("Device &name:"), nameTemplate_), nameTemplate_);
    form->addRow(captioned(tr("Service na&me:"), serviceTemplate_), serviceTemplate_);
    form->addRow(QString(), hint);
    form->addRow(captioned(tr("First n&umber:"), first_), first_);
    form->addRow(captioned(tr("Units fil&e (CSV):"), units_), WithBrowse(units_, unitsBrowse));
    form->addRow(tr("Options:"), options);
    form->addRow(captioned(tr("&Log file:"), log_), WithBrowse(log_, logBrowse));

    // The ports: every USB serial port found, and any other added by name.
    auto* portsBox = new QGroupBox(tr("Ports"), this);
    ports_ = new QTreeWidget(portsBox);
    ports_->setObjectName(QStringLiteral("PortList"));
    ports_->setHeaderLabels({tr("Port"), tr("Description")});
    ports_->setAccessibleName(tr("Ports"));
    ports_->setRootIsDecorated(false);
    ports_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    portName_ = Edit("PortNameEdit", portsBox);
    portName_->setPlaceholderText(tr("a port by name"));
    // This field has no caption of its own, so its hint serves as its accessible name. The name is
    // a copy and stays when setEditable takes the hint away during a run.
    portName_->setAccessibleName(portName_->placeholderText());
    // Room for a device's name and for the hint whole, in any language.
    const QFontMetrics metrics = portName_->fontMetrics();
    portName_->setMinimumWidth(std::max(metrics.horizontalAdvance(QStringLiteral("/dev/ttyUSB10")),
                                        metrics.horizontalAdvance(portName_->placeholderText())) +
                               16);
    auto* addPort = Button(tr("&Add"), "AddPortButton", portsBox);
    auto* refresh = Button(tr("&Refresh"), "RefreshPortsButton", portsBox);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(portName_, 1);
    portRow->addWidget(addPort);
    portRow->addWidget(refresh);
    auto* portsLayout = new QVBoxLayout(portsBox);
    portsLayout->addWidget(ports_, 1);
    portsLayout->addLayout(portRow);

    // The run: a row per port, the counts, the log, the buttons.
    unitList_ = new QTreeWidget(this);
    unitList_->setObjectName(QStringLiteral("UnitList"));
    unitList_->setHeaderLabels({tr("Port"), tr("State"), tr("Address"), tr("Unit name"), tr("Detail")});
    unitList_->setAccessibleName(tr("Units"));
    unitList_->setRootIsDecorated(false);
    unitList_->setUniformRowHeights(true);
    // The four short columns take the width of their contents and Detail, the last one, takes what
    // remains.
    for (int column : {PortColumn, StateColumn, AddressColumn, NameColumn})
        unitList_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    unitList_->header()->setStretchLastSection(true);
    // Brings the list's palette changes to eventFilter, where the rows are coloured again.
    unitList_->installEventFilter(this);
    // A view does not take ownership of its delegate, so the list is given as the parent that
    // deletes it.
    unitList_->setItemDelegateForColumn(StateColumn, new StateDelegate(unitList_));
    // The chosen row's detail whole (the column shows what fits).
    unitDetail_ = Label("UnitDetail", this);
    unitDetail_->setWordWrap(true);
    unitDetail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    unitDetail_->hide();
    // The slot ignores the items the signal passes and asks the list for its current one, so
    // StartClick and unitEnded can call it directly as well.
    connect(unitList_, &QTreeWidget::currentItemChanged, this, &TProductionForm::showUnitDetail);

    configured_ = Label("ConfiguredCount", this);
    alreadyConfigured_ = Label("AlreadyConfiguredCount", this);
    skipped_ = Label("SkippedCount", this);
    failed_ = Label("FailedCount", this);
    auto* counts = new QHBoxLayout;
    for (QLabel* count : {configured_, alreadyConfigured_, skipped_, failed_})
        counts->addWidget(count);
    counts->addStretch();
    runState_ = Label("RunState", this);
    counts->addWidget(runState_);
    logShown_ = Label("LogShown", this);
    logShown_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_ = Label("ProductionError", this);
    error_->setWordWrap(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until showError has a text; ErrorText goes by this visibility.
    error_->hide();

    start_ = Button(tr("&Start"), "StartButton", this);
    stop_ = Button(tr("S&top"), "StopButton", this);
    auto* close = Button(tr("&Close"), "CloseButton", this);
    start_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logShown_, 1);
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    top->addWidget(recipeBox, 3);
    top->addWidget(portsBox, 2);
    portsBox->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(unitList_, 1);
    layout->addWidget(unitDetail_);
    layout->addLayout(counts);
    layout->addWidget(error_);
    layout->addLayout(buttons);

    // Disabling these two boxes disables everything inside them, which is how setEditable locks
    // the settings. A setting placed outside them would stay open during a run.
    settingsControls_ = {recipeBox, portsBox};

    connect(recipeBrowse, &QPushButton::clicked, this, &TProductionForm::browseRecipe);
    connect(unitsBrowse, &QPushButton::clicked, this, &TProductionForm::browseUnits);
    connect(logBrowse, &QPushButton::clicked, this, &TProductionForm::browseLog);
    connect(addPort, &QPushButton::clicked, this, &TProductionForm::addTypedPort);
    connect(portName_, &QLineEdit::returnPressed, this, &TProductionForm::addTypedPort);
    connect(refresh, &QPushButton::clicked, this, &TProductionForm::RefreshPorts);
    // Before a run, the log shown is the one the run will write.
    connect(log_, &QLineEdit::textChanged, this, [this](const QString& path) {
        // SetLogFile can still change the field while a run goes on; the path shown then stays
        // that of the run.
        if (!Running())
            showLogPath(path.trimmed());
    });
    connect(start_, &QPushButton::clicked, this, &TProductionForm::StartClick);
    connect(stop_, &QPushButton::clicked, this, &TProductionForm::StopClick);
    // close leads to closeEvent, so this button asks the same question during a run as the
    // window's close box.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// ---------------------------------------------------------------------------------------------------------
// The ports

void TProductionForm::RefreshPorts()
{
    if (Running())
        return; // the list is the run's until it ends
    // The list is built anew below, so the check marks are first put aside by device name. A
    // device that was listed before gets its mark back; one seen for the first time gets the
    // default its add call passes.
    QHash<QString, Qt::CheckState> checks;
    for (int i = 0; i < ports_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ports_->topLevelItem(i);
        checks.insert(item->text(0), item->checkState(0));
    }
    // portInUse may be unset, and then no port counts as taken.
    const QString inUse = portInUse ? portInUse() : QString();
    ports_->clear();
    const auto add = [&](const QString& device, const QString& description, bool checkedByDefault) {
        auto* item = new QTreeWidgetItem(ports_, {device, description});
        // Both names go through RealDeviceName before they are compared, as in StartClick. An
        // empty inUse is ruled out first, so it can match no device.
        const bool busy =
            !inUse.isEmpty() && mSerial::RealDeviceName(device) == mSerial::RealDeviceName(inUse);
        // A busy port stays in view but without ItemIsEnabled. That flag is the mark the other
        // methods go by: CheckedPorts leaves such a row out and AddPort does not check it.
        item->setFlags(busy ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(0, busy ? Qt::Unchecked
                                    : checks.value(device, checkedByDefault ? Qt::Checked : Qt::Unchecked));
        if (busy)
            item->setText(1, tr("in use by the main window"));
    };
    for (const SerialPortEntry& port : mSerial::AvailablePorts()) {
        // A port without USB ids appears only if it was added by name. A port that was added by
        // name is left to the loop below, so that it is not listed twice.
        if (!port.hasUsbIds || addedPorts_.contains(port.device))
            continue;
        QStringList description;
        // A manufacturer equal to the description is not repeated. Description "USB UART", the
        // same manufacturer and serial number A1 give "USB UART, serial number A1".
        for (const QString& part : {port.description, port.manufacturer})
            if (!part.isEmpty() && !description.contains(part))
                description << part;
        if (!port.serialNumber.isEmpty())
            description << tr("serial number %1").arg(port.serialNumber);
        add(port.device, description.join(QStringLiteral(", ")), true);
    }
    for (const QString& device : addedPorts_)
        add(device, tr("added by name"), true);
}

// Checks or unchecks a port by name and lists it first if it is not there. Blanks around the name
// are dropped; an empty name, or a call during a run, does nothing.
void TProductionForm::AddPort(const QString& device, bool checked)
{
    const QString name = device.trimmed();
    if (name.isEmpty() || Running())
        return;
    // The search goes by the exact text of the first column, which covers ports found and ports
    // added alike, so a device already listed does not enter addedPorts_.
    const auto listed = [this, &name]() -> QTreeWidgetItem* {
        for (int i = 0; i < ports_->topLevelItemCount(); ++i)
            if (ports_->topLevelItem(i)->text(0) == name)
                return ports_->topLevelItem(i);
        return nullptr;
    };
    QTreeWidgetItem* item = listed();
    if (!item) {
        addedPorts_ << name;
        // RefreshPorts deletes the old items and makes new ones, so the row has to be looked up
        // again and no earlier item pointer may be used after it.
        RefreshPorts();
        item = listed();
    }
    if (item && (item->flags() & Qt::ItemIsEnabled))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TProductionForm::addTypedPort()
{
    AddPort(portName_->text(), true);
    portName_->clear();
}

// Gives the checked devices in the order of the list. The enabled flag is tested as well, which
// leaves out the port the main window uses.
QStringList TProductionForm::CheckedPorts() const
{
    QStringList checked;
    for (int i = 0; i < ports_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ports_->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState(0) == Qt::Checked)
            checked << item->text(0);
    }
    return checked;
}

// The list is the system's as the window opens (a port plugged in meanwhile is there).
void TProductionForm::showEvent(QShowEvent* event)
{
    // Runs at each showing of the window and keeps the marks already made; during a run
    // RefreshPorts returns without touching the list.
    RefreshPorts();
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------------------------------------
// The choices

BatchOptions TProductionForm::Options() const
{
    BatchOptions options;
    options.ports = CheckedPorts();
    options.watch = watch_->isChecked();
    options.advanced = advanced_->isChecked();
    options.verify = verify_->isChecked();
    options.force = force_->isChecked();
    // The three paths are trimmed, while the two name templates go exactly as typed, blanks
    // included.
    options.recipe = recipe_->text().trimmed();
    options.nameTemplate = nameTemplate_->text();
    options.serviceNameTemplate = serviceTemplate_->text();
    options.first = first_->value();
    options.unitsFile = units_->text().trimmed();
    options.logFile = log_->text().trimmed();
    return options;
}

void TProductionForm::SetRecipe(const QString& path)
{
    recipe_->setText(QDir::toNativeSeparators(path));
}

void TProductionForm::SetNameTemplate(const QString& text)
{
    nameTemplate_->setText(text);
}

void TProductionForm::SetLogFile(const QString& path)
{
    log_->setText(QDir::toNativeSeparators(path));
}

// Where a file dialog opens: the folder of the current path if that folder exists, even when the
// file does not, then the documents folder, then the home folder.
QString TProductionForm::startFolder(const QString& current) const
{
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void TProductionForm::browseRecipe()
{
    // The filter's text is translated in TMainForm's context, where its translation belongs. An
    // empty answer from the dialog leaves the field as it was.
    const QString chosen = Prompts::ChooseOpenFile(this, tr("Recipe"), startFolder(recipe_->text()),
                                                   TMainForm::tr(kSettingsFilter));
    if (!chosen.isEmpty())
        SetRecipe(chosen);
}

void TProductionForm::browseUnits()
{
    const QString chosen = Prompts::ChooseOpenFile(this, tr("Units file"), startFolder(units_->text()),
                                                   tr("CSV files (*.csv);;All files (*.*)"));
    if (!chosen.isEmpty())
        units_->setText(QDir::toNativeSeparators(chosen));
}

// The log is appended to: choosing a file that exists keeps its records (and the numbers they hold).
void TProductionForm::browseLog()
{
    const QString chosen = Prompts::ChooseSaveFile(this, tr("Log file"), startFolder(log_->text()),
                                                   tr("Production logs (*.jsonl);;All files (*.*)"));
    if (!chosen.isEmpty())
        SetLogFile(chosen);
}

// ---------------------------------------------------------------------------------------------------------
// The run

void TProductionForm::showError(const QString& text)
{
    error_->setText(text);
    // The label's own palette is copied and only its text colour replaced. changeEvent calls this
    // again with the same text to get a red that fits a new palette.
    QPalette palette = error_->palette();
    palette.setColor(QPalette::WindowText, FailedColour(this->palette()));
    error_->setPalette(palette);
    error_->setVisible(!text.isEmpty());
}

QString TProductionForm::ErrorText() const
{
    // isVisible is also false while the window itself is hidden, and the text is then empty too.
    return error_->isVisible() ? error_->text() : QString();
}

// While a run goes on, its choices are off. (An empty field's hint goes meanwhile: a style may draw a
// disabled hint as dark as a value.)
void TProductionForm::setEditable(bool editable)
{
    // The name of a dynamic property that keeps a field's hint while the field is off.
    constexpr char kHint[] = "hintWhileEditable";
    for (QWidget* control : settingsControls_) {
        control->setEnabled(editable);
        for (QLineEdit* edit : control->findChildren<QLineEdit*>()) {
            // Only a hint that is there is put aside, so a second call with false cannot replace
            // the kept one with an empty text. The search also finds the edit inside the number
            // box, which has no hint and is passed over.
            if (!editable && !edit->placeholderText().isEmpty()) {
                edit->setProperty(kHint, edit->placeholderText());
                edit->setPlaceholderText(QString());
            } else if (editable && edit->property(kHint).isValid()) {
                // Setting an invalid QVariant removes the property, so the hint is put back once.
                // The first call, from the constructor, finds no property and changes no field's
                // hint.
                edit->setPlaceholderText(edit->property(kHint).toString());
                edit->setProperty(kHint, QVariant());
            }
        }
    }
    // The hint in the colour of hints, and greyed as the rest while off (a style may draw a disabled hint
    // darker than disabled text).
    hint_->setForegroundRole(editable ? QPalette::PlaceholderText : QPalette::WindowText);
    start_->setEnabled(editable);
    stop_->setEnabled(!editable);
}

// Nothing of the last run's rows and counts is cleared until Prepare has succeeded, so a refused
// start leaves them in view with the error below them.
void TProductionForm::StartClick()
{
    if (Running())
        return;
    showError(QString());
    const QString inUse = portInUse ? portInUse() : QString();
    BatchOptions options = Options();
    if (!inUse.isEmpty()) // taken by the main window since the list was made
        options.ports.removeIf([&inUse](const QString& port) {
            return mSerial::RealDeviceName(port) == mSerial::RealDeviceName(inUse);
        });
    // Tested after the removal above: if the only checked port has just been taken by the main
    // window, the run does not start.
    if (options.ports.isEmpty()) {
        showError(tr("Choose the ports to configure: check them in the list or add one by name."));
        return;
    }
    run_.reset(); // the last run's engine, finished
    auto run = std::make_unique<BatchRun>();
    QString error;
    int exitCode = 0;
    // The engine is still a local here. A failed Prepare deletes it on return, and run_ stays
    // empty.
    if (!run->Prepare(options, &error, &exitCode)) {
        showError(CoreTexts::Shown(error));
        return;
    }
    run_ = std::move(run);
    // The signals are connected before Start, so that none is missed. PortAdded needs only rowOf's
    // effect of making the row, and its result is dropped.
    connect(run_.get(), &BatchRun::PortAdded, this, [this](const QString& port) { rowOf(port); });
    connect(run_.get(), &BatchRun::StageChanged, this, &TProductionForm::stageChanged);
    connect(run_.get(), &BatchRun::UnitEnded, this, &TProductionForm::unitEnded);
    connect(run_.get(), &BatchRun::LogFailed, this, &TProductionForm::logFailed);
    connect(run_.get(), &BatchRun::Finished, this, &TProductionForm::finished);

    unitList_->clear();
    // Clearing the list took the current row away, and with it the detail that was shown.
    showUnitDetail();
    counts_ = {};
    showCounts();
    // The ports known at the start get their waiting rows at once and in the run's order; one that
    // turns up later gets its row through PortAdded or its first stage.
    for (const QString& port : run_->Ports())
        rowOf(port);
    showLogPath(options.logFile);
    const qsizetype ports = run_->Ports().size();
    runState_->setText(ports == 1 ? tr("Running on 1 port")
                                  : tr("Running on %n ports", nullptr, static_cast<int>(ports)));
    // The state and the controls are switched before Start, so whatever Start reports already
    // finds the window in its running state.
    running_ = true;
    setEditable(false);
    run_->Start();
}

// Asks the engine to stop and returns at once. The units in progress go on reporting, and the
// settings open again only in finished. A second call while the run is stopping does nothing.
void TProductionForm::StopClick()
{
    if (!Running() || run_->Stopping())
        return;
    run_->Stop();
    stop_->setEnabled(false);
    runState_->setText(tr("Stopping: the units in progress are finished"));
}

// Finds a port's row by its name or makes one, so a signal about a port not yet listed still has
// its place. A new row waits, is Plain, and has no kEndedRole, which reads as false.
QTreeWidgetItem* TProductionForm::rowOf(const QString& port)
{
    for (int i = 0; i < unitList_->topLevelItemCount(); ++i)
        if (unitList_->topLevelItem(i)->text(PortColumn) == port)
            return unitList_->topLevelItem(i);
    auto* row = new QTreeWidgetItem(unitList_);
    row->setText(PortColumn, port);
    row->setText(StateColumn, StageWord(UnitStage::Waiting));
    row->setData(PortColumn, kShadeRole, static_cast<int>(Shade::Plain));
    colourRow(row);
    return row;
}

void TProductionForm::stageChanged(const QString& port, UnitStage stage, const QString& detail)
{
    QTreeWidgetItem* row = rowOf(port);
    if (stage == UnitStage::Ended)
        return; // the unit's outcome follows (UnitEnded)
    // Traced for a watched port: its row shows "configured" and kEndedRole is true. Waiting comes
    // and changes nothing. Then Connecting comes for the next module: the address, name and detail
    // are emptied, the mark goes, and the state reads "connecting".
    const bool ended = row->data(PortColumn, kEndedRole).toBool();
    if (stage == UnitStage::Waiting && ended)
        return;  // watching: the last unit's outcome stays in view until the next module answers
    if (ended) { // the next unit on the port: the last one's values go
        for (int column : {AddressColumn, NameColumn, DetailColumn}) {
            row->setText(column, QString());
            row->setToolTip(column, QString());
        }
        row->setData(PortColumn, kEndedRole, false);
    }
    row->setText(StateColumn, StageWord(stage));
    // While a unit is written, the detail is its name; once the module is read, its address.
    if (!detail.isEmpty()) {
        // The stage tells a name from the rest. In other stages a text that NormalisedAddress
        // accepts is put in the address column in the form it returns, and anything else is shown
        // as detail.
        if (stage == UnitStage::Writing || stage == UnitStage::Verifying)
            row->setText(NameColumn, detail);
        else if (const std::optional<QString> address = NormalisedAddress(detail))
            row->setText(AddressColumn, *address);
        else
            row->setText(DetailColumn, detail);
    }
    // Set before colourRow, which takes the shade from the row and not as an argument.
    row->setData(PortColumn, kShadeRole,
                 static_cast<int>(stage == UnitStage::Waiting ? Shade::Plain : Shade::Running));
    colourRow(row);
}

void TProductionForm::unitEnded(const UnitResult& result)
{
    QTreeWidgetItem* row = rowOf(result.port);
    row->setText(StateColumn, ShownOutcome(result.outcome));
    // An empty address or name in the result does not wipe out what an earlier stage has put in
    // the row. The detail, in contrast, is replaced whatever it was.
    if (!result.address.isEmpty())
        row->setText(AddressColumn, result.address);
    if (!result.deviceName.isEmpty())
        row->setText(NameColumn, result.deviceName);
    row->setText(DetailColumn, EndDetail(result));
    row->setToolTip(DetailColumn, row->text(DetailColumn));
    // The label below the list copies the chosen row's detail, so it is refreshed after the new
    // text is set, and only if this is that row.
    if (row == unitList_->currentItem())
        showUnitDetail();
    row->setData(PortColumn, kShadeRole, static_cast<int>(ShadeOf(result.outcome)));
    // From here the row keeps this outcome through further Waiting stages, until another stage
    // begins the next unit.
    row->setData(PortColumn, kEndedRole, true);
    colourRow(row);
    // The counts are of units, not of rows: a watched port that has configured three modules has
    // one row and adds 3 to Configured.
    switch (result.outcome) {
    case UnitOutcome::Configured:
        ++counts_.configured;
        break;
    case UnitOutcome::AlreadyConfigured:
        ++counts_.alreadyConfigured;
        break;
    case UnitOutcome::Skipped:
        ++counts_.skipped;
        break;
    case UnitOutcome::Failed:
        ++counts_.failed;
        QApplication::beep();
        break;
    }
    showCounts();
}

// Changes only the window: no Stop is sent from here, and the settings stay locked until finished.
void TProductionForm::logFailed(const QString& error)
{
    showError(tr("The log cannot take the records: %1 The run stops.").arg(CoreTexts::Shown(error)));
    QApplication::beep();
    runState_->setText(tr("Stopping: the units in progress are finished"));
    stop_->setEnabled(false);
}

void TProductionForm::finished()
{
    // Cleared before RunFinished is raised and the callback is called, so both find the run over.
    // run_ itself is kept, since this slot runs inside a signal of that engine; StartClick or the
    // destructor lets go of it.
    running_ = false;
    setEditable(true);
    runState_->setText(tr("Finished"));
    QApplication::beep();
    Q_EMIT RunFinished();
    if (closeWhenFinished_) {
        // The callback is moved to a local and the member emptied before the call, so it runs once
        // and a later run starts with no closing pending. No member is touched after the call.
        const std::function<void()> closed = std::exchange(closeWhenFinished_, {});
        // hide raises no close event, so MayClose is not asked again.
        hide();
        closed();
    }
}

// Shows the chosen row's detail with its port in front, for example "COM3: verified; 2 settings
// changed". With no chosen row, or one without detail, the label is emptied and hidden and takes
// no room.
void TProductionForm::showUnitDetail()
{
    const QTreeWidgetItem* row = unitList_->currentItem();
    const QString detail = row ? row->text(DetailColumn) : QString();
    unitDetail_->setText(detail.isEmpty() ? QString()
                                          : row->text(PortColumn) + QStringLiteral(": ") + detail);
    unitDetail_->setVisible(!detail.isEmpty());
}

void TProductionForm::showCounts()
{
    configured_->setText(tr("Configured: %n", nullptr, counts_.configured));
    alreadyConfigured_->setText(tr("Already configured: %n", nullptr, counts_.alreadyConfigured));
    skipped_->setText(tr("Skipped: %n", nullptr, counts_.skipped));
    failed_->setText(tr("Failed: %n", nullptr, counts_.failed));
    QPalette palette = failed_->palette();
    // The ordinary colour is set back explicitly when the count is 0, or the red of an earlier run
    // would remain.
    palette.setColor(QPalette::WindowText, counts_.failed > 0 ? FailedColour(this->palette())
                                                              : this->palette().color(QPalette::WindowText));
    failed_->setPalette(palette);
}

void TProductionForm::showLogPath(const QString& path)
{
    // A relative path is shown in full, resolved against the program's working folder, so the user
    // sees where the file really is.
    logShown_->setText(path.isEmpty()
                           ? tr("Log: none")
                           : tr("Log: %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

// The state's words in the colour of the state: the palette's Highlight for a unit configured, its Link
// for one in progress, a red readable on Base for one that failed.
void TProductionForm::colourRow(QTreeWidgetItem* row) const
{
    // The colours come from the list's palette, not the window's: the rows are drawn on the list's
    // Base.
    const QPalette& palette = unitList_->palette();
    QBrush brush;
    switch (static_cast<Shade>(row->data(PortColumn, kShadeRole).toInt())) {
    case Shade::Plain:
        // The brush stays empty for Plain. Setting an empty foreground removes the one an earlier
        // state left, and the text returns to the list's usual colour.
        break;
    case Shade::Running:
        brush = palette.brush(QPalette::Link);
        break;
    case Shade::Configured:
        brush = palette.brush(QPalette::Highlight);
        break;
    case Shade::Failed:
        brush = FailedColour(palette);
        break;
    }
    row->setForeground(StateColumn, brush);
    QFont font = row->font(StateColumn);
    // A state other than Plain is also bold, so it can be told without its colour. The weight is
    // set both ways because the same row goes from one state to another.
    font.setBold(row->data(PortColumn, kShadeRole).toInt() != static_cast<int>(Shade::Plain));
    row->setFont(StateColumn, font);
}

void TProductionForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The window can get a palette change before makeControls has made error_, and there is then
    // nothing to colour.
    if (event->type() != QEvent::PaletteChange || !error_)
        return;
    // The reds were worked out for the old Base and are set on the labels as fixed colours, so
    // they have to be computed again.
    showCounts();
    if (error_->isVisible())
        showError(error_->text());
}

// The rows' colours are the list's palette's: they follow it when it changes (the window's palette reaches
// the list after the window's own change event).
bool TProductionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == unitList_ && event->type() == QEvent::PaletteChange)
        for (int i = 0; i < unitList_->topLevelItemCount(); ++i)
            colourRow(unitList_->topLevelItem(i));
    // The event is passed on and not consumed, so the list still handles its own palette change.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Closing

bool TProductionForm::MayClose(const std::function<void()>& closed)
{
    // True means that the caller may close at once. During a run the answer is false whatever the
    // user chooses, because the units in progress are finished first.
    if (!Running())
        return true;
    if (closeWhenFinished_)
        return false; // asked already: the window closes once the run has ended
    if (!Prompts::AskYesNo(this, Caption(),
                           tr("A production run is going on.\n\nStop it? The units in progress are finished "
                              "first, then the window closes.")))
        return false;
    // A callback that is not empty is also the mark that closing is pending. A caller that passes
    // none therefore gets one that does nothing, or finished would not hide the window.
    closeWhenFinished_ = closed ? closed : std::function<void()>([] {});
    StopClick();
    return false;
}

// Escape closes the window as its close box does: during a run, with the question.
void TProductionForm::reject()
{
    // QDialog hides the window on Escape without a close event, so closeEvent alone would not
    // catch this way out.
    if (MayClose())
        QDialog::reject();
}

void TProductionForm::closeEvent(QCloseEvent* event)
{
    // The base closeEvent is not called: QDialog's own would call reject, and with it MayClose a
    // second time.
    if (MayClose()) {
        event->accept();
        return;
    }
    event->ignore();
}
