#pragma once
// The car-controller package's car camera: follows the target car in one of six views. Which views may be
// chosen, and in what order, is the owner's business: a view change (the view-change key, the timed
// automatic change, a dashboard button) goes to `changeView` when one is installed, else to the plain
// cycle through the available views.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "packages/CarCameraView.h"

namespace engine {
class Transform;
}

namespace platform {

class CarController;

class CarCamera : public engine::Component {
    ENGINE_COMPONENT(CarCamera)
public:
    engine::Ref<CarController> playerCar;
    // The camera component that renders the views; the object's own transform while none is given.
    engine::Ref<engine::Component> actualCamera;
    bool useHoodCamera = true;
    bool useWheelCamera = true;
    bool useFixedCamera = true;
    bool useCinematicCamera = true;
    bool useTopCamera = true;
    engine::Ref<engine::Transform> fixedCamera;      // a scene point the fixed view looks from
    engine::Ref<engine::Transform> cinematicCamera;  // a scene point the cinematic view looks from
    float chaseDistance = 6.0f;
    float chaseHeight = 2.0f;
    float topHeight = 25.0f;
    float followSharpness = 8.0f;     // per second; 0 snaps
    float autoChangeInterval = 0.0f;  // seconds between automatic view changes; 0: never
    std::string changeViewKey = "c";

    // The view counter that a view change advances (the owner may set it, -1 before the first change).
    int cameraMode = 0;
    std::function<void(CarCamera&)> changeView;

    void SetTarget(CarController* car);
    engine::Component* GetCamera() const;
    // Whether a view can be shown now (switched on and its mount or scene camera present).
    bool IsViewAvailable(CarCameraView view) const;
    void SetView(CarCameraView view);
    CarCameraView view() const { return view_; }
    // A view change as the package makes it.
    void ChangeView();
    // The plain cycle: advance cameraMode to the next available view and show it.
    void CycleView();

    void Update() override;
    void LateUpdate() override;

private:
    void Place(bool snap);
    CarCameraView view_ = CarCameraView::Chase;
    float autoTimer_ = 0.0f;
    bool snapNext_ = true;
};

}  // namespace platform
