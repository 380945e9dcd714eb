#include "InquiryHandler.h"

#include "Prompts.h"
#include "TinqForm.h"

namespace {
using SearchLoop::CanceledText;
using SearchLoop::CancelingText;
} // namespace

InquiryHandler::InquiryHandler() = default;

InquiryHandler::~InquiryHandler()
{
    delete dialog_.data();
}

int InquiryHandler::SetCommunicator(Communicator* communicator)
{
    search_.SetCommunicator(communicator);
    return 1;
}

TinqForm& InquiryHandler::Dialog()
{
    if (!dialog_) {
        dialog_ = new TinqForm(owner_.data());
        dialog_->Follow(search_);
        QObject::connect(dialog_, &RequestDialog::Requested, dialog_, [this](int code) {
            request_ = code;
            actOnRequest();
        });
    }
    return *dialog_;
}

// Clears the list, asks the module for a new inquiry and shows the search running.
void InquiryHandler::startSearch()
{
    Dialog().ShowSearchStarted();
    search_.Start();
}

int InquiryHandler::SearchInto(Communicator* communicator, BtAddress& address)
{
    SetCommunicator(communicator);
    const int result = RunSearch();
    if (result == 1)
        address = SelectedAddress;
    return result;
}

int InquiryHandler::RunSearch()
{
    TinqForm& form = Dialog();
    request_ = 0;
    form.MayClose = 0;
    result_ = -1;
    ended_ = false;
    startSearch();
    Prompts::RunModal(form);
    if (!ended_) {
        // The dialog went away without an answer: as its Cancel.
        request_ = TinqForm::Cancel;
        actOnRequest();
    }
    return result_;
}

int InquiryHandler::RunBatchSearch(std::chrono::milliseconds deadline,
                                   const std::function<void(const deviceType&)>& found,
                                   const std::function<bool()>& stopWanted)
{
    const QMetaObject::Connection listed =
        found ? QObject::connect(&search_, &DeviceSearch3::Found, &search_, found)
              : QMetaObject::Connection();
    const SearchEnd end = search_.Run(deadline, stopWanted);
    QObject::disconnect(listed);
    return end == SearchEnd::Reported ? 1 : end == SearchEnd::Asked ? 0 : -1;
}

// A request that comes while the last one is acted on (a close during the stop sequence's wait) is acted on
// right after it.
void InquiryHandler::actOnRequest()
{
    turns_.Act([this] {
        if (!ended_)
            act();
    });
}

void InquiryHandler::act()
{
    TinqForm& form = Dialog();
    switch (request_) {
    case TinqForm::StopSearch:
        form.ShowStopping();
        request_ = 0;
        search_.Stop();
        form.ShowSearchEnded(CanceledText());
        break;
    case TinqForm::SearchAgain:
        request_ = 0;
        startSearch();
        break;
    case TinqForm::Cancel:
        form.MayClose = 1;
        if (search_.Searching()) {
            form.ShowStatus(CancelingText());
            search_.Stop();
            form.ShowStatus(CanceledText());
        }
        request_ = 0;
        endDialog(-1);
        break;
    case TinqForm::SelectionChanged:
        form.SetOkEnabled(form.SelectedRow() >= 0);
        request_ = 0; // acted on once per change: nothing waits for it to be cleared
        break;
    case TinqForm::Ok: {
        form.ShowStatus(CancelingText());
        request_ = 0;
        form.MayClose = 1;
        if (search_.Searching()) {
            search_.Stop();
            form.ShowStatus(CanceledText());
        }
        const deviceType* chosen = search_.DeviceInRow(form.SelectedRow());
        if (chosen)
            SelectedAddress = chosen->address;
        endDialog(chosen ? 1 : -1);
        break;
    }
    default:
        break;
    }
}

void InquiryHandler::endDialog(int result)
{
    result_ = result;
    ended_ = true;
    Dialog().CloseByDriver();
}
