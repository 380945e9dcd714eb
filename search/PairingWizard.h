#pragma once
// The pairing wizard's four pages, made together as children of `owner` (the main window, on which they
// are centred), all of one size. PairHandler owns one and drives it; the pages exist as long as it does.

#include "TformPair1.h"
#include "TformPairLocal2.h"
#include "TformPairLocal3.h"
#include "TformPairRemote2.h"

#include <QPointer>

class QWidget;

class PairingWizard
{
public:
    explicit PairingWizard(QWidget* owner);
    ~PairingWizard();
    PairingWizard(const PairingWizard&) = delete;
    PairingWizard& operator=(const PairingWizard&) = delete;

    TformPair1& First() { return *first_; }
    TformPairLocal2& SearchPage() { return *search_; }
    TformPairLocal3& LocalPasskey() { return *local_; }
    TformPairRemote2& RemotePasskey() { return *remote_; }

private:
    // The owner may delete the pages before the wizard goes.
    QPointer<TformPair1> first_;
    QPointer<TformPairLocal2> search_;
    QPointer<TformPairLocal3> local_;
    QPointer<TformPairRemote2> remote_;
};
