/*
 * BuildCity makes the officer, cameras and vehicles, then the traffic holders and managers, hands
 * the canvas and dashboard to BuildHud, and finally wires these objects into the game manager and
 * returns plain pointers to the main ones. CityTest runs it inside the scene load callback,
 * between two hooks that a derived test can override to add objects before or after the rig. It
 * then steps one frame, so the test body begins with the start-up code already run. Trace capture
 * opens before the load and closes before teardown, and DesignEvents and Sent read from it.
 */
#pragma once
// A city scene built in code with every reference the scene controller and the HUD use: the officer,
// the four cameras, one parked car, the motorbike and the helicopter (each registered and with its
// entry marker, door point, timelines and walker), traffic and pedestrian holders and the package
// managers. Timelines and walks are driven by the tests, not by content.
#include <string>

#include "gameplay/GameplayScene.h"
#include "engine/core/Trace.h"
#include "engine/models/Animator.h"
#include "engine/models/Camera.h"
#include "gameplay/control/BikeCamera.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/FollowTargetCamera.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/VehicleManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/missions/MissionManager.h"
#include "packages/CarCamera.h"
#include "packages/CarController.h"
#include "packages/CarDashboardDisplay.h"
#include "packages/HudNavigationManager.h"
#include "packages/HudNavigationPlayerController.h"
#include "packages/MinimapManager.h"
#include "packages/ThirdPersonCamera.h"
#include "packages/TouchDrivingButtons.h"
#include "packages/TrafficManager.h"
#include "physics/WheelCollider.h"

namespace gameplay_test {

using game::GameManager;
using game::PlayerControls;
using game::UIManager;
using game::VehiclePlayer;

// The vehicle's parts at their usual places; `marker` is the entry trigger's tag.
inline VehiclePlayer* BuildVehicle(const std::string& name, game::VehicleType type, Vector3 at,
                                   const std::string& marker, int number) {
    GameObject* root = Make(name, at, "Player");
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->mass = 1400.0f;
    // A kinematic body ignores forces and gravity, so the vehicle stays exactly at `at` until this
    // is cleared. The gravity choice on the next line has an effect only from then on.
    body->isKinematic = true;
    body->useGravity = type == game::VehicleType::Car;  // a released car must settle on its wheels
    if (type == game::VehicleType::Car) {
        // Offsets from the root, in the order of the names below. The height equals the wheel
        // radius, so with the root at height 0 the wheels touch the ground: 0.35 - 0.35 = 0. The
        // wheels stand 1.6 apart across the car and 2.8 along it.
        const Vector3 wheelAt[4] = {{-0.8f, 0.35f, 1.4f}, {0.8f, 0.35f, 1.4f}, {-0.8f, 0.35f, -1.4f}, {0.8f, 0.35f, -1.4f}};
        const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make(names[i], {0, 0, 0}, "Untagged", root);
            w->transform()->set_localPosition(wheelAt[i]);
            w->AddComponent<engine::WheelCollider>()->radius = 0.35f;
        }
        auto* car = root->AddComponent<platform::CarController>();
        car->canControl = false;
        car->engineRunningAtStart = false;
        car->brakeInput = 1.0f;
        car->hoodCameraMount.reset(Make("HoodMount", at + Vector3(0, 1.2f, 0.5f), "Untagged", root)->transform());
    } else if (type == game::VehicleType::Bike) {
        root->AddComponent<game::BikeControl>();
    } else {
        auto* heli = root->AddComponent<game::HelicopterController>();
        heli->InsideCameraView.reset(Make("InsideView", at, "Untagged", root));
        heli->MainCameraView.reset(Make("MainView", at, "Untagged", root));
        heli->InsideCameraView->SetActive(false);
    }
    auto* nav = root->AddComponent<platform::HudNavigationPlayerController>();
    // Off at the start, while the officer's controller, made in BuildCity, is left on: the rig
    // starts with one enabled navigation controller.
    nav->set_enabled(false);
    GameObject* trigger = Make("EntryTrigger", at, marker, root);
    auto* select = trigger->AddComponent<game::VehicleSelect>();
    // Numbers count within a type, so a number means little without the type: the first car, the
    // bike and the helicopter all have 0. For cars it also matches the index in m_Cars, so a new
    // car needs the next number and the next place there.
    select->m_VehicleNumber = number;
    select->m_VehicleType = type;
    // The door point lies 1.6 to the side and 0.4 ahead: for the car at {20, 0, 0} that is {18.4,
    // 0, 0.4}.
    GameObject* door = Make("DoorPoint", at + Vector3(-1.6f, 0, 0.4f), "Untagged", root);
    door->transform()->set_rotation(engine::Quaternion::Euler(0, 270, 0));
    // Activating a timeline or the walker is what begins its sequence, so the three are made
    // inactive; ParkingVfx stays active.
    GameObject* enter = Make("EnterTimeline", at, "Untagged", root);
    enter->SetActive(false);
    GameObject* exit = Make("ExitTimeline", at, "Untagged", root);
    exit->SetActive(false);
    GameObject* walker = Make("WalkToCarNPC", at, "Untagged", root);
    walker->SetActive(false);
    GameObject* vfx = Make("ParkingVfx", at, "Untagged", root);

