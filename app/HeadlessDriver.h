#pragma once
// Frames on the engine's virtual clock: no window, as fast as the CPU allows, exactly repeatable.
#include "FrameDriver.h"

namespace engine {
class Engine;
}

namespace app {

class ServiceStandIns;

class HeadlessDriver final : public FrameDriver {
public:
    HeadlessDriver(engine::Engine& engine, ServiceStandIns& services) : engine_(engine), services_(services) {}
    std::string Mode() const override { return "headless"; }
    void Step() override;

private:
    engine::Engine& engine_;
    ServiceStandIns& services_;
};

}  // namespace app
