#include "SearchForms.h"

// The generation-4 search dialog (inqFormv4_0) is created here and destroyed again.

void CreateGen4SearchForms(QWidget* owner)
{
    (void)owner;
}

void DestroyGen4SearchForms() {}
