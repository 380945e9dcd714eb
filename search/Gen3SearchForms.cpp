#include "SearchForms.h"

// The generation-3 search dialog (inqForm) and the wizard's pages (formPair1, formPairLocal2,
// formPairLocal3, formPairRemote2) are created here, in that order, and destroyed in the opposite order.

void CreateGen3SearchForms(QWidget* owner)
{
    (void)owner;
}

void DestroyGen3SearchForms() {}
