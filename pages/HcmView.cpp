#include "HcmView.h"

#include "ui_HcmPage.h"

#include <QComboBox>
#include <QVariant>
#include <QWidget>

HcmView::HcmView(HCMSetHandler& model, QWidget* parent)
    : PageViewOf(model, parent)
    , model_(model)
{
    // Each entry carries the mode it names. The form's entries are shown translated: each is matched with
    // the mode's text in the same translation (the form's own), so the binding holds in every language.
    for (int entry = 0; entry < ui->ComboBoxHCMmode->count(); ++entry)
        for (std::size_t mode = 0; mode < HCMSetHandler::ModeTexts.size(); ++mode)
            if (ui->ComboBoxHCMmode->itemText(entry) ==
                QCoreApplication::translate("HcmPage", HCMSetHandler::ModeTexts[mode]))
                ui->ComboBoxHCMmode->setItemData(entry, static_cast<int>(mode));
    RouteControlEvents(Page(), Page());
    model_.SetObserver(this);
}

HcmView::~HcmView()
{
    model_.SetObserver(nullptr);
}

void HcmView::UpdateView()
{
    const ShowingView showing(*this);
    ui->ComboBoxHCMmode->setCurrentIndex(ui->ComboBoxHCMmode->findData(int{model_.HcmMode}));
}

void HcmView::ControlChanged(QObject* sender)
{
    if (sender != ui->ComboBoxHCMmode)
        return;
    model_.Modified = 1;
    if (ShowingValues())
        return;
    const int entry = ChosenEntry(ui->ComboBoxHCMmode);
    const QVariant mode = entry >= 0 ? ui->ComboBoxHCMmode->itemData(entry) : QVariant();
    model_.ChooseMode(mode.isValid() ? static_cast<std::uint8_t>(mode.toInt()) : HCMSetHandler::NotAllowed);
}
