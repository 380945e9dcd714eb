#pragma once
// Runs kestrava-cli as a child process, as scripts run it, for the tests of its commands. The test target
// defines KESTRAVA_CLI_PATH, the tool's path in the build tree; the environment variable KESTRAVA_CLI names
// another copy (scripts/test runs the port tests as an unprivileged user from copies outside the tree).

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sys/resource.h>

// What one run of the tool gave.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QStringList outLines() const { return lines(out); }
    QStringList errLines() const { return lines(err); }

    static QStringList lines(const QByteArray& text)
    {
        QStringList result = QString::fromLocal8Bit(text).split(u'\n');
        if (!result.isEmpty() && result.back().isEmpty())
            result.removeLast();
        return result;
    }
};

// Runs the tool with a bounded wait. QT_QPA_PLATFORM is removed: the tool chooses its platform itself.
// `fileSizeLimit`, when not 0, limits the size of the files the tool may write (ulimit -f). The tool
// follows the language of `locale` ("NAME=VALUE" each; the system's LC_ALL, LC_MESSAGES and LANGUAGE
// removed): English unless a test asks for another, whatever the machine's language.
inline CliRun runCli(const QStringList& arguments, rlim_t fileSizeLimit = 0,
                     const QStringList& locale = {QStringLiteral("LANG=C.UTF-8")})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : locale)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(environment);
    if (fileSizeLimit != 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(qEnvironmentVariable("KESTRAVA_CLI", QStringLiteral(KESTRAVA_CLI_PATH)), arguments);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "kestrava-cli did not end: " << arguments.join(u' ').toStdString();
        return run;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QStringList withPort(QStringList arguments, const QString& device)
{
    arguments << QStringLiteral("--port") << device;
    return arguments;
}

// The tool on the module at `device`.
inline CliRun runCli(const QStringList& arguments, const QString& device)
{
    return runCli(withPort(arguments, device));
}

// A settings file with the value of `key` replaced (the line must be there).
inline QByteArray withValue(QByteArray file, const char* key, const char* value)
{
    const QByteArray line = "\r\n" + QByteArray(key) + ": ";
    const qsizetype start = file.indexOf(line);
    EXPECT_GE(start, 0) << key;
    if (start < 0)
        return file;
    const qsizetype valueStart = start + line.size();
    return file.replace(valueStart, file.indexOf("\r\n", valueStart) - valueStart, value);
}
