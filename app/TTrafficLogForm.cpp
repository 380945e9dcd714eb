#include "TTrafficLogForm.h"

#include "Prompts.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const char* const kCaption = QT_TRANSLATE_NOOP("TTrafficLogForm", "Traffic log");
}

TTrafficLogForm::TTrafficLogForm(TrafficLog& log, QWidget* parent)
    : QDialog(parent)
    , log_(log)
{
    setObjectName(QStringLiteral("TTrafficLogForm"));
    setWindowTitle(tr(kCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("trafficText"));
    text_->setAccessibleName(windowTitle());
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setMaximumBlockCount(log_.Capacity());
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("trafficCount"));

    auto* save = new QPushButton(tr("Save..."), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto* clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QStringLiteral("ClearButton"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(save, &QPushButton::clicked, this, &TTrafficLogForm::SaveClick);
    connect(clear, &QPushButton::clicked, this, &TTrafficLogForm::ClearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(760, 420);
    WindowPlacement::KeepSizeForTheRun(*this);

    showCount();
}

TTrafficLogForm::~TTrafficLogForm()
{
    // The callback captures this. While the base class destructors run, hideEvent of this class is
    // no longer reached, so the hook has to go here or the log would call a destroyed window.
    log_.recorded = {};
}

QString TTrafficLogForm::ShownText() const
{
    return text_->toPlainText();
}

void TTrafficLogForm::showEvent(QShowEvent* event)
{
    // Replaces the whole text, so frames recorded while hidden appear and a repeated show event
    // doubles no line.
    showAll();
    log_.recorded = [this] {
        // Takes the newest line by index, so the log must call this after storing the frame: with
        // 3 frames held it is Line(2).
        text_->appendPlainText(log_.Line(log_.Size() - 1));
        showCount();
    };
    QDialog::showEvent(event);
}

void TTrafficLogForm::hideEvent(QHideEvent* event)
{
    log_.recorded = {};
    QDialog::hideEvent(event);
}

void TTrafficLogForm::showAll()
{
    text_->setPlainText(log_.Lines().join(u'\n'));
    // Scrolls to the newest frame; lines appended later keep the view at the bottom as long as it
    // is there.
    text_->moveCursor(QTextCursor::End);
    showCount();
}

void TTrafficLogForm::showCount()
{
    count_->setText(tr("%1 frames (the last %2 are kept)").arg(log_.Size()).arg(log_.Capacity()));
}

void TTrafficLogForm::SaveClick()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    const QString path = Prompts::ChooseSaveFile(this, tr("Save traffic log"), folder,
                                                 tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!log_.SaveTo(path, &error))
        Prompts::Warn(this, tr("Save traffic log"), error);
}

void TTrafficLogForm::ClearClick()
{
    log_.Clear();
    // The hook only appends, so the emptied log has to be copied into the box again.
    showAll();
}
