// The city scene as the content ships it: it loads cleanly, its vehicles are registered and parked, and
// the officer's double walks round the central block to the police car's door over the baked mesh.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "GameplayScene.h"
#include "engine/content/Content.h"
#include "engine/models/Light.h"
#include "engine/content/SceneDump.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/control/VehicleManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/control/WalkTowardsCarDoorHandler.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/hud/UIManager.h"
#include "navigation/NavMesh.h"
#include "packages/CarController.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

using game::VehiclePlayer;

// Runs against the real content instead of a scene built in code. gtest makes a new fixture object
// for each test, so each one boots the scene afresh with its own engine_, and no test starts from
// where another left the officer.
class CitySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
        // Capture starts before Boot, so errors logged while the scene loads reach Errors().
        // Failures of the project load come through `error` instead.
        engine::Debug::StartCapture();
        const int index = engine::SceneManager::GetBuildIndexByName("New Environment");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(engine_.Boot(index));
        engine_.StepFrame();
    }
    void TearDown() override { engine::Debug::StopCapture(); }
    static VehiclePlayer* Vehicle(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<VehiclePlayer>() : nullptr;
    }
    // One line per error or exception, and empty when there were none, so a failed comparison
    // prints the messages themselves. Warnings are left out; the walking test counts those
    // separately.
    static std::string Errors() {
        std::string out;
        for (const auto& l : engine::Debug::Captured())
            if (l.type == engine::LogType::Error || l.type == engine::LogType::Exception)
                out += l.message + "\n";
        return out;
    }

    // A fixed 1/60 s frame keeps the time step the same in each run and sets the unit of
    // RunUntil's limits, which are frame counts: 60 * 12 is 720 frames, or 12 seconds.
    engine::Engine engine_{FrameOptions(1.0f / 60.0f)};
};

TEST_F(CitySceneTest, LoadsWithoutErrorsAndRegistersEveryVehicleParked) {
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "New Environment");
    EXPECT_EQ(Errors(), "");
    auto* registry = game::VehicleManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->vehicleMap.size(), 6u);
    std::set<int> carNumbers;
    for (auto [name, type, tag] :
         {std::tuple{"PoliceCar", game::VehicleType::Car, "Vehicle"},
          std::tuple{"SportsCar", game::VehicleType::Car, "Vehicle"},
          std::tuple{"Suv", game::VehicleType::Car, "Vehicle"},
          std::tuple{"CrashedCar", game::VehicleType::Car, "Vehicle"},
          std::tuple{"PoliceBike", game::VehicleType::Bike, "Bike"},
          std::tuple{"PoliceHelicopter", game::VehicleType::Helicopter, "Helicopter"}}) {
        VehiclePlayer* v = Vehicle(name);
        ASSERT_NE(v, nullptr) << name;
        // Two vehicles sharing a GUID would show up here, because the registry could return only
        // one of them for it.
        EXPECT_EQ(registry->GetVehicleByGUID(v->VehicleGUID), v) << name;
        EXPECT_EQ(v->VehicleName, name);
        EXPECT_EQ(v->vehicleType(), type) << name;
        EXPECT_FALSE(v->enabled()) << name << " must be parked";
        ASSERT_TRUE(v->VehicleSelect) << name;
        EXPECT_TRUE(v->VehicleSelect->gameObject()->CompareTag(tag)) << name;
        // Collected as a set, so a duplicate drops out: numbers 0, 1, 1, 3 would give {0, 1, 3}
        // and fail the comparison after the loop.
        if (type == game::VehicleType::Car) carNumbers.insert(v->VehicleSelect->VehicleNumber());
        for (auto* ref :
             {&v->EnterTimeline, &v->ExitTimeline, &v->WalkToCarNPC, &v->ParkingVfx, &v->m_VehicleDriver})
            EXPECT_TRUE(*ref) << name;
        EXPECT_TRUE(v->m_OutDoorPosition && v->m_SpawningPoint && v->CameraTarget && v->m_HudNavController)
            << name;
        EXPECT_FALSE(v->WalkToCarNPC->activeSelf()) << name;
        EXPECT_FALSE(v->m_VehicleDriver->activeSelf()) << name;
    }
    EXPECT_EQ(carNumbers, (std::set<int>{0, 1, 2, 3}));
    ASSERT_NE(GameObject::Find("PoliceOfficer")->GetComponent<game::Player>(), nullptr);
    // The text dump is searched because it lists inactive objects too, such as the walker, with
    // their parents' names in the path.
    const std::string dump = engine::DumpScenes().dump();
    for (const char* path : {"PoliceCar/WalkToCarNPC", "PoliceHelicopter/EntryTrigger", "City/CentralBlock"})
        EXPECT_NE(dump.find(path), std::string::npos) << path;
}

