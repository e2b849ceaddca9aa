#pragma once
// Carries out a parsed script against the running game, one command after another, moving
// frames through the driver, and says why the run stopped.
#include <string>
#include <vector>

#include "Script.h"

namespace engine {
class Engine;
}

namespace app {

class FrameDriver;
class SceneWatch;
class ServiceStandIns;

class ScriptPlayer {
public:
    // limit: seconds on the engine's clock after which the run stops; < 0 for none.
    ScriptPlayer(engine::Engine& engine, FrameDriver& driver, ServiceStandIns& services,
                 const SceneWatch& scenes, std::string scriptName, double limit);

    // Plays the script, then runs out the time limit. Returns the exit code: 0; 2 when a scene
    // failed to load; 3 when a line could not be carried out. Messages go to stderr.
    int Run(const std::vector<ScriptCommand>& script, size_t from = 0);
    // Carries out the script's leading save lines, before the game's first frame reads saved
    // progress; returns how many there were, where Run goes on.
    size_t SaveBeforeFirstFrame(const std::vector<ScriptCommand>& script);
    // Why the run stopped, for the runner's last line ("time limit of 2 s", "quit on line 4", ...).
    const std::string& reason() const { return reason_; }

private:
    bool Stopped();
    bool TimeUp() const;
    void Step();
    int Carry(const ScriptCommand& c);
    // False when the run stopped while waiting for it.
    bool FrameBetweenPresses();
    int Fail(const ScriptCommand& c, const std::string& what);

    engine::Engine& engine_;
    FrameDriver& driver_;
    ServiceStandIns& services_;
    const SceneWatch& scenes_;
    std::string scriptName_;
    double limit_;
    std::string reason_;
    long long lastPressFrame_ = -1;  // the frame of the last tap or slider
};

}  // namespace app
