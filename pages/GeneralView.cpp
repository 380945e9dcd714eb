#include "GeneralView.h"

#include "PageLayout.h"
#include "PrintableText.h"
#include "ui_GeneralPage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {
// The name edits limit what is typed. A longer name from a file is shown whole (its write is then refused
// by the command), and typing cannot make it longer still.
void fitTypingLimit(QLineEdit* edit, int typingLimit, qsizetype length)
{
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(typingLimit, length)));
}

void showName(QLineEdit* edit, int typingLimit, const QString& name)
{
    fitTypingLimit(edit, typingLimit, name.size());
    edit->setText(name);
}
} // namespace

GeneralView::GeneralView(GenSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    ui->artNum->setTextFormat(Qt::PlainText);
    deviceNameLimit_ = ui->genDeviceName->maxLength();
    serviceNameLimit_ = ui->genServName->maxLength();
    ShareColumnWidths({ui->informationLayout, ui->namesLayout}, 1);
    RouteControlEvents(Page(), Page());
    model_.SetObserver(this);
}

GeneralView::~GeneralView()
{
    model_.SetObserver(nullptr);
}

void GeneralView::UpdateView()
{
    const ShowingView showing(*this);
    showName(ui->genDeviceName, deviceNameLimit_, model_.DeviceName);
    showName(ui->genServName, serviceNameLimit_, model_.ServiceName);
    ui->artNum->setText(PrintableText(model_.ArticleNumber)); // the module's text, shown as text
    ui->artNum->setEnabled(model_.ArticleNumberAvailable);
    ui->btAddr->setText(model_.AddressText);
    ui->hwVer->setText(model_.HardwareVersionText);
    ui->prodID->setText(model_.ModelText);
    ui->swVer->setText(model_.SoftwareVersionText);
}

void GeneralView::ControlChanged(QObject* sender)
{
    // What the view's own showing raises marks the page as an edit would, and changes no held value.
    if (ShowingValues()) {
        if (sender == ui->genDeviceName || sender == ui->genServName)
            model_.Modified = 1;
        return;
    }
    if (sender == ui->genDeviceName) {
        model_.DeviceName = ui->genDeviceName->text();
        fitTypingLimit(ui->genDeviceName, deviceNameLimit_, model_.DeviceName.size());
        model_.Modified = 1;
    } else if (sender == ui->genServName) {
        model_.ServiceName = ui->genServName->text();
        fitTypingLimit(ui->genServName, serviceNameLimit_, model_.ServiceName.size());
        model_.Modified = 1;
    }
}
