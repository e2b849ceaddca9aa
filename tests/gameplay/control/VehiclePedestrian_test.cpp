// What the ridden vehicle does to a pedestrian it touches: above 20 it runs them over, otherwise they stop.
#include <gtest/gtest.h>

#include "gameplay/GameplayScene.h"
#include "gameplay/control/BikeControl.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/HelicopterController.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/PedestrianSpawner.h"
#include "packages/CarController.h"

namespace gameplay_test {
namespace {

using game::GameManager;
using game::VehiclePlayer;
using game::VehicleType;
using game::PedestrianSystem::Pedestrian;
using game::PedestrianSystem::PedestrianSpawner;
using game::PedestrianSystem::PedestrianSystemManager;

struct HitCase {
    const char* name;
    VehicleType type;
    float speed;  // bike speed, helicopter forward force, or the car's velocity in m/s
    bool runOver;
};
// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of the struct's raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class PedestrianHitTest : public SceneTest, public ::testing::WithParamInterface<HitCase> {
protected:
    // Builds a street with one pedestrian and one vehicle of the parameter's type. Without a
    // spawner the vehicle has nowhere to report a run-over pedestrian.
    void LoadStreet(bool withSpawner) {
        const HitCase c = GetParam();
        Load([c, withSpawner] {
            auto* hud = Make("HUD")->AddComponent<game::UIManager>();
            Make("GameManager")->AddComponent<GameManager>()->uIManager.reset(hud);
            if (withSpawner) {
                auto* manager = Make("Pedestrians")->AddComponent<PedestrianSystemManager>();
                // Set by hand so that one hit has a visible effect: 3 becomes 2.
                manager->curPedestiansSpawned = 3;
                Make("Spawner")->AddComponent<PedestrianSpawner>()->pediSystemManager.reset(manager);
            }
            // The walker stands 30 away from the vehicle, so the physics brings no contact of its
            // own and Touch decides when the hit happens.
            GameObject* walker = Make("Walker", {0, 0, 30}, "Pedestrian");
            Box(walker, {0.5f, 1.8f, 0.5f}, true);
            walker->AddComponent<Pedestrian>();
            GameObject* vehicle = Make("Vehicle", {0, 0, 0}, "Player");
            Box(vehicle, {2, 1.5f, 4}, false);
            auto* rb = vehicle->AddComponent<engine::Rigidbody>();
            // The street has no ground, so gravity would make the vehicle fall and give it a speed
            // the case did not ask for.
            rb->useGravity = false;
            // Each type keeps its speed in a different place: the bike and the helicopter in a
            // field of their controller, the car in its rigidbody, which is set after loading.
            switch (c.type) {
                case VehicleType::Bike:
                    vehicle->AddComponent<game::BikeControl>()->speed = c.speed;
                    break;
                case VehicleType::Helicopter:
                    vehicle->AddComponent<game::HelicopterController>()->ForwardForce = c.speed;
                    break;
                case VehicleType::Car:
                    vehicle->AddComponent<platform::CarController>();
                    break;
            }
            auto* v = vehicle->AddComponent<VehiclePlayer>();
            v->m_VehicleType = c.type;
        });
        vehicle = GameObject::Find("Vehicle")->GetComponent<VehiclePlayer>();
        walker = GameObject::Find("Walker")->GetComponent<Pedestrian>();
        // It stands for one of the three the system spawned.
        if (withSpawner) walker->CountedBy(PedestrianSpawner::Instance->pediSystemManager.get());
        GameManager::instance->CurrentVehiclePlayer.reset(vehicle);
        // The car's speed is compared in km/h while the velocity is in m/s: 10 m/s × 3.6 = 36,
        // which is above 20 although the bare 10 is not.
        if (GetParam().type == VehicleType::Car)
            vehicle->GetComponent<engine::Rigidbody>()->set_velocity({0, 0, GetParam().speed});
        VehiclePlayer::PedestrianKilled.Add(engine::Delegate<>::Lambda(this, "killed", [this] { ++killed; }));
    }
    // Calls the handler directly with the walker's collider, so the outcome is there to check
    // before any frame has run.
    void Touch() { vehicle->OnTriggerEnter(walker->GetComponent<engine::BoxCollider>()); }

