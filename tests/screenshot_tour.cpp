// Saves pictures of what a person sees: the main window on each page after a read of a simulated module,
// the advanced pages, the error and progress dialogs, the help viewer and the about box.
// Usage (under an X server, e.g. xvfb-run): kestrava-screenshots FOLDER [PROFILE]

#include "ConnectDialogs.h"
#include "Forms.h"
#include "GenSetHandler.h"
#include "Help.h"
#include "HelpViewer.h"
#include "InquiryHandler_v4_0.h"
#include "SimOnPty.h"
#include "TErrorForm.h"
#include "TMainForm.h"
#include "TProgForm.h"
#include "TaboutForm.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {
QString folder;

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

void save(QWidget* widget, const QString& name)
{
    settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

void shootPages(QTabWidget* pages, const QString& prefix)
{
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        save(MainForm, prefix + pages->widget(i)->objectName());
    }
    pages->setCurrentIndex(0);
}

// Generation 4: the Connection page with its advanced group, the advanced Notification and HCM pages, and
// the device search after a search in standard and in RSSI mode.
void shootGen4Connections(QTabWidget* pages)
{
    if (MainForm->ProtocolVersion() != 4)
        return;
    MainForm->SetAdvancedShown(true);
    for (PageId page : {ConnectionPage, NotificationPage, HcmPage}) {
        pages->setCurrentWidget(MainForm->Tab(page));
        save(MainForm, QStringLiteral("main-advanced-") + MainForm->Tab(page)->objectName());
    }
    pages->setCurrentIndex(0);
    MainForm->SetAdvancedShown(false);

    InquiryHandler_v4_0 search;
    search.SetCommunicator(&MainForm->communicator);
    for (const std::uint8_t mode : {0, 1}) {
        InquiryParameters4 parameters;
        parameters.inquiryMode = mode;
        parameters.nameRequest = mode;
        search.RunBatch(parameters, std::chrono::seconds(5));
        inqFormv4_0->show();
        save(inqFormv4_0, mode ? QStringLiteral("search-gen4-rssi") : QStringLiteral("search-gen4-standard"));
        inqFormv4_0->hide();
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrava-screenshots FOLDER [PROFILE]\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    SimOnPty sim(argc > 2 ? argv[2] : "qz345-3.02");

    CreateForms();
    MainForm->AttachProgressDialog();
    if (MainForm->ConnectPort(sim.device(), 1, false) != ConnectResult::Connected)
        return 1;
    ProgForm->SetFinishPause(std::chrono::milliseconds(0));
    MainForm->FullRead();
    MainForm->show();
    auto* pages = MainForm->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    shootPages(pages, QStringLiteral("main-"));
    MainForm->SetAdvancedShown(true);
    save(MainForm, QStringLiteral("main-advanced"));
    pages->setCurrentWidget(MainForm->Tab(SerialPage));
    save(MainForm, QStringLiteral("main-advanced-serialTab"));
    pages->setCurrentIndex(0);
    MainForm->SetAdvancedShown(false);
    shootGen4Connections(pages);

    ProgForm->Prepare(QStringLiteral("Reading settings"),
                      QStringLiteral("Please wait, reading settings from device"), 15);
    ProgForm->ShowProgress();
    for (int i = 0; i < 6; ++i)
        ProgForm->Step();
    save(ProgForm, QStringLiteral("progress"));
    ProgForm->CloseProgress();

    ErrorForm->Category = QStringLiteral("communication");
    ErrorForm->ErrorTitle = QStringLiteral("Could not read parameter");
    ErrorForm->ErrorCode = 0x0114;
    ErrorForm->ClearDescription();
    ErrorForm->AddDescriptionLine(
        QStringLiteral("A communication error occured when reading information from the device."));
    ErrorForm->AddDescriptionLine(QStringLiteral("The reason was: Communication timeout"));
    ErrorForm->show();
    save(ErrorForm, QStringLiteral("error-dialog"));
    ErrorForm->hide();

    auto* viewer = new HelpViewer(MainForm); // the main window owns it, as the program's viewer
    viewer->ShowPage(Help::TopicUrl(31));
    save(viewer, QStringLiteral("help-viewer"));
    viewer->hide();

    for (QDialog* dialog : std::initializer_list<QDialog*>{SerChooseForm, ComOpenError, ConnectErrorForm}) {
        dialog->show();
        save(dialog, dialog->objectName());
        dialog->hide();
    }

    aboutForm->show();
    save(aboutForm, QStringLiteral("about-box"));
    aboutForm->hide();

    MainForm->communicator.EndSession();
    DestroyForms();
    return 0;
}
