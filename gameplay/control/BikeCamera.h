#pragma once
// The motorbike's camera and HUD. It chases the ridden bike (smoothed yaw, fixed pitch, pulled in when
// something blocks the view), offers the bike's fixed views, yields yaw and pitch to the trackpad, widens
// its field of view with speed and looks at the rider while he lies on the street. It also shows the
// speed, gear, tachometer and boost, and relays the on-screen bike controls to BikeControl.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/ui/UI.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BikeControl;

class BikeCamera final : public engine::Component {
    ENGINE_COMPONENT(BikeCamera)
public:
    struct BikeUIClass {
        engine::Ref<engine::Image> tachometerNeedle;
        engine::Ref<engine::Image> barShiftGUI;
        engine::Ref<engine::Text> speedText;
        engine::Ref<engine::Text> GearText;
        static void Reflect(engine::TypeBuilder<BikeUIClass>& t);
    };

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> BikerMan;
    float smooth = 0.3f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    std::vector<engine::Ref<engine::Transform>> cameraSwitchView;
    BikeUIClass BikeUI;
    engine::Ref<engine::GameObject> m_LeaveBikeBtn;
    int lineOfSightMask = 0;
    float yVelocity = 0.0f;
    float xVelocity = 0.0f;
    int Switch = 0;
    int gearst = 0;
    float thisAngle = -150.0f;
    float restTime = 0.0f;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<BikeControl> bikeScript;
    int PLValue = 0;
    float manualYaw = 0.0f;
    float manualPitch = 0.0f;
    bool manualControl = false;
    engine::Vector3 desiredPosition;
    engine::Quaternion desiredRotation = engine::Quaternion::identity();
    engine::Vector3 initialPositon;
    engine::Quaternion initialRotation = engine::Quaternion::identity();

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);
    void CameraSwitch();
    void PoliceLightSwitch();
    void RestBike();
    void ShowBikeUI();
    void SetManualRotation(float yaw, float pitch);
    void DisableManualControl() { manualControl = false; }
    void SetCameraState(engine::Vector3 pos, engine::Quaternion rot);
    engine::Vector3 GetTargetPosition() const { return desiredPosition; }
    engine::Quaternion GetTargetRotation() const { return desiredRotation; }
    void SaveInitialState();
    void LoadInitialState();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    float AdjustLineOfSight(engine::Vector3 from, engine::Vector3 direction) const;
    // The bike's control and body, looked up on the target each time they are needed.
    BikeControl* Bike();
};

}  // namespace game