    VehiclePlayer* vehicle = nullptr;
    Pedestrian* walker = nullptr;
    int killed = 0;
};

TEST_P(PedestrianHitTest, SpeedAboveTwentyRunsThePedestrianOverOtherwiseItStops) {
    LoadStreet(true);
    Touch();
    auto* manager = PedestrianSpawner::Instance->pediSystemManager.get();
    if (GetParam().runOver) {
        EXPECT_EQ(killed, 1);
        // The mark is set and the count lowered during the hit itself. The object can no longer be
        // found after the next frame.
        EXPECT_TRUE(walker->isDestroyed);
        EXPECT_EQ(manager->curPedestiansSpawned, 2);
        engine_.StepFrame();
        EXPECT_EQ(GameObject::Find("Walker"), nullptr);
    } else {
        EXPECT_EQ(killed, 0);
        EXPECT_TRUE(walker->stop);
        EXPECT_FALSE(walker->isDestroyed);
        EXPECT_EQ(manager->curPedestiansSpawned, 3);
        // It walks on once the vehicle's trigger leaves it.
        vehicle->OnTriggerExit(walker->GetComponent<engine::BoxCollider>());
        EXPECT_FALSE(walker->stop);
    }
}

TEST_P(PedestrianHitTest, WithoutASpawnerTheHitIsLoggedAndNothingBreaks) {
    LoadStreet(false);
    Touch();
    if (GetParam().runOver) {
        EXPECT_EQ(killed, 1);
        // The kill is still announced, but without a spawner the pedestrian is not removed and one
        // error is logged instead.
        EXPECT_FALSE(walker->isDestroyed);
        EXPECT_EQ(CountLogs(engine::LogType::Error, "No pedestrian spawner"), 1u);
    } else {
        // Stopping does not involve the spawner, so the slow cases behave as they do with one.
        EXPECT_TRUE(walker->stop);
    }
    // One more frame runs so that anything the hit left behind gets its update too.
    engine_.StepFrame();
}

// The two bike cases fix the limit as strict: 20.0 stops the pedestrian and 20.01 runs them over.
// The helicopter's force is compared as a bare number, 10 below the limit and 25 above it. The
// last argument names the tests, and GoogleTest requires those names to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, PedestrianHitTest,
    ::testing::Values(HitCase{"BikeAtTwenty", VehicleType::Bike, 20.0f, false},
                      HitCase{"BikeJustAboveTwenty", VehicleType::Bike, 20.01f, true},
                      HitCase{"HelicopterDefaultForce", VehicleType::Helicopter, 10.0f, false},
                      HitCase{"HelicopterStrongForce", VehicleType::Helicopter, 25.0f, true},
                      HitCase{"CarStanding", VehicleType::Car, 0.0f, false},
                      HitCase{"CarAt36KmH", VehicleType::Car, 10.0f, true}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST(PedestrianHitRule, AParkedVehicleLeavesPedestriansAloneButStillLetsThemWalkOn) {
    engine::Engine engine(FrameOptions(0.02f));
    engine::SceneManager::SetBuildList({{"Street", [](engine::Scene&, std::string*) {
                                             GameObject* walker = Make("Walker", {0, 0, 30}, "Pedestrian");
                                             Box(walker, {0.5f, 1.8f, 0.5f}, true);
                                             walker->AddComponent<Pedestrian>();
                                             GameObject* bike = Make("Bike");
                                             // At 50 a ridden bike would run the pedestrian over,
                                             // so the disabled VehiclePlayer is what spares them
                                             // here.
                                             bike->AddComponent<game::BikeControl>()->speed = 50.0f;
                                             bike->AddComponent<VehiclePlayer>()->set_enabled(false);
                                             return true;
                                         }}});
    ASSERT_TRUE(engine.Boot(0));
    auto* bike = GameObject::Find("Bike")->GetComponent<VehiclePlayer>();
    auto* walker = GameObject::Find("Walker")->GetComponent<Pedestrian>();
    auto* collider = walker->GetComponent<engine::BoxCollider>();
    // The handler is called directly, so the vehicle itself must notice that it is parked and
    // neither stop nor hit the walker.
    bike->OnTriggerEnter(collider);
    EXPECT_FALSE(walker->isDestroyed);
    EXPECT_FALSE(walker->stop);
    // The parked bike did not stop the walker, so it is stopped by hand. Otherwise the flag would
    // already be false and the exit below would show nothing.
    walker->StopMovement();
    // Leaving is handled even while parked. If it were not, a pedestrian stopped by a vehicle
    // whose rider then got off would stand there for good.
    bike->OnTriggerExit(collider);
    EXPECT_FALSE(walker->stop);
}

}  // namespace
}  // namespace gameplay_test
