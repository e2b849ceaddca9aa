// Pointing the GPS line at a mission target: the 2-second delay after the target appears, its
// cancellation, and where the route starts on foot, in a car and in the helicopter.
#include <gtest/gtest.h>

#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/SetGpsToTarget.h"

namespace gameplay_test {
namespace {

using game::GameManager;
using game::GpsHandler;
using game::SetGpsToTarget;
using game::VehiclePlayer;
using game::VehicleType;

// The scene holds an officer, a helicopter, a car, a hidden GPS line and a hidden target whose
// pointer aims at a child object. Tests either show the target and let its 2-second delay run, or
// call SetGPSAfterDelay directly to check where the route starts without waiting. No vehicle is
// ridden until a test calls Ride, so the scene begins with the player on foot.
class SetGpsToTargetTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            Make("GameManager")->AddComponent<GameManager>();
            Make("Officer", {5, 0, 0});
            // The order counts: the car is created last and so becomes VehiclePlayer::Instance,
            // the vehicle the route falls back to when there is no officer.
            for (auto [name, type] : {std::pair{"Helicopter", VehicleType::Helicopter}, std::pair{"Car", VehicleType::Car}}) {
                auto* v = Make(name, {10, 0, 0})->AddComponent<VehiclePlayer>();
                v->m_VehicleType = type;
                v->set_enabled(false);
            }
            GameObject* line = Make("GPS");
            line->AddComponent<GpsHandler>();
            line->SetActive(false);
            GameObject* target = Make("Target", {0, 0, 50});
            auto* pointer = target->AddComponent<SetGpsToTarget>();
            pointer->gpsHandler.reset(line->GetComponent<GpsHandler>());
            // The route's end is a separate object, so a line aimed at the pointer's own object
            // would not pass the check in Pointed.
            pointer->target.reset(Make("Goal", {0, 0, 60}, "Untagged", target)->transform());
            // Hidden last, once the pointer is wired, so the delay starts when a test shows the
            // target.
            target->SetActive(false);
        });
        root = engine_.activeScene();
        gps = root->FindPath("GPS")->GetComponent<GpsHandler>();
        targetObject = root->FindPath("Target");
        pointer = targetObject->GetComponent<SetGpsToTarget>();
        car = GameObject::Find("Car")->GetComponent<VehiclePlayer>();
        helicopter = GameObject::Find("Helicopter")->GetComponent<VehiclePlayer>();
        officer = GameObject::Find("Officer");
    }
    void Ride(VehiclePlayer* v) { GameManager::instance->CurrentVehiclePlayer.reset(v); }
    void OfficerOnFoot() {
        SetGpsToTarget::FindPoliceManObject = [this] { return officer; };
    }
    // Start, end and visibility must all fit: a line with the right ends that is still switched
    // off does not count as pointed.
    bool Pointed(engine::Transform* from) const {
        return gps->From.get() == from && gps->Target.get() == pointer->target.get() && gps->gameObject()->activeSelf();
    }

    engine::Scene* root = nullptr;
    GpsHandler* gps = nullptr;
    GameObject* targetObject = nullptr;
    SetGpsToTarget* pointer = nullptr;
    VehiclePlayer* car = nullptr;
    VehiclePlayer* helicopter = nullptr;
    GameObject* officer = nullptr;
};

TEST_F(SetGpsToTargetTest, TheTargetAppearingPointsTheLineFromTheRiddenVehicleTwoSecondsLater) {
    Ride(car);
    targetObject->SetActive(true);
    // 1.9 and then 2.1 seconds bracket the 2-second delay.
    engine_.RunSeconds(1.9f);
    EXPECT_FALSE(gps->From);
    EXPECT_FALSE(gps->gameObject()->activeSelf());
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(Pointed(car->transform()));
    EXPECT_EQ(pointer->player.get(), car);
}

TEST_F(SetGpsToTargetTest, TheTargetGoingAwaySwitchesTheLineOffAndCancelsThePendingPointing) {
    Ride(car);
    targetObject->SetActive(true);
    engine_.RunSeconds(2.1f);
    ASSERT_TRUE(Pointed(car->transform()));

    targetObject->SetActive(false);
    EXPECT_FALSE(gps->gameObject()->activeSelf());

    // The earlier pointing left a start behind; it is cleared so that a pointing that escaped the
    // cancellation would show.
    gps->From.reset();
    targetObject->SetActive(true);
    engine_.RunSeconds(1.0f);
    targetObject->SetActive(false);
    // The target was hidden after 1 second of its delay, and these 3 run well past the moment the
    // pointing was due.
    engine_.RunSeconds(3.0f);
    EXPECT_FALSE(pointer->IsInvoking("SetGPSAfterDelay"));
    EXPECT_FALSE(gps->From);
    EXPECT_FALSE(gps->gameObject()->activeSelf());
}

TEST_F(SetGpsToTargetTest, OnFootTheRouteStartsAtTheOfficerAndWithoutHimAtTheLastVehicle) {
    OfficerOnFoot();
    // Nobody is riding, so the officer is looked up and the pointer's player stays empty.
    pointer->SetGPSAfterDelay();
    EXPECT_TRUE(Pointed(officer->transform()));
    EXPECT_FALSE(pointer->player);

    // Now the lookup finds no officer, which leaves the last created vehicle as the start.
    SetGpsToTarget::FindPoliceManObject = [] { return static_cast<GameObject*>(nullptr); };
    pointer->SetGPSAfterDelay();
    EXPECT_EQ(VehiclePlayer::Instance.get(), car);  // created last
    EXPECT_TRUE(Pointed(car->transform()));
}

TEST_F(SetGpsToTargetTest, TheHelicopterLeavesTheLineAsItWas) {
    Ride(car);
    // Points the line from the car first, so there is an earlier route that the helicopter must
    // leave untouched.
    pointer->SetGPSAfterDelay();
    Ride(helicopter);
    gps->gameObject()->SetActive(false);
    pointer->SetGPSAfterDelay();
    EXPECT_EQ(gps->From.get(), car->transform());
    EXPECT_FALSE(gps->gameObject()->activeSelf());
    // The ridden vehicle is still recorded, although the line keeps its start and stays off.
    EXPECT_EQ(pointer->player.get(), helicopter);
}

TEST_F(SetGpsToTargetTest, WithoutAGpsLineThePointingIsLoggedAndSkipped) {
    // Only the pointer's reference is dropped. The fixture still holds the line and can see that
    // it was not given a start.
    pointer->gpsHandler.reset();
    Ride(car);
    pointer->SetGPSAfterDelay();
    EXPECT_EQ(CountLogs(engine::LogType::Error, "[SetGpsToTarget] GpsHandler is not assigned!"), 1u);
    EXPECT_FALSE(gps->From);
}

}  // namespace
}  // namespace gameplay_test
