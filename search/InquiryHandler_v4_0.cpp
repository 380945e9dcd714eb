#include "InquiryHandler_v4_0.h"

#include "Help.h"

#include <QCoreApplication>

namespace {
const char* const kReady =
    QT_TRANSLATE_NOOP("InquiryHandler_v4_0", "Ready - Click \"Start search\" to begin searching for devices");
using SearchLoop::CanceledText;
using SearchLoop::CancelingText;
using SearchLoop::CompletedText;
using SearchLoop::SearchingText;
const char* const kRefused = QT_TRANSLATE_NOOP(
    "InquiryHandler_v4_0", "The module refused the search. Check the settings and start again");
const char* const kLineFailed = QT_TRANSLATE_NOOP("InquiryHandler_v4_0", "The line to the module failed");
QString shown(const char* text)
{
    return QCoreApplication::translate("InquiryHandler_v4_0", text);
}
} // namespace

InquiryHandler_v4_0::InquiryHandler_v4_0() = default;

InquiryHandler_v4_0::~InquiryHandler_v4_0()
{
    delete form_.data();
}

int InquiryHandler_v4_0::SetCommunicator(Communicator* communicator)
{
    search_.SetCommunicator(communicator);
    return 1;
}

TinqFormv4_0& InquiryHandler_v4_0::Dialog()
{
    if (!form_) {
        form_ = new TinqFormv4_0(owner_.data());
        form_->Follow(search_);
        QObject::connect(&search_, &DeviceSearch4::Ended, form_, [this](SearchEnd why) { searchEnded(why); });
        QObject::connect(form_, &TinqFormv4_0::RssiModeChosen, &search_, &DeviceSearch4::SetShowAllEveryTick);
        QObject::connect(form_, &TinqFormv4_0::Requested, form_, [this](TinqFormv4_0::Request request) {
            request_ = request;
            actOnRequests();
        });
    }
    return *form_;
}

// ---------------------------------------------------------------------------------------------------------
// The dialog

int InquiryHandler_v4_0::SearchInto(Communicator* communicator, BtAddress& address)
{
    SetCommunicator(communicator);
    const int result = RunSearch();
    if (result == 1)
        address = SelectedAddress;
    return result;
}

int InquiryHandler_v4_0::RunSearch()
{
    if (!search_.Link())
        return -1;
    TinqFormv4_0& form = Dialog();
    form.ClearList();
    form.ResetSort();
    form.SetBar(0);
    request_ = TinqFormv4_0::NoRequest;
    form.MayClose = 0;
    form.SelectedIndex = -1;
    form.SetStatus(shown(kReady));
    form.ResetParameters();
    form.ShowReady();
    result_ = -1;
    ended_ = false;

    // While the dialog is open, a help number with a section for it opens there.
    const QString pageInFront = Help::CurrentPage();
    Help::SetCurrentPage(form.objectName());
    SearchLoop::RunUntilClosed(form);
    Help::SetCurrentPage(pageInFront);
    // However the dialog went away, no search is left running.
    if (search_.Searching())
        search_.Stop();
    return result_;
}

// A request made while another is acted on (during the waits of a start or stop) is acted on next.
void InquiryHandler_v4_0::actOnRequests()
{
    turns_.Act([this] {
        if (!ended_)
            act(request_);
    });
}

void InquiryHandler_v4_0::act(TinqFormv4_0::Request request)
{
    switch (request) {
    case TinqFormv4_0::StopRequest:
        stopRequested();
        break;
    case TinqFormv4_0::StartRequest:
        startRequested();
        break;
    case TinqFormv4_0::CancelRequest:
        cancelRequested();
        break;
    case TinqFormv4_0::SelectionRequest:
        form_->SetOkEnabled(form_->SelectedIndex >= 0);
        break;
    case TinqFormv4_0::OkRequest:
        okRequested();
        break;
    case TinqFormv4_0::NoRequest:
        break;
    }
}

void InquiryHandler_v4_0::stopRequested()
{
    form_->SetStatus(CancelingText());
    request_ = TinqFormv4_0::NoRequest;
    search_.Stop();
    form_->SetStatus(withFullListNote(CanceledText()));
    form_->SetBar(0);
    form_->ShowEnded();
}

