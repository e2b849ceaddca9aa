#include "HeadlessDriver.h"

#include "ServiceStandIns.h"
#include "engine/core/Engine.h"

namespace app {

void HeadlessDriver::Step() {
    engine_.StepFrame();
    // The SDK stand-ins answer on the same virtual time as the game.
    services_.AfterFrame(engine_.realTime());
}

}  // namespace app
