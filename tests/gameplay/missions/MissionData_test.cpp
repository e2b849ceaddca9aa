// A mission zone's own behaviour: the 2-second closed zone after it reappears, the help mission's
// box put back on a reset, and the target and thief route set up on acceptance.
#include <gtest/gtest.h>

#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/missions/DisableMedicalBox.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/SetGpsToTarget.h"
#include "physics/Collider.h"

namespace gameplay_test {
namespace {

using game::MissionData;
using game::MissionType;

// Tests the zone without a mission manager: the methods of MissionData are called directly.
class MissionDataTest : public SceneTest {
protected:
    // Lays out one zone with everything a mission may refer to: a route line, a thief under a
    // target, and a box with its home and delivery point. The zone starts without box or home; the
    // tests that need them call AsHelpMission.
    void SetUp() override {
        Load([] {
            Make("GameManager")->AddComponent<game::GameManager>();
            auto* car = Make("Car", {3, 0, 0})->AddComponent<game::VehiclePlayer>();
            car->m_VehicleType = game::VehicleType::Car;
            car->set_enabled(false);
            GameObject* line = Make("GPS");
            line->AddComponent<game::GpsHandler>();
            // Hidden, so that a test can see whether setting up the mission shows the line.
            line->SetActive(false);

            GameObject* zone = Make("Zone", {0, 0, 0}, "Mission");
            Box(zone, {10, 10, 10}, true);
            auto* mission = zone->AddComponent<MissionData>();
            // A thief mission's target sits under the object that points the line; the thief is its child.
            GameObject* thiefMission = Make("ThiefMission", {0, 0, 40});
            auto* pointer = thiefMission->AddComponent<game::SetGpsToTarget>();
            pointer->gpsHandler.reset(line->GetComponent<game::GpsHandler>());
            // The target is below the pointer object and the thief below the target, so setup has
            // to look upwards for the pointer and downwards for the one to follow.
            GameObject* target = Make("Target", {0, 0, 40}, "Untagged", thiefMission);
            pointer->target.reset(target->transform());
            Make("Thief", {0, 0, 45}, "Untagged", target);
            target->SetActive(false);
            mission->m_TargetTransform.reset(target->transform());

            GameObject* heli = Make("HelicopterHold", {0, 5, 0});
            // Half size, so a reset that restores the scale to 1 can be told from one that does
            // nothing.
            Make("MedicalBox", {2, 5, 1}, "MedicalBox", heli)->transform()->set_localScale({0.5f, 0.5f, 0.5f});
            Make("BoxHome", {20, 0, 20});
            auto* delivery = Make("Delivery", {30, 0, 30})->AddComponent<game::DisableMedicalBox>();
            // Not the box the mission carries but one shown at the delivery point; a reset hides
            // this one and moves the other.
            delivery->MedicalBox.reset(Make("DeliveredBox", {30, 0, 30}, "Untagged", delivery->gameObject()));
        });
        zoneObject = engine_.activeScene()->FindPath("Zone");
        mission = zoneObject->GetComponent<MissionData>();
        collider = zoneObject->GetComponent<engine::Collider>();
        gps = engine_.activeScene()->FindPath("GPS")->GetComponent<game::GpsHandler>();
        // The route line starts from the current vehicle, so one has to be set before a thief
        // mission is accepted.
        game::GameManager::instance->CurrentVehiclePlayer.reset(GameObject::Find("Car")->GetComponent<game::VehiclePlayer>());
    }
    GameObject* Object(const char* path) { return engine_.activeScene()->FindPath(path); }
    // Fills in all four fields on every call, so a loop can undo what its last case cleared. The
    // box is looked up under the helicopter hold, so this must come before a reset has moved it
    // home.
    void AsHelpMission() {
        mission->m_MissionType = MissionType::ProvideHelp;
        mission->MedicalBox.reset(Object("HelicopterHold/MedicalBox"));
        mission->MedicalBoxDefaultParent.reset(Object("BoxHome")->transform());
        mission->DisableMedicalBox.reset(Object("Delivery")->GetComponent<game::DisableMedicalBox>());
    }