// Parameters the module would not take are refused here, before anything is sent. Each start forgets the
// devices of the search before; a start the module refused is told apart from a search that found nothing,
// and the dialog stays ready for another try.
void InquiryHandler_v4_0::startRequested()
{
    request_ = TinqFormv4_0::NoRequest;
    QString problem;
    const std::optional<InquiryParameters4> parameters = form_->TakeParameters(problem);
    if (!parameters) {
        form_->SetStatus(problem);
        return;
    }
    form_->ClearList();
    form_->SetBar(0);
    form_->SetStatus(SearchingText());
    form_->ShowSearching();
    form_->SelectedIndex = -1;
    form_->SetBar(0, 2 * parameters->inquiryLength);
    search_.Start(*parameters);
}

void InquiryHandler_v4_0::cancelRequested()
{
    form_->MayClose = 1;
    if (search_.Searching()) {
        form_->SetStatus(CancelingText());
        search_.Stop();
        form_->SetStatus(CanceledText());
    }
    request_ = TinqFormv4_0::NoRequest;
    ended_ = true;
    result_ = -1;
    form_->reject();
}

void InquiryHandler_v4_0::okRequested()
{
    form_->SetStatus(CancelingText());
    request_ = TinqFormv4_0::NoRequest;
    form_->MayClose = 1;
    if (search_.Searching()) {
        search_.Stop();
        form_->SetStatus(CanceledText());
    }
    const int row = form_->SelectedRow();
    ended_ = true;
    if (row >= 0 && row < search_.Count()) {
        SelectedAddress = search_.Records()[static_cast<std::size_t>(row)].address;
        result_ = 1;
    } else {
        result_ = -1;
    }
    form_->accept();
}

// The end the module reported (or a failed line), and a start it refused; a stop shows itself where it
// is asked for.
void InquiryHandler_v4_0::searchEnded(SearchEnd why)
{
    const bool lineFailed = search_.Link() && search_.Link()->LineFailed();
    switch (why) {
    case SearchEnd::Reported:
    case SearchEnd::LineFailed:
        form_->SetStatus(why == SearchEnd::LineFailed ? shown(kLineFailed)
                                                      : withFullListNote(CompletedText()));
        form_->ShowEnded();
        form_->SetBar(0);
        break;
    case SearchEnd::Refused:
        form_->SetStatus(shown(lineFailed ? kLineFailed : kRefused));
        form_->SetBar(0);
        form_->ShowReady();
        break;
    case SearchEnd::Deadline:
    case SearchEnd::Asked:
    case SearchEnd::Unavailable:
        break;
    }
}

// The link keeps at most 100 devices; the user learns that more may have answered.
QString InquiryHandler_v4_0::withFullListNote(const QString& status) const
{
    if (search_.Count() < Communicator::MaxRecords4)
        return status;
    return status +
           QCoreApplication::translate("InquiryHandler_v4_0",
                                       " - the list is full (%1 devices); further devices are not shown")
               .arg(Communicator::MaxRecords4);
}

// ---------------------------------------------------------------------------------------------------------
// Without the dialog being shown

InquiryHandler_v4_0::BatchOutcome InquiryHandler_v4_0::RunBatch(const InquiryParameters4& parameters,
                                                                std::chrono::milliseconds endMargin,
                                                                const std::function<bool()>& stopWanted)
{
    if (!search_.Link())
        return BatchOutcome::Unavailable;
    TinqFormv4_0& form = Dialog();
    form.ShowParameters(parameters);
    form.ClearList();
    form.SelectedIndex = -1;
    form.SetBar(0, 2 * parameters.inquiryLength);
    switch (search_.Run(parameters, endMargin, stopWanted)) {
    case SearchEnd::Reported:
    case SearchEnd::LineFailed:
        return BatchOutcome::Completed;
    case SearchEnd::Refused:
        return BatchOutcome::Refused;
    case SearchEnd::Asked:
        return BatchOutcome::Interrupted;
    case SearchEnd::Deadline:
        return BatchOutcome::NotEnded;
    case SearchEnd::Unavailable:
        break;
    }
    return BatchOutcome::Unavailable;
}
