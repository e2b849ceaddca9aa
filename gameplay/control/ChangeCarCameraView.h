#pragma once
// The car camera's view change as the city scene makes it: the next available of the six views, with
// the HUD's input scheme kept in step (the steering-wheel scheme in the hood view, touch otherwise).
namespace platform {
class CarCamera;
}

namespace game {

void ChangeCarCameraView(platform::CarCamera& camera);

}  // namespace game
