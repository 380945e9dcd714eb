#include "SearchForms.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& owner3()
{
    static QPointer<QWidget> owner;
    return owner;
}

QPointer<QWidget>& owner4()
{
    static QPointer<QWidget> owner;
    return owner;
}
} // namespace

QWidget* SearchDialogOwner()
{
    return owner3() ? owner3().data() : owner4().data();
}

void CreateGen3SearchForms(QWidget* owner)
{
    owner3() = owner;
}

void DestroyGen3SearchForms()
{
    owner3() = nullptr;
}

void CreateGen4SearchForms(QWidget* owner)
{
    owner4() = owner;
}

void DestroyGen4SearchForms()
{
    owner4() = nullptr;
}
