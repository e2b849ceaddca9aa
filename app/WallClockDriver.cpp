#include "WallClockDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace app {

WallClockDriver::WallClockDriver(engine::Engine& engine) : engine_(engine), lastFrame_(engine.realTime()) {}

void WallClockDriver::Step() {
    double wait = engine_.frameTime() - (engine_.realTime() - lastFrame_);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    lastFrame_ = engine_.realTime();
    engine_.Frame();
}

}  // namespace app