TEST_F(CitySceneTest, ParkedPoliceVehiclesStayDark) {
    engine_.RunSeconds(1.0f);
    for (const char* name : {"PoliceCar", "PoliceBike"}) {
        auto* lights = Vehicle(name)->policeLights.get();
        ASSERT_NE(lights, nullptr) << name;
        EXPECT_FALSE(lights->activeLight);
        for (auto& lamp : lights->RedLights) EXPECT_FALSE(lamp->enabled()) << name;
        for (auto& lamp : lights->BlueLights) EXPECT_FALSE(lamp->enabled()) << name;
    }
}

TEST_F(CitySceneTest, TheDoubleWalksAroundTheCentralBlockToThePoliceCarsDoor) {
    VehiclePlayer* car = Vehicle("PoliceCar");
    const Vector3 officer = GameObject::Find("PoliceOfficer")->transform()->position();
    const Vector3 door = car->m_OutDoorPosition->position();
    engine::NavMeshPath planned;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(officer, door, engine::NavMesh::AllAreas, planned));
    EXPECT_EQ(planned.status, engine::NavMeshPathStatus::PathComplete);
    // A straight path has just its two end points, so a third corner means a bend.
    EXPECT_GT(planned.corners.size(), 2u);  // the block stands in the way

    std::vector<std::string> timelines;
    // Keeps the GUID of each raise in order, so the comparison after the walk fails on a second
    // raise as well as on a wrong car.
    game::UIManager::EnterCarTimelineEnabled.Add(engine::Delegate<std::string>::Lambda(
        this, "timeline", [&timelines](std::string guid) { timelines.push_back(guid); }));
    // In play this is set when the officer reaches a vehicle. Here the walker is switched on
    // directly, so the test names the car itself, and does so before activation.
    game::UIManager::enterIndexGUID = car->VehicleGUID;
    GameObject* walker = car->WalkToCarNPC.get();
    walker->SetActive(true);
    const double start = engine_.gameTime();
    float widest = 0.0f;
    ASSERT_TRUE(engine_.RunUntil(
        [&] {
            Vector3 p = walker->transform()->position();
            // Inside means both coordinates are within 8 of the centre. At (9, 0) the walker is
            // clear because of x alone; at (7, -7) the check fails.
            EXPECT_FALSE(std::fabs(p.x) < 8.0f && std::fabs(p.z) < 8.0f)
                << "inside the block at " << p.x << "," << p.z;
            widest = std::max(widest, std::fabs(p.z));
            return !walker->activeSelf();
        },
        60 * 12));
    // This limit, the distance to the door and the absence of the warning together tell a real
    // arrival from a walk that was cut short.
    EXPECT_LT(engine_.gameTime() - start, game::WalkTowardsCarDoorHandler::kWalkTimeLimit)
        << "walk took too long";
    EXPECT_EQ(timelines, (std::vector<std::string>{car->VehicleGUID}));
    EXPECT_LE(engine::Vector3::Distance(walker->transform()->position(), door), 1.5f);
    // At some moment the walker was beyond the block's north or south face, so it went round
    // rather than straight across.
    EXPECT_GT(widest, 8.0f);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "did not reach the door"), 0u);
    EXPECT_TRUE(GameObject::Find("PoliceOfficer/Body")->activeSelf());
}

struct Ended {
    int calls = 0;
    void Count() { ++calls; }
};

