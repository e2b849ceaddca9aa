#pragma once
// Frames paced on the system clock at the engine's frame time, with nothing drawn. With stepped
// services (a scripted run) it moves their clocks after each frame, as the headless driver does.
#include "FrameDriver.h"

namespace engine {
class Engine;
}

namespace app {

class ServiceStandIns;

class WallClockDriver final : public FrameDriver {
public:
    explicit WallClockDriver(engine::Engine& engine, ServiceStandIns* steppedServices = nullptr);
    std::string Mode() const override { return "wall clock"; }
    void Step() override;

private:
    engine::Engine& engine_;
    ServiceStandIns* stepped_;
    double lastFrame_;
};

}  // namespace app
