#include "TErrorForm.h"

#include "ErrorReportText.h"
#include "Help.h"
#include "Prompts.h"
#include "ui_TErrorForm.h"

#include <QEvent>
#include <QStyle>
#include <QWhatsThis>

namespace {
constexpr int kReadFailureTopic = 120;
constexpr int kWriteFailureTopic = 121;
} // namespace

TErrorForm::TErrorForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TErrorForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->Image1->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    ui->Description->viewport()->setAutoFillBackground(false);
    // Room for a title line and two or three description lines, no more: the dialog keeps a fixed size.
    const QFontMetrics metrics(ui->Description->font());
    ui->Description->setFixedHeight(metrics.lineSpacing() * 4 + 2 * ui->Description->frameWidth() + 8);
    connect(ui->OkButton, &QPushButton::clicked, this, &TErrorForm::OkButtonClick);
    connect(ui->HelpButton, &QPushButton::clicked, this, &TErrorForm::HelpButtonClick);
}

TErrorForm::~TErrorForm() = default;

void TErrorForm::ClearDescription()
{
    ui->Description->clear();
}

void TErrorForm::AddDescriptionLine(const QString& line)
{
    ui->Description->appendPlainText(line);
}

QStringList TErrorForm::DescriptionLines() const
{
    const QString text = ui->Description->toPlainText();
    // Splitting an empty string would give a list holding one empty line, so empty text is handled
    // apart.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// The core's caption, its "Error - " in the window's language.
QString TErrorForm::CaptionText() const
{
    QString caption = ErrorCaption(Category, ErrorCode);
    const QString english = QStringLiteral("Error - ");
    if (caption.startsWith(english))
        caption.replace(0, english.size(), tr("Error - "));
    return caption;
}

QStringList TErrorForm::ReportLines() const
{
    return ErrorReportLines(CaptionText(), ErrorTitle, DescriptionLines());
}

int TErrorForm::HelpTopic() const
{
    // The second-lowest byte selects the topic: 0x0102 gives 1 and the read topic, 0x0205 gives 2
    // and the write topic. Other values, including 0, use ErrorHelpContext.
    const int kind = (ErrorCode >> 8) & 0xFF;
    if (kind == 1)
        return kReadFailureTopic;
    if (kind == 2)
        return kWriteFailureTopic;
    return ErrorHelpContext;
}

void TErrorForm::ShowModal()
{
    Prompts::RunModal(*this);
}

void TErrorForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler so that the text, size and position are in place when QDialog
    // does its own show handling.
    FormShow();
    QDialog::showEvent(event);
}

bool TErrorForm::event(QEvent* event)
{
    if (event->type() == QEvent::EnterWhatsThisMode) {
        // The title bar's help button starts What's This mode; leaving it at once makes that
        // button act like the Help button.
        QWhatsThis::leaveWhatsThisMode();
        HelpButtonClick();
        return true;
    }
    return QDialog::event(event);
}

void TErrorForm::FormShow()
{
    setWindowTitle(CaptionText());
    ui->LabelError->setText(ErrorTitle);
    // The size must be settled first, because centring uses the frame's width and height.
    adjustSize();
    if (parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TErrorForm::OkButtonClick()
{
    accept();
}

// Opens the topic of this showing's fault. Pressing Help again in the same showing opens the same topic.
void TErrorForm::HelpButtonClick()
{
    Help::ShowTopic(HelpTopic(), this);
}
