#include "SearchForms.h"
#include "TinqFormv4_0.h"

// The generation-4 search dialog (inqFormv4_0) is created here and destroyed again.

void CreateGen4SearchForms(QWidget* owner)
{
    inqFormv4_0 = new TinqFormv4_0(owner);
}

void DestroyGen4SearchForms()
{
    delete inqFormv4_0;
    inqFormv4_0 = nullptr;
}
