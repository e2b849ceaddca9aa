#pragma once
// Frames paced on the system clock at the engine's frame time, with nothing drawn.
#include "FrameDriver.h"

namespace engine {
class Engine;
}

namespace app {

class WallClockDriver final : public FrameDriver {
public:
    explicit WallClockDriver(engine::Engine& engine);
    std::string Mode() const override { return "wall clock"; }
    void Step() override;

private:
    engine::Engine& engine_;
    double lastFrame_;
};

}  // namespace app
