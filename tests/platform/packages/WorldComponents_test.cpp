/*
 * Runs the components of a driving world in real frames: the orbit camera, the minimap,
 * navigation, traffic, touch driving, the dashboard and the AI driver. One group of tests starts
 * from an empty world, one from a car that has settled on the ground, and one builds its scene
 * from JSON. Most tests wire a component to its target, step the engine and then read the result,
 * since much of the work happens in the component's step. Driving input meets in CarController,
 * which takes it from the player's keys and touch buttons or from an AI driver on the same object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CarTestScene.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/ui/UI.h"
#include "packages/CarAIController.h"
#include "packages/CarControllerSettings.h"
#include "packages/CarDashboardDisplay.h"
#include "packages/HudNavigationManager.h"
#include "packages/HudNavigationPlayerController.h"
#include "packages/MinimapEntity.h"
#include "packages/MinimapManager.h"
#include "packages/PathfindingSet.h"
#include "packages/ThirdPersonCamera.h"
#include "packages/TouchDrivingButtons.h"
#include "packages/TrafficManager.h"

namespace platform::worldtest {
namespace {

class EmptyWorld : public WorldScene {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(EmptyWorld, ThirdPersonCameraOrbitsItsTargetBehindItsRotation) {
    auto* cam = GameObject::Create("Camera")->AddComponent<ThirdPersonCamera>();
    auto* officer = GameObject::Create("Officer")->transform();
    officer->set_position(Vector3(10, 0, 5));
    cam->SetFollowTarget(officer);
    EXPECT_EQ(cam->GetFollowTarget(), officer);
    engine.StepFrame();
    // Joins a new target at once, behind it along the camera's forward.
    EXPECT_EQ(cam->transform()->position(), Vector3(10, cam->height, 5 - cam->distance));

    // A factor of 1 takes over the whole rotation at once; the next test covers the blend in
    // between.
    cam->RotateTowards(Quaternion::Euler(20, 90, 0), 1.0f);
    EXPECT_NEAR(cam->yaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(cam->pitch(), 20.0f, 1e-3f);
    // Zero sharpness turns smoothing off, so one frame is enough to compare against the exact
    // position.
    cam->followSharpness = 0.0f;
    engine.StepFrame();
    // The camera sits `distance` back along its own forward from a point `height` above the
    // target. With a yaw of 90 that is towards smaller x, and the pitch of 20 lifts it.
    const Vector3 expected =
        Vector3(10, cam->height, 5) + Quaternion::Euler(20, 90, 0) * Vector3(0, 0, -cam->distance);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), expected), 1e-3f);
    EXPECT_TRUE(cam->transform()->rotation() == Quaternion::Euler(20, 90, 0));
}

TEST_F(EmptyWorld, ThirdPersonCameraRotationBlendsByFactorAndKeepsPitchInRange) {
    auto* cam = GameObject::Create("Camera")->AddComponent<ThirdPersonCamera>();
    // Half the way from 0 to 90 degrees is 45; a factor of 0 then leaves the yaw where it is.
    cam->RotateTowards(Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(cam->yaw(), 45.0f, 1e-3f);
    cam->RotateTowards(Quaternion::Euler(0, 90, 0), 0.0f);
    EXPECT_NEAR(cam->yaw(), 45.0f, 1e-3f);
    // The yaw of 45 equals the present one, so only the pitch changes: 85 and -60 both lie outside
    // the range and end on its limits.
    cam->RotateTowards(Quaternion::Euler(85, 45, 0), 1.0f);
    EXPECT_NEAR(cam->pitch(), cam->maxPitch, 1e-3f);
    cam->RotateTowards(Quaternion::Euler(-60, 45, 0), 1.0f);
    EXPECT_NEAR(cam->pitch(), cam->minPitch, 1e-3f);
}

TEST_F(EmptyWorld, ACameraWithoutTargetStaysPut) {
    auto* cam = GameObject::Create("Camera")->AddComponent<ThirdPersonCamera>();
    cam->transform()->set_position(Vector3(1, 2, 3));
    engine.RunFrames(3);
    EXPECT_EQ(cam->transform()->position(), Vector3(1, 2, 3));
    auto* target = GameObject::Create("T");
    cam->SetFollowTarget(target->transform());
    // The camera must not hold on to the address of a destroyed target: the getter has to give
    // null, and stepping further frames must do no harm.
    Destroy(target);
    engine.RunFrames(3);  // a destroyed target counts as none
    EXPECT_EQ(cam->GetFollowTarget(), nullptr);
}

TEST_F(EmptyWorld, MinimapFollowsItsTargetAndPlacesEntities) {
    auto* map = GameObject::Create("Minimap")->AddComponent<MinimapManager>();
    // Map positions are offsets from the target divided by this radius, so 1 is the edge of the
    // map.
    map->mapRadius = 100.0f;
    EXPECT_EQ(MinimapManager::Instance(), map);
    auto* car = GameObject::Create("Car");
    car->transform()->set_position(Vector3(50, 0, 50));
    map->SetTarget(car);
    auto* marker = GameObject::Create("Mission");
    marker->transform()->set_position(Vector3(100, 0, 50));
    auto* entity = marker->AddComponent<MinimapEntity>();
    engine.StepFrame();
    Vector2 at;
    EXPECT_FALSE(entity->MapPosition(&at));  // hidden until shown

    map->Show(true, false);
    ASSERT_TRUE(entity->MapPosition(&at));
    // The marker is 50 units from the car in x and 0 in z: 50 / 100 = 0.5 across and 0 up. World z
    // becomes the map's y.
    EXPECT_EQ(at, Vector2(0.5f, 0.0f));

    marker->transform()->set_position(Vector3(50, 0, 350));  // off the map: on its edge
    // The position is worked out when asked, so no frame is needed after moving the marker. Its
    // offset of 300 / 100 = 3 is pulled back to 1.
    ASSERT_TRUE(entity->MapPosition(&at));
    EXPECT_EQ(at, Vector2(0.0f, 1.0f));
    // Without clamping, an entity beyond the edge has no position at all, and the call returns
    // false.
    entity->clampToEdge = false;
    EXPECT_FALSE(entity->MapPosition(&at));

    map->Show(true, true);
    EXPECT_TRUE(map->isInterfaceOnly());
    EXPECT_FALSE(entity->MapPosition(&at));
    map->Hide();
    EXPECT_FALSE(map->isShown());
}

TEST_F(EmptyWorld, HudNavigationManagerTakesCameraAndPlayer) {
    auto* nav = GameObject::Create("HudNav")->AddComponent<HudNavigationManager>();
    EXPECT_EQ(HudNavigationManager::Instance(), nav);
    auto* camObj = GameObject::Create("Cam");
    auto* officer = GameObject::Create("Officer");
    auto* player = officer->AddComponent<HudNavigationPlayerController>();
    nav->SetPlayerCamera(camObj->transform());
    nav->SetPlayerTransform(officer->transform());
    EXPECT_EQ(nav->playerCamera.get(), camObj->transform());
    EXPECT_EQ(nav->playerTransform.get(), officer->transform());
    officer->transform()->set_position(Vector3(3, 0, 4));
    // The distance is measured from the controller's own object: 3 and 4 give 5.
    EXPECT_FLOAT_EQ(player->DistanceTo(Vector3::zero()), 5.0f);
    // The static instance must be cleared when its object goes, or later users would reach a
    // destroyed manager.
    Destroy(nav->gameObject());
    engine.StepFrame();
    EXPECT_EQ(HudNavigationManager::Instance(), nullptr);
}

TEST_F(EmptyWorld, TrafficParksCarsFarFromTheCentre) {
    auto* traffic = GameObject::Create("Traffic");
    auto* manager = traffic->AddComponent<TrafficManager>();
    manager->activeRadius = 100.0f;
    GameObject* cars[3];
    const float x[3] = {10.0f, 90.0f, 300.0f};
    for (int i = 0; i < 3; ++i) {
        cars[i] = GameObject::Create("Car" + std::to_string(i));
        // No call registers the cars: the manager is expected to find them among its object's
        // children.
        cars[i]->transform()->SetParent(traffic->transform(), false);
        cars[i]->transform()->set_position(Vector3(x[i], 0, 0));
        cars[i]->AddComponent<CarAIController>();
    }
    engine.StepFrame();
    EXPECT_EQ(manager->activeCarCount(), 3);  // no centre yet: nothing is parked
    auto* center = GameObject::Create("Camera")->transform();
    manager->SetCenterPoint(center);
    // The centre is at 0, so the cars are 10, 90 and 300 units away, and only the last is beyond
    // the radius of 100.
    engine.StepFrame();
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_TRUE(cars[1]->activeSelf());
    EXPECT_FALSE(cars[2]->activeSelf());
    EXPECT_EQ(manager->activeCarCount(), 2);
    // From 250 the cars are 240, 160 and 50 units away. The third has to be woken again, so the
    // manager must keep track of cars it has switched off.
    center->set_position(Vector3(250, 0, 0));
    engine.StepFrame();
    EXPECT_FALSE(cars[0]->activeSelf());
    EXPECT_TRUE(cars[2]->activeSelf());
}

// Drops a car from a height of 0.9 and gives it a second to settle. `start` is the resting
// position and not the drop point, so tests can compare against it closely.
class CarOnGroundWorld : public WorldScene {
protected:
    void SetUp() override {
        Boot([this] { parts = BuildCar("Car", Vector3(0.0f, 0.9f, 0.0f)); });
        engine.RunSeconds(1.0f);
        start = parts.object->transform()->position();
    }
    CarParts parts;
    Vector3 start;
};

TEST_F(CarOnGroundWorld, TouchButtonsSteerByTheMobileScheme) {
    auto* buttons = GameObject::Create("TouchButtons")->AddComponent<TouchDrivingButtons>();
    // The touch buttons act on the registered player's car, so without this they would have
    // nothing to drive.
    CarController::RegisterPlayerVehicle(parts.car);
    struct Case {
        MobileControlScheme scheme;
        std::function<void()> steerRight;
    };
    // Each scheme listens to an input of its own: a pressed button, the on-screen wheel's value or
    // the tilt of the device. In the last case a sideways tilt of 0.5 is already enough for full
    // lock.
    const Case cases[] = {
        {MobileControlScheme::TouchScreen, [&] { buttons->RightDown(); }},
        {MobileControlScheme::SteeringWheel, [&] { buttons->SetSteeringWheel(1.0f); }},
        {MobileControlScheme::Gyro, [&] { Input::acceleration = Vector3(0.5f, 0, -1); }},
    };
    for (const Case& c : cases) {
        // Names the scheme in a failure message, since all cases share the same checks.
        SCOPED_TRACE(static_cast<int>(c.scheme));
        CarControllerSettings::SetMobileControlScheme(c.scheme);
        c.steerRight();
        // The steering gets a second to reach its lock, and another one later to return to the
        // middle.
        engine.RunSeconds(1.0f);
        EXPECT_NEAR(parts.wheels[0]->steerAngle, parts.car->maxSteerAngle, 1.0f);
        // All three inputs are released whatever the scheme, so each case starts with centred
        // wheels and nothing left over from the one before.
        buttons->RightUp();
        buttons->SetSteeringWheel(0.0f);
        Input::acceleration = Vector3(0, 0, -1);
        engine.RunSeconds(1.0f);
        EXPECT_NEAR(parts.wheels[0]->steerAngle, 0.0f, 0.5f);
    }
}

TEST_F(CarOnGroundWorld, TouchGasDrivesAndHidingTheButtonsReleasesIt) {
    auto* buttons = GameObject::Create("TouchButtons")->AddComponent<TouchDrivingButtons>();
    CarController::RegisterPlayerVehicle(parts.car);
    buttons->GasDown();
    engine.RunFrames(3);
    EXPECT_GT(parts.wheels[2]->motorTorque, 0.0f);
    // The pedal is still held when the buttons vanish and no GasUp follows, so going inactive has
    // to count as letting go.
    buttons->gameObject()->SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
}

TEST_F(CarOnGroundWorld, HeldTouchPedalsStayWithThePlayersCar) {
    CarParts other = BuildCar("Other", Vector3(10.0f, 0.9f, 0.0f));
    auto* buttons = GameObject::Create("TouchButtons")->AddComponent<TouchDrivingButtons>();
    CarController::RegisterPlayerVehicle(parts.car);
    buttons->GasDown();
    engine.RunFrames(3);
    ASSERT_GT(parts.wheels[2]->motorTorque, 0.0f);
    // GasDown was called once and never released. The held pedal has to follow the registration to
    // the new car.
    CarController::RegisterPlayerVehicle(other.car);
    engine.RunFrames(3);
    EXPECT_GT(other.wheels[2]->motorTorque, 0.0f);
    // On foot nobody is registered and every controllable car listens to the keys: none may keep the pedal.
    CarController::DeregisterPlayerVehicle();
    engine.RunFrames(3);
    EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
    EXPECT_EQ(other.wheels[2]->motorTorque, 0.0f);
}

TEST_F(CarOnGroundWorld, DashboardShowsTheCarAndItsButtons) {
    auto* dash = GameObject::Create("Dashboard")->AddComponent<CarDashboardDisplay>();
    auto* text = GameObject::Create("Speed")->AddComponent<Text>();
    dash->speedText.reset(text);
    auto* right = GameObject::Create("RightHandButtons");
    // Starts hidden, so the check below shows that handing the buttons over also switches them on.
    right->SetActive(false);
    dash->SetControllerButtons(right);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_EQ(dash->controllerButtons.get(), right);
    dash->SetCar(parts.car);
    // 10 metres a second is 36 km/h or about 22 mph, so a reading above 20 shows that the speed is
    // converted and not shown raw.
    parts.body->set_velocity(Vector3(0, 0, 10));
    engine.StepFrame();
    EXPECT_TRUE(dash->engineLight());
    EXPECT_EQ(text->text, std::to_string(dash->displayedSpeed()));
    EXPECT_GT(dash->displayedSpeed(), 20);
    // The light follows the state of the engine, not the speed: the car may still be rolling here.
    parts.car->KillEngine();
    engine.StepFrame();
    EXPECT_FALSE(dash->engineLight());
}

TEST_F(CarOnGroundWorld, AIDriverHeadsForItsWaypointsAndResetsToItsStart) {
    auto* ai = parts.object->AddComponent<CarAIController>();
    // The player's control is off, yet the throttle below still opens: the AI driver's inputs do
    // not depend on this flag.
    parts.car->canControl = false;
    auto* wp0 = GameObject::Create("WP0")->transform();
    wp0->set_position(Vector3(0, 0, 30));
    auto* wp1 = GameObject::Create("WP1")->transform();
    wp1->set_position(Vector3(20, 0, 30));
    ai->waypoints = {wp0, wp1};
    ai->waypointReachedDistance = 6.0f;
    engine.RunFrames(3);
    EXPECT_GT(parts.car->appliedInputs().throttle, 0.0f);
    // With the first waypoint ahead, the path holds that single point.
    ASSERT_EQ(ai->path().size(), 1u);
    EXPECT_EQ(ai->path()[0], wp0->position());
    // The first waypoint is about 30 units off and counts as reached within 6, so some 24 units of
    // driving have to fit into 20 seconds.
    ASSERT_TRUE(engine.RunUntil([&] { return ai->currentWaypointIndex == 1; }, 60 * 20));
    engine.RunSeconds(1.0f);
    EXPECT_GT(parts.car->appliedInputs().steer, 0.0f);  // the next waypoint lies to the right

    // The reset puts back the driver's progress as well as the car's pose and motion; a path left
    // over would send the car on from the wrong place.
    ai->ResetToInitialState(true);
    EXPECT_EQ(ai->currentWaypointIndex, 0);
    EXPECT_EQ(ai->lap(), 0);
    EXPECT_TRUE(ai->path().empty());
    // The driver was added after the car had settled, so the pose it returns to is the resting one
    // in `start`.
    EXPECT_LT(Vector3::Distance(parts.object->transform()->position(), start),
              1e-3f);  // where it was created
    EXPECT_EQ(parts.body->velocity(), Vector3::zero());
}

TEST_F(CarOnGroundWorld, AnAICarIgnoresThePlayerEvenWhenItsDriverIsLate) {
    parts.object->AddComponent<CarAIController>();
    Hold("w", true);
    // Whatever order the two components step in, no step may drive on the player's key.
    for (int i = 0; i < 20; ++i) {
        // Checked on every frame, because torque from a first frame in which the car stepped
        // before its driver would be gone by the end of the loop.
        engine.StepFrame();
        EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
    }
}

TEST_F(CarOnGroundWorld, AIDriverWithoutWaypointsHoldsTheCar) {
    parts.object->AddComponent<CarAIController>();
    Hold("w", true);  // the AI's inputs replace the player's
    engine.RunFrames(3);
    // With nowhere to go the AI applies the full brake, so the car stands even while the player's
    // key is held.
    EXPECT_EQ(parts.car->appliedInputs().brake, 1.0f);
    EXPECT_EQ(parts.wheels[2]->motorTorque, 0.0f);
}

// Content can describe a whole car with these component names and fields.
TEST(WorldContent, ACarFromSceneJsonIsWired) {
    Engine engine;
    // References are written as object paths and may point ahead: the car names wheels that are
    // its own children, and a waypoint under "Route", which comes later in the document. They can
    // therefore be resolved only once the objects they name exist.
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Car", "position": [0, 0.9, 0], "components": [
          {"type": "Rigidbody", "mass": 1200},
          {"type": "CarController", "maxMotorTorque": 3000, "canControl": false, "drivetrain": 2,
           "frontLeftWheel": "Car/A", "frontRightWheel": "Car/B", "rearLeftWheel": "Car/C", "rearRightWheel": "Car/D"},
          {"type": "CarAIController", "cruiseSpeed": 30, "waypoints": ["Route/P0"]}],
       "children": [
          {"name": "A", "position": [-0.8, 0, 1.3], "components": [{"type": "WheelCollider"}]},
          {"name": "B", "position": [0.8, 0, 1.3], "components": [{"type": "WheelCollider"}]},
          {"name": "C", "position": [-0.8, 0, -1.3], "components": [{"type": "WheelCollider"}]},
          {"name": "D", "position": [0.8, 0, -1.3], "components": [{"type": "WheelCollider"}]}]},
      {"name": "Route", "children": [{"name": "P0", "position": [0, 0, 50]}]},
      {"name": "Cameras", "components": [
          {"type": "ThirdPersonCamera", "followTarget": "Car", "distance": 6},
          {"type": "MinimapManager", "target": "Car"},
          {"type": "HudNavigationManager", "playerTransform": "Car"},
          {"type": "TrafficManager", "centerPoint": "Cameras"},
          {"type": "CarDashboardDisplay", "car": "Car"},
          {"type": "TouchDrivingButtons"},
          {"type": "PathfindingSet", "graphSize": [50, 10, 50]},
          {"type": "PathRequester"}, {"type": "PathFollower", "maxSpeed": 3},
          {"type": "DestinationTarget", "target": "Route/P0"},
          {"type": "HudNavigationPlayerController"}, {"type": "MinimapEntity", "icon": "police"}]}
    ]})");
    SceneManager::SetBuildList({{"World", [&](Scene&, std::string* error) {
                                     return Content::BuildScene(doc, "test.json", error);
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    auto* car = GameObject::Find("Car")->GetComponent<CarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->maxMotorTorque, 3000.0f);
    EXPECT_FALSE(car->canControl);
    // The number 2 in the document stands for this enumerator, so reordering the enum would change
    // what existing content means.
    EXPECT_EQ(car->drivetrain, CarDrivetrain::AllWheels);
    // Wheels are indexed front left, front right, rear left, rear right, so 3 is the one given as
    // "Car/D".
    EXPECT_EQ(car->wheel(3)->gameObject()->name(), "D");
    EXPECT_NE(car->rigidbody(), nullptr);
    auto* ai = GameObject::Find("Car")->GetComponent<CarAIController>();
    ASSERT_EQ(ai->waypoints.size(), 1u);
    // The document gives the AI driver no car; it finds the one on its own object.
    EXPECT_EQ(ai->car(), car);
    auto* cams = GameObject::Find("Cameras");
    // The same text "Car" gives a transform here and a CarController on the dashboard: the type of
    // the field decides what is taken from the named object.
    EXPECT_EQ(cams->GetComponent<ThirdPersonCamera>()->GetFollowTarget(), car->transform());
    EXPECT_EQ(cams->GetComponent<CarDashboardDisplay>()->car.get(), car);
    // "graphSize" in content ends up as the forced size of the navigation graph.
    EXPECT_EQ(PathfindingSet::active()->navGraph()->forcedBoundsSize, Vector3(50, 10, 50));
}

TEST(WorldContent, AnUnknownFieldIsReportedWithItsPlace) {
    Engine engine;
    // The field is a near miss for "maxMotorTorque", the kind of slip that would otherwise leave a
    // default in place unnoticed.
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "Car", "components": [{"type": "CarController", "maxTorque": 1}]}]})");
    std::string error;
    SceneManager::SetBuildList({{"World", [&](Scene&, std::string* e) {
                                     bool ok = Content::BuildScene(doc, "bad.json", e);
                                     // The message is copied out because the string belongs to
                                     // whoever called the loader, and the checks run after Boot
                                     // has returned.
                                     error = *e;
                                     return ok;
                                 }}});
    engine.Boot(0);
    // The message must name both the document and the field, so that whoever wrote the content can
    // find the spot.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("maxTorque"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::worldtest
