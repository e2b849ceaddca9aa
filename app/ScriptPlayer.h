#pragma once
// Carries out a parsed script against the running game, one command after another, moving
// frames through the driver.
#include <string>
#include <vector>

#include "Script.h"

namespace engine {
class Engine;
}

namespace app {

class FrameDriver;
class ServiceStandIns;

class ScriptPlayer {
public:
    // limit: game-independent seconds of real (clock) time after which the run stops; < 0 for none.
    ScriptPlayer(engine::Engine& engine, FrameDriver& driver, ServiceStandIns& services, std::string scriptName,
                 double limit);

    // Returns the exit code: 0, or 3 when a line could not be carried out (the message is on stderr).
    int Play(const std::vector<ScriptCommand>& script);
    // Runs frames until the time limit or a quit; nothing when there is no limit.
    void RunOut();

private:
    bool Stopped() const;
    bool TimeUp() const;
    int Carry(const ScriptCommand& c);

    engine::Engine& engine_;
    FrameDriver& driver_;
    ServiceStandIns& services_;
    std::string scriptName_;
    double limit_;
};

}  // namespace app
