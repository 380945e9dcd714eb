// kestrava-config: the configuration program's entry point.

#include "ConnectDialogs.h"
#include "Forms.h"
#include "Prompts.h"
#include "TMainForm.h"

#include <QApplication>
#include <QCommandLineParser>

#include <csignal>

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) then fails a save with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrava-config"));
    QApplication::setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(QString::fromLatin1(kApplicationTitle));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Offer DEVICE first in the port chooser."),
                                        QStringLiteral("DEVICE"));
    options.addOption(portOption);
    options.process(app);

    CreateForms();
    if (options.isSet(portOption))
        SerChooseForm->SetPreferredDevice(options.value(portOption));
    MainForm->show();
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
