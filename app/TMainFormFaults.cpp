// The window's part in marking faulty fields: the pages' rules get what they need from other pages, the
// tab of a page with marked fields carries a warning sign, and the status bar names the reason.

#include "CoreTexts.h"
#include "TMainForm.h"
#include "ui_TMainForm.h"

#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

void TMainForm::FieldFaultsMarked(PageView& page, const InputFault* shown)
{
    const std::optional<PageId> id = pageOf(page);
    if (!id)
        return;
    QTabWidget* tabs = ui->PageControl1;
    const int index = tabs->indexOf(tabs_[*id]);
    if (index >= 0) {
        const bool marked = !page.MarkedFaults().empty();
        tabs->setTabIcon(index, marked ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
        tabs->setTabToolTip(index, marked ? CoreTexts::ShownReason(page.MarkedFaults().front()) : QString());
    }
    if (shown) {
        faultShown_ = CoreTexts::ShownReason(*shown);
        faultShownBy_ = *id;
        statusBar()->showMessage(faultShown_);
    } else if (faultShownBy_ == *id && statusBar()->currentMessage() == faultShown_) {
        // Only the reason this page showed goes; a message of something else stays.
        statusBar()->clearMessage();
        faultShown_.clear();
        faultShownBy_.reset();
    }
}
