#pragma once
// One run of the game from the command line: content, saved progress, the service stand-ins,
// the frame driver and the script.
#include "Options.h"

namespace app {

// Runs the game; returns the process exit code.
int Run(const RunnerOptions& options);

}  // namespace app