    auto* v = root->AddComponent<VehiclePlayer>();
    // A disabled VehiclePlayer means a parked vehicle. This runs while the scene is still being
    // built, so the component is already off when the scene wakes. The driver, spawning point and
    // police lights are not assigned here; a test that needs them can do so in BuildExtra.
    v->set_enabled(false);
    v->VehicleName = name;
    v->m_VehicleType = type;
    v->EnterTimeline.reset(enter);
    v->ExitTimeline.reset(exit);
    v->WalkToCarNPC.reset(walker);
    v->m_HudNavController.reset(nav);
    v->VehicleSelect.reset(select);
    v->m_OutDoorPosition.reset(door->transform());
    v->CameraTarget.reset(Make("CameraTarget", at + Vector3(0, 1.5f, 0), "Untagged", root)->transform());
    v->ParkingVfx.reset(vfx);
    return v;
}

// Every control set, button, panel and setting of the HUD under `canvas`, as the scene shows them at
// start: the on-foot controls and the map up, everything else hidden.
inline void BuildHud(UIManager* hud, GameObject* canvas, platform::CarDashboardDisplay* dashboard) {
    auto panel = [canvas](const std::string& name, bool shown) {
        GameObject* go = Make(name, {0, 0, 0}, "Untagged", canvas);
        go->SetActive(shown);
        return go;
    };
    auto button = [&](const std::string& name) {
        GameObject* go = panel(name, false);
        go->AddComponent<engine::Button>();
        return go;
    };
    hud->m_PoliceControlsPanel.reset(panel("PoliceControls", true));
    hud->m_CarControlsCanvas.reset(panel("CarControls", false));
    hud->m_BikeControlsCanvas.reset(panel("BikeControls", false));
    hud->m_HelicopterControlsPanel.reset(panel("HelicopterControls", false));
    hud->m_HeliControlPanel.reset(panel("HeliControlPanel", false));
    hud->m_MapCanvas.reset(panel("MapCanvas", true));
    hud->m_HitPanel.reset(panel("HitPanel", false));
    hud->m_SettingPanel.reset(panel("SettingPanel", false));
    hud->m_HelicopterRequiredPanel.reset(panel("HelicopterRequiredPanel", false));
    hud->m_EnterButton.reset(button("EnterButton"));
    hud->m_EnterButtonInHelicopter.reset(button("EnterHelicopterButton"));
    hud->m_EnterButtonInBike.reset(button("EnterBikeButton"));
    hud->m_AdButton.reset(button("WatchAdButton"));
    // The leave buttons are direct children of the canvas here, whereas the shipped scene keeps
    // them inside their controls panel, so a path that works in one scene does not work in the
    // other.
    hud->m_OutOfCarButton.reset(button("LeaveCarButton"));
    hud->m_GetOfTheBike.reset(button("LeaveBikeButton"));
    hud->m_GetOfTheHelicopter.reset(button("LeaveHelicopterButton"));
    GameObject* fade = panel("Fade", false);
    hud->m_FadeImage.reset(fade->AddComponent<engine::Image>());
    hud->m_FadeImage->color = engine::Color{0, 0, 0, 0};
    hud->m_RightHandBtnsDashboard.reset(panel("RightHandDashboard", true));
    hud->m_LeftHandBtnsDashboard.reset(panel("LeftHandDashboard", false));
    hud->m_RightHandMobileBtns.reset(panel("RightHandButtons", true)->AddComponent<platform::TouchDrivingButtons>());
    hud->m_LeftHandMobileBtns.reset(panel("LeftHandButtons", true)->AddComponent<platform::TouchDrivingButtons>());
    // The right-hand layout is the one in force. For the left-hand buttons the component is
    // disabled while their object stays active, unlike the left-hand dashboard, whose object is
    // inactive.
    hud->m_LeftHandMobileBtns->set_enabled(false);
    hud->m_CarDashboardDisplay.reset(dashboard);
    // Must follow the assignment of m_RightHandBtnsDashboard above, since get() reads that field
    // at this moment.
    dashboard->controllerButtons.reset(hud->m_RightHandBtnsDashboard.get());
    hud->m_DriftImage.reset(panel("Drift", true)->AddComponent<engine::Image>());
    hud->m_MusicSlider.reset(panel("MusicSlider", true)->AddComponent<engine::Slider>());
    hud->m_SoundSlider.reset(panel("SoundSlider", true)->AddComponent<engine::Slider>());
    // The name's digit equals the index in the list, so m_ControlsImages[2] is Control2; the
    // quality images below follow the same rule.
    for (int i = 0; i < 4; ++i)
        hud->m_ControlsImages.emplace_back(panel("Control" + std::to_string(i), true)->AddComponent<engine::Image>());
    for (int i = 0; i < 6; ++i)
        hud->m_QualityImages.emplace_back(panel("Quality" + std::to_string(i), true)->AddComponent<engine::Image>());
}

