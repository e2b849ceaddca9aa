/*
 * Runs one engine frame per Step: with stepped services at once, then passing them the new time;
 * otherwise after sleeping until the frame is due.
 */
#include "WallClockDriver.h"

#include <chrono>
#include <thread>

#include "ServiceStandIns.h"
#include "engine/core/Engine.h"

namespace app {

WallClockDriver::WallClockDriver(engine::Engine& engine, ServiceStandIns* steppedServices)
    : engine_(engine), stepped_(steppedServices), lastFrame_(engine.realTime()) {}

void WallClockDriver::Step() {
    if (stepped_) {
        engine_.StepFrame();
        stepped_->AfterFrame(engine_.realTime());
        return;
    }
    // With a frame time of 0.02 s and 0.005 s already gone, this waits 0.015 s; a late frame gives
    // a negative wait and starts at once.
    double wait = engine_.frameTime() - (engine_.realTime() - lastFrame_);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    lastFrame_ = engine_.realTime();
    engine_.Frame();
}

}  // namespace app
