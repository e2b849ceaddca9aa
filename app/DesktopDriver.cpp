#include "DesktopDriver.h"

#include <chrono>
#include <thread>

#include "ServiceStandIns.h"
#include "desktop/Window.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace app {

DesktopDriver::DesktopDriver(engine::Engine& engine, ServiceStandIns& services,
                             std::unique_ptr<desktop::Window> window, bool stepped)
    : engine_(engine),
      services_(services),
      window_(std::move(window)),
      stepped_(stepped),
      lastFrame_(engine.realTime()) {
    engine_.presentHook = [w = window_.get()] { w->Present(); };
    // A scripted run says itself when the app leaves and comes back; a player's window does.
    if (!stepped_) {
        window_->onForeground = [this](bool foreground) {
            engine::trace::Emit("input", {{"command", "app"},
                                          {"state", foreground ? "foreground" : "background"},
                                          {"source", "window"}});
            engine::Application::isFocused = foreground;
            services_.SetAppState(foreground ? platform::AppState::Foreground
                                             : platform::AppState::Background);
        };
    }
}

DesktopDriver::~DesktopDriver() { engine_.presentHook = nullptr; }

void DesktopDriver::Step() {
    window_->Pump();
    if (stepped_) {
        engine_.StepFrame();
        services_.AfterFrame(engine_.realTime());
        return;
    }
    // Vsync paces the frames where the display has it; this keeps to the frame time where it has not.
    const double wait = engine_.frameTime() - (engine_.realTime() - lastFrame_);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    lastFrame_ = engine_.realTime();
    engine_.Frame();
}

bool DesktopDriver::CloseRequested() const { return window_->closeRequested(); }

bool DesktopDriver::Screenshot(const std::string& file, std::string* why) {
    return window_->Screenshot(file, why);
}

}  // namespace app
