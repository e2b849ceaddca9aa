#pragma once
// --replay: a trace's inputs played again. The scripted inputs it recorded, each at the frame it
// came in, become a script of frame steps and inputs; the run's settings come from its
// runner_start record and its end from runner_stop, so the replayed trace equals the first.
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"

namespace app {

struct Replay {
    std::vector<ScriptCommand> script;
    std::string reason;  // why the first run stopped, for the replay's own last record
};

// Reads TRACE; fills the run's seed, fps, scene and service flags into *opt. False with a message
// naming the file and line when it is not a trace this runner wrote.
bool ReadReplay(const std::string& tracePath, RunnerOptions* opt, Replay* out, std::string* error);

}  // namespace app