    GameObject* zoneObject = nullptr;
    MissionData* mission = nullptr;
    engine::Collider* collider = nullptr;
    game::GpsHandler* gps = nullptr;
};

TEST_F(MissionDataTest, AZoneThatReappearsStaysClosedForTwoSeconds) {
    zoneObject->SetActive(false);
    // The collider is switched off by the hiding itself, so the zone is already closed when it
    // comes back.
    EXPECT_FALSE(collider->enabled());
    zoneObject->SetActive(true);
    EXPECT_FALSE(collider->enabled());
    engine_.RunSeconds(1.9f);
    EXPECT_FALSE(collider->enabled());
    // 2.1 seconds after the showing, just past the two.
    engine_.RunSeconds(0.2f);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(MissionDataTest, HidingTheZoneDropsTheOpeningStillPending) {
    zoneObject->SetActive(false);
    zoneObject->SetActive(true);
    engine_.RunSeconds(1.0f);
    // Hidden one second into the first wait. The second showing comes at 1.5 seconds and must wait
    // until 3.5; an opening left over from the first would fall at 2.0.
    zoneObject->SetActive(false);
    engine_.RunSeconds(0.5f);
    zoneObject->SetActive(true);
    engine_.RunSeconds(1.0f);  // 2.5 s after the first showing, 1 s after the second
    EXPECT_FALSE(collider->enabled());
    engine_.RunSeconds(1.1f);
    EXPECT_TRUE(collider->enabled());

    zoneObject->SetActive(false);
    engine_.RunSeconds(3.0f);
    EXPECT_FALSE(collider->enabled());  // a hidden zone is never opened
}

TEST_F(MissionDataTest, ResetPutsAHelpMissionsBoxBackUnderItsHome) {
    AsHelpMission();
    GameObject* box = mission->MedicalBox.get();
    const Vector3 where = box->transform()->position();
    mission->ResetMissionState();
    EXPECT_EQ(box->transform()->parent(), Object("BoxHome")->transform());
    // The box changes its parent but keeps its place in the world; only its scale is set, to 1.
    EXPECT_LT(Vector3::Distance(box->transform()->position(), where), 1e-4f);
    EXPECT_EQ(box->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(Object("Delivery/DeliveredBox")->activeSelf());
}

TEST_F(MissionDataTest, ResetLeavesTheBoxAloneUnlessItIsAHelpMissionWithBoxAndHome) {
    struct Case {
        const char* name;
        MissionType type;
        bool clearBox, clearHome;
    };
    // Each case breaks one of the three conditions and keeps the other two, so each condition is
    // tested alone.
    for (Case c : {Case{"other kind", MissionType::FindThief, false, false},
                   Case{"no box", MissionType::ProvideHelp, true, false},
                   Case{"no home", MissionType::ProvideHelp, false, true}}) {
        AsHelpMission();
        mission->m_MissionType = c.type;
        if (c.clearBox) mission->MedicalBox.reset();
        if (c.clearHome) mission->MedicalBoxDefaultParent.reset();
        mission->ResetMissionState();
        // Finding the box by its old path already shows that it was not moved to another parent.
        GameObject* box = Object("HelicopterHold/MedicalBox");
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f)) << c.name;
        EXPECT_TRUE(Object("Delivery/DeliveredBox")->activeSelf()) << c.name;
    }
    // Comes last because this reset does move the box, after which its old path no longer leads to
    // it.
    AsHelpMission();
    mission->DisableMedicalBox.reset();
    mission->ResetMissionState();  // without a delivery point the box still goes home
    EXPECT_EQ(Object("BoxHome/MedicalBox")->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(MissionDataTest, AcceptingShowsTheTargetAndPointsNoLineForMostKinds) {
    mission->m_MissionType = MissionType::StopCar;
    mission->SetupGpsIfNeeded();
    EXPECT_TRUE(mission->m_TargetTransform->gameObject()->activeSelf());
    EXPECT_FALSE(gps->From);
    EXPECT_FALSE(gps->gameObject()->activeSelf());

    mission->m_TargetTransform.reset();
    // A mission without a target must pass through setup without touching the missing object.
    mission->SetupGpsIfNeeded();  // nothing to show
}

TEST_F(MissionDataTest, AThiefMissionPointsTheLineAtOnceAtTheThief) {
    mission->m_MissionType = MissionType::FindThief;
    mission->SetupGpsIfNeeded();
    EXPECT_TRUE(mission->m_TargetTransform->gameObject()->activeSelf());
    // No frame runs between setup and these checks, so the line has both its ends at once. The far
    // end is the target's child, so it follows the thief and not the place where the target
    // stands.
    EXPECT_EQ(gps->From.get(), GameObject::Find("Car")->transform());
    EXPECT_EQ(gps->Target.get(), Object("ThiefMission/Target/Thief")->transform());
    EXPECT_TRUE(gps->gameObject()->activeSelf());
}

TEST_F(MissionDataTest, AThiefTargetWithoutChildrenKeepsThePointersTarget) {
    mission->m_MissionType = MissionType::FindThief;
    // Removed at once rather than at the end of a frame, since setup looks for children on the
    // very next line.
    engine::DestroyImmediate(Object("ThiefMission/Target/Thief"));
    mission->SetupGpsIfNeeded();
    // With no child to follow, the line keeps the target that was set on the pointer, which the
    // fixture made the mission's own target.
    EXPECT_EQ(gps->Target.get(), mission->m_TargetTransform.get());
}

}  // namespace
}  // namespace gameplay_test