TEST_F(CitySceneTest, TheEnterTimelineEndsWithTheOfficersNotification) {
    Ended ended;
    auto* player = GameObject::Find("PoliceOfficer")->GetComponent<game::Player>();
    player->OnEnterCarAnimationEnd.Add(&ended, &Ended::Count);
    Vehicle("Suv")->EnterTimeline->SetActive(true);
    // The two runs bracket the moment: no call after 2.4 seconds, exactly one after 2.4 + 0.2 =
    // 2.6. A change in the timeline's length has to be followed here.
    engine_.RunSeconds(2.4f);
    EXPECT_EQ(ended.calls, 0);
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(ended.calls, 1);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// The shipped city with its HUD: the officer walks under the axes to a car, enters, drives and leaves.
class CityPlayTest : public CitySceneTest {
protected:
    void TearDown() override {
        // Input is set through static calls, not through engine_. If an ASSERT leaves a test with
        // shift or an axis still set, the next test could otherwise start with it.
        engine::Input::Reset();
        CitySceneTest::TearDown();
    }
    // FindPath returns inactive objects too, which is needed as the officer is inactive while in a
    // vehicle. GameObject::Find sees active objects only, and the tests below use it for that: a
    // non-null result means the panel or camera is showing.
    static GameObject* Officer() { return engine::SceneManager::GetActiveScene()->FindPath("PoliceOfficer"); }
    static game::GameManager* Gm() { return game::GameManager::instance.get(); }
    static engine::Button* ButtonAt(const std::string& path) {
        GameObject* go = engine::SceneManager::GetActiveScene()->FindPath(path);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // Zeroing the axis at the end makes each call a separate straight leg, so calls in a row draw
    // a route. At 60 frames a second, 2.4 seconds is 144 frames.
    void Hold(const std::string& axis, float value, float seconds) {
        engine::Input::SetAxis(axis, value);
        engine_.RunSeconds(seconds);
        engine::Input::SetAxis(axis, 0.0f);
    }
};

TEST_F(CityPlayTest, WalkToThePoliceCarEnterDriveAndLeave) {
    game::DataManager::SetVehicleUnlocked("PoliceCar");
    // Shift stays down through all the legs, and the times fit the officer's speed with it held. A
    // change to that speed or to the city's layout means new times; the GUID check below prints
    // where the officer ended up.
    engine::Input::SetKey("shift", true);
    Hold("Vertical", 1.0f, 2.4f);    // north, clear of the central block
    Hold("Horizontal", 1.0f, 7.3f);  // east, level with the police car
    Hold("Vertical", -1.0f, 2.0f);   // south, up to its side
    engine::Input::SetKey("shift", false);
    engine_.StepFrame();
    VehiclePlayer* car = Vehicle("PoliceCar");
    ASSERT_EQ(game::UIManager::enterIndexGUID, car->VehicleGUID) << "at " << Officer()->transform()->position();
    ASSERT_TRUE(ButtonAt("Canvas/EnterButton")->Click());
    EXPECT_FALSE(Officer()->activeSelf());
    // Control passes to the car only after the walk to the door and the enter timeline, so the
    // test waits up to 900 frames, or 15 seconds.
    ASSERT_TRUE(engine_.RunUntil([&] { return Gm()->playerController == game::PlayerControls::CarControls; },
                                 60 * 15));
    EXPECT_TRUE(GameObject::Find("Canvas/CarControls") != nullptr);
    const Vector3 parked = car->transform()->position();
    Hold("Vertical", 1.0f, 5.0f);
    engine_.RunSeconds(0.5f);
    EXPECT_GT(Vector3::Distance(car->transform()->position(), parked), 15.0f);
    // Upright to within about 26 degrees, as the cosine of 25.8 degrees is 0.9.
    EXPECT_GT(car->transform()->up().y, 0.9f);

    ASSERT_TRUE(ButtonAt("Canvas/CarControls/LeaveCarButton")->Click());
    EXPECT_TRUE(car->ExitTimeline->activeSelf());
    // Leaves time for the exit timeline, which was active right after the click, before control is
    // back with the officer.
    engine_.RunSeconds(2.1f);
    EXPECT_EQ(Gm()->playerController, game::PlayerControls::PoliceMan);
    EXPECT_TRUE(Officer()->activeSelf());
    EXPECT_LT(Vector3::Distance(Officer()->transform()->position(), car->m_OutDoorPosition->position()), 0.5f);
    EXPECT_TRUE(GameObject::Find("Canvas/PoliceControls") != nullptr);
    EXPECT_EQ(Errors(), "");
}

TEST_F(CityPlayTest, WalkToTheBikeRideItAndGetOff) {
    game::DataManager::SetVehicleUnlocked("PoliceBike");
    VehiclePlayer* bike = Vehicle("PoliceBike");
    engine::Input::SetKey("shift", true);
    Hold("Vertical", 1.0f, 2.2f);
    Hold("Horizontal", -1.0f, 0.6f);
    engine::Input::SetKey("shift", false);
    engine_.StepFrame();
    ASSERT_EQ(game::UIManager::enterIndexGUID, bike->VehicleGUID) << "at " << Officer()->transform()->position();
    ASSERT_TRUE(ButtonAt("Canvas/EnterBikeButton")->Click());
    // Unlike with the car, control changes within the click: there is no walk or timeline to wait
    // for.
    EXPECT_EQ(Gm()->playerController, game::PlayerControls::BikeControls);
    EXPECT_TRUE(GameObject::Find("BikeCamera") != nullptr);
    EXPECT_TRUE(GameObject::Find("Canvas/BikeControls") != nullptr);
    engine_.RunFrames(2);
    ASSERT_TRUE(ButtonAt("Canvas/BikeControls/LeaveBikeButton")->Click());
    EXPECT_EQ(Gm()->playerController, game::PlayerControls::PoliceMan);
    EXPECT_TRUE(Officer()->activeSelf());
    EXPECT_EQ(Errors(), "");
}

TEST_F(CityPlayTest, WalkToTheHelicopterBoardItAndGetOut) {
    game::DataManager::SetVehicleUnlocked("PoliceHelicopter");
    VehiclePlayer* heli = Vehicle("PoliceHelicopter");
    engine::Input::SetKey("shift", true);
    Hold("Vertical", 1.0f, 6.2f);
    Hold("Horizontal", 1.0f, 10.0f);
    engine::Input::SetKey("shift", false);
    engine_.StepFrame();
    ASSERT_EQ(game::UIManager::enterIndexGUID, heli->VehicleGUID) << "at " << Officer()->transform()->position();
    ASSERT_TRUE(ButtonAt("Canvas/EnterHelicopterButton")->Click());
    EXPECT_EQ(Gm()->playerController, game::PlayerControls::Helicopter);
    EXPECT_TRUE(GameObject::Find("HelicopterCamera") != nullptr);
    EXPECT_TRUE(GameObject::Find("Canvas/HelicopterControls") != nullptr);
    engine_.RunFrames(2);
    ASSERT_TRUE(ButtonAt("Canvas/HelicopterControls/LeaveHelicopterButton")->Click());
    EXPECT_EQ(Gm()->playerController, game::PlayerControls::PoliceMan);
    EXPECT_TRUE(Officer()->activeSelf());
    EXPECT_FALSE(GameObject::Find("HelicopterCamera"));
    EXPECT_EQ(Errors(), "");
}

// The panel's speed buttons held with a finger through the touch path: the throttle moves while a
// button is held and stops when the finger lifts.
TEST_F(CityPlayTest, HoldingTheHelicoptersSpeedButtonsThrottlesOnlyWhileHeld) {
    game::DataManager::SetVehicleUnlocked("PoliceHelicopter");
    // The same route as in the boarding test above, so both need new times when the walk changes.
    engine::Input::SetKey("shift", true);
    Hold("Vertical", 1.0f, 6.2f);
    Hold("Horizontal", 1.0f, 10.0f);
    engine::Input::SetKey("shift", false);
    engine_.StepFrame();
    ASSERT_TRUE(ButtonAt("Canvas/EnterHelicopterButton")->Click());
    engine_.RunFrames(2);
    auto* heli = engine::FindObjectOfType<game::HelicopterController>();
    ASSERT_NE(heli, nullptr);
    // Uses EXPECT because an ASSERT can't be used in a lambda that returns a value; the
    // ASSERT_TRUE on both pointers afterwards stops the test on null.
    auto holdAt = [](const std::string& path) {
        GameObject* go = engine::SceneManager::GetActiveScene()->FindPath(path);
        auto* b = go ? go->GetComponent<engine::HoldButton>() : nullptr;
        EXPECT_NE(b, nullptr) << path;
        return b;
    };
    engine::HoldButton* up = holdAt("Canvas/HeliControlPanel/SpeedUpButton");
    engine::HoldButton* down = holdAt("Canvas/HeliControlPanel/SpeedDownButton");
    ASSERT_TRUE(up && down);
    // Plays one finger at the button's press point. PressPoint gives nothing for a button that
    // can't be pressed, and the message then says why. The ASSERT leaves just this lambda, not the
    // test.
    auto touch = [](const engine::HoldButton* b, engine::TouchPhase phase) {
        const std::optional<engine::Vector2> p = engine::PressPoint(*b);
        ASSERT_TRUE(p) << engine::WhyNotPressable(*b);
        engine::Touch t;
        t.position = *p;
        t.phase = phase;
        engine::Input::SetTouches({t});
    };
    auto sprite = [](const std::string& path) {
        return engine::SceneManager::GetActiveScene()->FindPath(path)->GetComponent<engine::Image>()->sprite;
    };

    const float before = heli->EngineForce();
    touch(up, engine::TouchPhase::Began);
    engine_.RunSeconds(0.1f);
    const float held = heli->EngineForce();
    // A rise of 6 is three steps of 2, which 0.1 seconds must at least contain.
    EXPECT_GE(held, before + 6.0f);  // 2 a physics step
    EXPECT_EQ(sprite("Canvas/HeliControlPanel/SpeedUpButton"), "SpeedUpPressed");
    touch(up, engine::TouchPhase::Ended);
    engine_.StepFrame();
    const float released = heli->EngineForce();
    engine_.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(heli->EngineForce(), released);
    EXPECT_EQ(sprite("Canvas/HeliControlPanel/SpeedUpButton"), "SpeedUp");

    touch(down, engine::TouchPhase::Began);
    engine_.RunSeconds(0.1f);
    EXPECT_LE(heli->EngineForce(), released - 6.0f);
    EXPECT_TRUE(heli->shouldMoveDown);
    touch(down, engine::TouchPhase::Ended);
    engine_.StepFrame();
    const float after = heli->EngineForce();
    engine_.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(heli->EngineForce(), after);
    EXPECT_FALSE(heli->shouldMoveDown);
    EXPECT_EQ(Errors(), "");
}

TEST_F(CityPlayTest, TheCarLyingOnItsSideRefusesTheOfficer) {
    VehiclePlayer* crashed = Vehicle("CrashedCar");
    // A check of the setup: an up vector with y under 0.1 is tilted more than about 84 degrees.
    ASSERT_LT(crashed->transform()->up().y, 0.1f);
    // Unlocked, so the refusal can't be put down to a locked vehicle.
    game::DataManager::SetVehicleUnlocked("CrashedCar");
    engine::Input::SetKey("shift", true);
    Hold("Vertical", -1.0f, 2.6f);  // south, up to its roof
    engine::Input::SetKey("shift", false);
    engine_.StepFrame();
    ASSERT_EQ(game::UIManager::enterIndexGUID, crashed->VehicleGUID) << "at " << Officer()->transform()->position();
    // The button is offered and takes the click; the refusal shows in what follows, as neither the
    // walker nor a current vehicle is there after a second and the officer's controls stay up.
    EXPECT_TRUE(ButtonAt("Canvas/EnterButton")->Click());
    engine_.RunSeconds(1.0f);
    EXPECT_TRUE(Officer()->activeSelf());
    EXPECT_FALSE(Gm()->CurrentVehiclePlayer);
    EXPECT_FALSE(crashed->WalkToCarNPC->activeSelf());
    EXPECT_TRUE(GameObject::Find("Canvas/EnterButton") != nullptr);
    EXPECT_TRUE(GameObject::Find("Canvas/PoliceControls") != nullptr);
}

}  // namespace
}  // namespace gameplay_test
