#include "PairingWizard.h"

#include "WizardPages.h"

PairingWizard::PairingWizard(QWidget* owner)
    : first_(new TformPair1(owner))
    , search_(new TformPairLocal2(owner))
    , local_(new TformPairLocal3(owner))
    , remote_(new TformPairRemote2(owner))
{
    GiveWizardPagesOneSize({first_, search_, local_, remote_});
}

PairingWizard::~PairingWizard()
{
    delete remote_.data();
    delete local_.data();
    delete search_.data();
    delete first_.data();
}
