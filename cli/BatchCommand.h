#pragma once
// kestrava-cli batch: a production run (BatchRun) on the ports given, in the application's event loop
// until every unit has ended.

#include "CliOptions.h"

namespace Cli {
// Runs the batch command; returns its exit code.
int RunBatch(const Options& options);
} // namespace Cli
