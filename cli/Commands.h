#pragma once
// The commands of kestrava-cli. Each one runs the module's configuration as the window runs it, without
// any window: the same connect, the same full read and write, the same settings files as the GUI.

#include "CliOptions.h"

#include <QStringList>

namespace Cli {
// Parses the command line (without the program's name), runs the command and returns the exit code.
// Usage errors print the usage text on standard error, --help prints it on standard output.
int Run(const QStringList& arguments);
// Runs a parsed command; returns its exit code.
int RunCommand(const Options& options);
} // namespace Cli
