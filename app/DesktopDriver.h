#pragma once
// Frames in a window: input from the window's queue, the engine's frame, the picture shown as the
// frame's presentation step. A scripted run keeps the virtual clock and stepped SDKs, as headless
// does, so it plays the same game; a player's run goes on wall time.
#include <memory>

#include "FrameDriver.h"

namespace engine {
class Engine;
}
namespace desktop {
class Window;
}

namespace app {

class ServiceStandIns;

class DesktopDriver final : public FrameDriver {
public:
    DesktopDriver(engine::Engine& engine, ServiceStandIns& services, std::unique_ptr<desktop::Window> window,
                  bool stepped);
    ~DesktopDriver() override;
    std::string Mode() const override { return stepped_ ? "window (scripted)" : "window"; }
    void Step() override;
    bool CloseRequested() const override;
    bool Screenshot(const std::string& file, std::string* why) override;
    bool Draws() const override { return true; }
    desktop::Window& window() { return *window_; }

private:
    engine::Engine& engine_;
    ServiceStandIns& services_;
    std::unique_ptr<desktop::Window> window_;
    bool stepped_;
    double lastFrame_;
};

}  // namespace app
