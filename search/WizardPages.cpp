#include "WizardPages.h"

#include "WindowPlacement.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace {
// Each step opens where the one before it was: centred on the main window, wherever that is now.
class CentredAtEveryShowing final : public QObject
{
public:
    explicit CentredAtEveryShowing(QDialog& page)
        : QObject(&page)
        , page_(page)
    {
        page.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &page_ && event->type() == QEvent::Show)
            PlaceWizardPage(page_);
        return false;
    }

private:
    QDialog& page_;
};
} // namespace

// A page smaller than the largest keeps its group at its own height, at the top; the room left goes
// above the page's buttons, which stay at the bottom.
static void keepContentsAtTheTop(QDialog& page)
{
    auto* layout = qobject_cast<QBoxLayout*>(page.layout());
    if (!layout || layout->count() < 2)
        return;
    for (int i = 0; i < layout->count(); ++i)
        if (auto* group = qobject_cast<QGroupBox*>(layout->itemAt(i)->widget())) {
            QSizePolicy policy = group->sizePolicy();
            policy.setVerticalPolicy(QSizePolicy::Maximum);
            group->setSizePolicy(policy);
        }
    layout->insertStretch(layout->count() - 1, 1);
}

void GiveWizardPagesOneSize(std::initializer_list<QDialog*> pages)
{
    QSize largest;
    for (QDialog* page : pages) {
        // The pages' layouts would size each page to its own contents again at every showing.
        if (QLayout* layout = page->layout())
            layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        page->ensurePolished();
        largest = largest.expandedTo(page->sizeHint()).expandedTo(page->minimumSizeHint());
    }
    for (QDialog* page : pages) {
        keepContentsAtTheTop(*page);
        page->setFixedSize(largest);
        new CentredAtEveryShowing(*page);
    }
}

void PlaceWizardPage(QDialog& page)
{
    if (const QWidget* owner = page.parentWidget())
        WindowPlacement::CentreOn(page, *owner->window());
}
namespace {
class DefaultFollowsEnabled final : public QObject
{
public:
    DefaultFollowsEnabled(QPushButton& finish, QPushButton& otherwise)
        : QObject(&finish)
        , finish_(finish)
        , otherwise_(otherwise)
    {
        finish.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &finish_ && event->type() == QEvent::EnabledChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        const bool finishing = finish_.isEnabled();
        otherwise_.setDefault(!finishing);
        finish_.setDefault(finishing);
    }
    QPushButton& finish_;
    QPushButton& otherwise_;
};
} // namespace

void MakeFinishDefaultWhenEnabled(QPushButton& finish, QPushButton& otherwise)
{
    new DefaultFollowsEnabled(finish, otherwise);
}
