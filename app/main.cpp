// kestrava-config: the configuration program's entry point.

#include "ConnectDialogs.h"
#include "KestravaVersion.h"
#include "Prompts.h"
#include "TMainForm.h"
#include "TProductionForm.h"
#include "Translations.h"
#include "WindowPlacement.h"
#include "WindowStopSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));
}

// The program's options, with --help and --version.
struct CommandLine
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port{
        QStringLiteral("port"),
        QCoreApplication::translate("main", "Offer DEVICE first in the port chooser."),
        QStringLiteral("DEVICE")};
    const QCommandLineOption lang{
        QStringLiteral("lang"),
        QCoreApplication::translate("main",
                                    "Show the program in the language CODE (such as de or en) for this run "
                                    "instead of the system's."),
        QStringLiteral("CODE")};
    // The production station: the main window opens without a module, with the production window shown.
    const QCommandLineOption production{
        QStringLiteral("production"),
        QCoreApplication::translate("main", "Open the production window (many modules at once from one "
                                            "recipe); the main window then starts without a module.")};
    const QCommandLineOption productionPort{
        QStringLiteral("production-port"),
        QCoreApplication::translate("main", "Add DEVICE to the production window's ports, checked "
                                            "(repeatable; implies --production)."),
        QStringLiteral("DEVICE")};
    const QCommandLineOption productionRecipe{
        QStringLiteral("production-recipe"),
        QCoreApplication::translate(
            "main", "The production window's recipe, a settings file (implies --production)."),
        QStringLiteral("FILE")};
    const QCommandLineOption productionName{
        QStringLiteral("production-name"),
        QCoreApplication::translate("main", "The production window's device name template, e.g. \"Scanner "
                                            "{n:03}\" (implies --production)."),
        QStringLiteral("TEMPLATE")};
    const QCommandLineOption productionLog{
        QStringLiteral("production-log"),
        QCoreApplication::translate("main",
                                    "The production window's log file (JSON Lines; implies --production)."),
        QStringLiteral("FILE")};

    CommandLine()
    {
        parser.setApplicationDescription(QString::fromLatin1(kApplicationTitle));
        parser.addOption(port);
        parser.addOption(lang);
        parser.addOptions({production, productionPort, productionRecipe, productionName, productionLog});
    }

    bool Production() const
    {
        for (const QCommandLineOption* option :
             {&production, &productionPort, &productionRecipe, &productionName, &productionLog})
            if (parser.isSet(*option))
                return true;
        return false;
    }
};

// What the command line gives the production window.
void OpenProduction(TMainForm& window, const CommandLine& options)
{
    TProductionForm& form = window.ProductionWindow();
    for (const QString& device : options.parser.values(options.productionPort))
        form.AddPort(device, true);
    if (options.parser.isSet(options.productionRecipe))
        form.SetRecipe(options.parser.value(options.productionRecipe));
    if (options.parser.isSet(options.productionName))
        form.SetNameTemplate(options.parser.value(options.productionName));
    if (options.parser.isSet(options.productionLog))
        form.SetLogFile(options.parser.value(options.productionLog));
    window.ShowProduction();
}

// The language of this run: the one --lang names, else the system's. It is kept nowhere, so the next run
// follows the system again. The options' texts are made after this, in that language.
void useLanguage()
{
    QString code;
    {
        CommandLine first;
        (void)first.parser.parse(QCoreApplication::arguments());
        code = first.parser.value(first.lang);
    }
    if (!Translations::UseLanguage(code))
        std::fprintf(stderr, "kestrava-config: there is no translation for \"%s\"; the texts stay English.\n",
                     qPrintable(code));
}

// --help and --version print a text and need no window system: they are answered before QApplication
// connects to a display. Everything else goes to QApplication first, which takes its own options
// (-platform, -style ...) out of the command line.
bool asksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
        if (std::strcmp(argv[i], "--") == 0)
            break;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) then fails a save with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // A closed standard error (a pipe whose reader went) fails a write of the program's notes, no more.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (asksOnlyForText(argc, argv)) {
        // Qt's own options are not known here; they are no reason to refuse the text.
        const QCoreApplication textOnly(argc, argv);
        describeApplication();
        useLanguage();
        CommandLine options;
        (void)options.parser.parse(QCoreApplication::arguments());
        if (options.parser.isSet(options.help))
            options.parser.showHelp(0);
        if (options.parser.isSet(options.version))
            options.parser.showVersion();
        if (options.parser.isSet(QStringLiteral("help-all")))
            options.parser.process(textOnly);
        // Only the value of --port looked like one of them: the program starts as usual.
    }

    QApplication app(argc, argv);
    describeApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kestrava-config.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRAVA_APP_ID));
    useLanguage();

    CommandLine options;
    options.parser.process(app);

    // Where the windows open is looked after before the first of them exists; the main window makes its
    // dialogs and deletes them before itself.
    WindowPlacement::Install();
    TMainForm window;
    int result = 0;
    {
        // A signal may come before the event loop runs (in the port chooser): the exit waits for the loop,
        // and its code is the program's whatever else asks the loop to end meanwhile.
        int stopCode = 0;
        const WindowStopSignals stopSignals(window, [&stopCode](int code) {
            stopCode = code;
            QCoreApplication::exit(code);
            QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
        });
        if (options.parser.isSet(options.port))
            window.PortChooser().SetPreferredDevice(options.parser.value(options.port));
        const bool production = options.Production();
        if (production)
            window.OpenWithoutModule();
        window.show();
        if (production)
            OpenProduction(window, options);
        result = QApplication::exec();
        if (stopCode != 0)
            result = stopCode;
    }
    return result;
}