// Names of the rig's objects, found again after the scene is loaded.
struct City {
    // These pointers own nothing and are good only while the scene's objects live. They are null
    // until BuildCity has returned, so BuildFirst sees an empty city, while BuildExtra can already
    // use it.
    GameManager* gm = nullptr;
    UIManager* hud = nullptr;
    game::MissionManager* missions = nullptr;
    game::Player* player = nullptr;
    VehiclePlayer* car = nullptr;
    VehiclePlayer* car2 = nullptr;
    VehiclePlayer* bike = nullptr;
    VehiclePlayer* heli = nullptr;
    GameObject* officer = nullptr;
    GameObject* onFootCamera = nullptr;
    GameObject* carCamera = nullptr;
    GameObject* bikeCamera = nullptr;
    GameObject* heliCamera = nullptr;
};

inline City BuildCity() {
    City c;
    // Centred at -0.5 with a height of 1, the box has its top at -0.5 + 0.5 = 0, the level the
    // officer and vehicles stand on. It reaches 200 from the origin to each side.
    Make("Ground", {0, -0.5f, 0}, "Ground")->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    c.officer = Make("PoliceOfficer", {-20, 0, 0}, "Player");
    auto* officerAnimator = c.officer->AddComponent<engine::Animator>();
    c.player = c.officer->AddComponent<game::Player>();
    auto* officerNav = c.officer->AddComponent<platform::HudNavigationPlayerController>();

    c.onFootCamera = Make("OfficerCamera", {-25, 2, 0});
    c.onFootCamera->AddComponent<engine::Camera>();
    c.onFootCamera->AddComponent<platform::ThirdPersonCamera>()->followTarget.reset(c.officer->transform());
    c.carCamera = Make("CarCamera", {0, 5, 0});
    auto* carCam = c.carCamera->AddComponent<platform::CarCamera>();
    carCam->actualCamera.reset(c.carCamera->AddComponent<engine::Camera>());
    carCam->useWheelCamera = carCam->useFixedCamera = carCam->useCinematicCamera = false;
    c.carCamera->SetActive(false);
    c.bikeCamera = Make("BikeCamera", {0, 5, 0});
    c.bikeCamera->AddComponent<game::BikeCamera>();
    c.bikeCamera->AddComponent<engine::Camera>();
    c.bikeCamera->SetActive(false);
    c.heliCamera = Make("HelicopterCamera", {0, 10, 0});
    auto* follow = c.heliCamera->AddComponent<game::FollowTargetCamera>();
    // The camera component sits on a child, unlike on the other three objects, so looking for a
    // Camera on heliCamera itself finds none. Deactivating the parent turns the lens off too.
    Make("Lens", {0, 10, 0}, "Untagged", c.heliCamera)->AddComponent<engine::Camera>();
    c.heliCamera->SetActive(false);

    // The officer at {-20, 0, 0} starts clear of the vehicles: the nearest is the bike, 4 and 12
    // away on the two axes, or about 12.6 units.
    c.car = BuildVehicle("PoliceCar", game::VehicleType::Car, {20, 0, 0}, "Vehicle", 0);
    c.car2 = BuildVehicle("SportsCar", game::VehicleType::Car, {-8, 0, 22}, "Vehicle", 1);
    c.bike = BuildVehicle("PoliceBike", game::VehicleType::Bike, {-24, 0, 12}, "Bike", 0);
    c.heli = BuildVehicle("PoliceHelicopter", game::VehicleType::Helicopter, {34, 0, 34}, "Helicopter", 0);

    GameObject* traffic = Make("AITraffic");
    traffic->SetActive(false);
    GameObject* people = Make("AIPeople");
    people->SetActive(false);
    GameObject* spawner = Make("PedestrianSpawner", {5, 0, 5});
    GameObject* managers = Make("Packages");
    auto* dashboard = managers->AddComponent<platform::CarDashboardDisplay>();
    auto* minimap = managers->AddComponent<platform::MinimapManager>();
    auto* hudNav = managers->AddComponent<platform::HudNavigationManager>();
    auto* trafficManager = managers->AddComponent<platform::TrafficManager>();
    GameObject* toast = Make("AlreadySelectedToast");
    toast->SetActive(false);

    GameObject* canvas = Make("Canvas");
    c.hud = canvas->AddComponent<UIManager>();
    BuildHud(c.hud, canvas, dashboard);
    c.hud->CameraController.reset(c.onFootCamera->GetComponent<platform::ThirdPersonCamera>());
    c.hud->player.reset(c.officer);
    // Can be made after the vehicles, because they register in the frame stepped after the load,
    // not while being built.
    Make("VehicleManager")->AddComponent<game::VehicleManager>();
    c.missions = Make("MissionManager")->AddComponent<game::MissionManager>();

    c.gm = Make("GameManager")->AddComponent<GameManager>();
    c.gm->VehicleAlreadySelectedToast.reset(toast);
    // Order matters: the index has to match the number given to BuildVehicle, 0 for car and 1 for
    // car2.
    c.gm->m_Cars = {c.car->gameObject(), c.car2->gameObject()};
    c.gm->m_Bike.reset(c.bike->gameObject());
    c.gm->m_Helicopter.reset(c.heli->gameObject());
    c.gm->m_PoliceManHudNavController.reset(officerNav);
    c.gm->m_HudNavigation.reset(hudNav);
    c.gm->m_CarCameraObject.reset(c.carCamera);
    c.gm->m_OnFootCamera.reset(c.onFootCamera);
    c.gm->m_HelicopterCamera.reset(follow);
    c.gm->m_BikeCamera.reset(c.bikeCamera);
    c.gm->m_ThirdPersonCharacter.reset(c.officer);
    c.gm->m_aICars.reset(traffic);
    c.gm->m_aIPeople.reset(people);
    c.gm->m_aIPeopleSpawner.reset(spawner);
    c.gm->m_CarDashboardDisplay.reset(dashboard);
    c.gm->m_Minimap.reset(minimap);
    c.gm->m_TrafficController.reset(trafficManager);
    c.gm->uIManager.reset(c.hud);
    c.gm->playerAnimator.reset(officerAnimator);
    return c;
}

class CityTest : public SceneTest {
protected:
    void SetUp() override {
        // Started before the load, so events sent during the hooks or while the scene wakes are
        // captured too.
        engine::trace::StartCapture();
        BeforeLoad();
        Load([this] {
            BuildFirst();
            city = BuildCity();
            BuildExtra();
        });
        engine_.StepFrame();  // Start: registrations
    }
    void TearDown() override {
        engine::trace::StopCapture();
        SceneTest::TearDown();
    }
    // Saved progress and services before the scene exists; objects added to the scene before Awake.
    virtual void BeforeLoad() {}
    virtual void BuildFirst() {}
    virtual void BuildExtra() {}
    // Collects the ids afresh at each call, keeping repeats, so a test can count how often an
    // event was sent.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        for (const auto& t : engine::trace::Captured("design_event")) out.push_back(t["id"]);
        return out;
    }
    bool Sent(const std::string& id) const {
        for (const auto& e : DesignEvents())
            if (e == id) return true;
        return false;
    }

    City city;
};

}  // namespace gameplay_test
