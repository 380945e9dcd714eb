// kestrava-cli: the configuration program's commands for scripts and production lines, without a window.

#include "Commands.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QStringList>

#include <csignal>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {
QtMessageHandler qtDefaultHandler = nullptr;

// Standard error belongs to the command's failures. What Qt itself remarks about the desktop it runs on
// (no runtime directory, fonts) means nothing to a script and is dropped; the program's own logging
// categories (kestrava.*, silent unless enabled) and every critical message go through.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArrayView category(context.category ? context.category : "default");
    const bool fromQt = category == "default" || category.startsWith("qt.");
    if (fromQt && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
        return;
    if (qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // settings files keep their CR LF exactly
#endif
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) then fails the save with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // A reader that closes the pipe of standard output or standard error fails the tool's next write there,
    // and nothing more: the module work goes on to its end, and the exit code says how it went.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    qtDefaultHandler = qInstallMessageHandler(messageHandler);
    // No platform and no display: the tool has no window. Qt sees only the program's name, so that no
    // argument of ours is taken for one of Qt's options.
    int qtArgc = 1;
    const QCoreApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-cli"));
    return Cli::Run(arguments);
}
