#include "SearchForms.h"
#include "TformPair1.h"
#include "TformPairLocal2.h"
#include "TformPairLocal3.h"
#include "TformPairRemote2.h"
#include "TinqForm.h"
#include "WizardPages.h"

// The generation-3 search dialog (inqForm) and the wizard's pages (formPair1, formPairLocal2,
// formPairLocal3, formPairRemote2) are created here, in that order, and destroyed in the opposite order.

void CreateGen3SearchForms(QWidget* owner)
{
    inqForm = new TinqForm(owner);
    formPair1 = new TformPair1(owner);
    formPairLocal2 = new TformPairLocal2(owner);
    formPairLocal3 = new TformPairLocal3(owner);
    formPairRemote2 = new TformPairRemote2(owner);
    GiveWizardPagesOneSize({formPair1, formPairLocal2, formPairLocal3, formPairRemote2});
}

void DestroyGen3SearchForms()
{
    delete formPairRemote2;
    formPairRemote2 = nullptr;
    delete formPairLocal3;
    formPairLocal3 = nullptr;
    delete formPairLocal2;
    formPairLocal2 = nullptr;
    delete formPair1;
    formPair1 = nullptr;
    delete inqForm;
    inqForm = nullptr;
}
