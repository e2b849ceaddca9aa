// The pedestrian system on a loop of five waypoints 20 metres apart, with the shipped pedestrian and
// waypoint prefabs: spawning by the zone, the limit, the 10-metre guard, removal and the one pending
// respawn, the timed spawns, walking and queueing, and the loop-building tools.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/models/Animator.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/PedestrianSpawner.h"
#include "gameplay/world/PedestrianSystemManager.h"
#include "gameplay/world/Waypoint.h"

namespace gameplay_test {
namespace {

using game::PedestrianSystem::Pedestrian;
using game::PedestrianSystem::PedestrianSpawner;
using game::PedestrianSystem::PedestrianSystemManager;
using game::PedestrianSystem::Waypoint;

// Tests call Open to build the scene and then drive it by hand: they call the spawner's trigger
// handlers and the waypoints' spawn method directly, and let time pass only through engine_. Open
// sets system and spawner anew, so a test that opens a second scene must not keep pointers from
// the first.
class PedestrianTest : public SceneTest {
protected:
    // The content root has to be set before LoadProject reads from it. A failed ASSERT in SetUp
    // makes gtest skip the test body, so no test runs without its prefabs.
    void SetUp() override {
        engine::Content::SetRoot(CITYPATROL_CONTENT_DIR);
        std::string error;
        ASSERT_TRUE(engine::Content::LoadProject(&error)) << error;
    }
    // Builds a closed loop of waypoints along x, numbered from 1. It needs at least one, because
    // the closing link is made through the last waypoint created.
    void Open(int waypoints = 5) {
        Load([waypoints] {
            // The officer is 100 metres from the nearest waypoint, so the 10-metre guard stays out
            // of the way unless a test moves him.
            GameObject* officer = Make("Officer", {0, 0, -100}, "Player");
            auto* gm = Make("GameManager")->AddComponent<game::GameManager>();
            gm->m_ThirdPersonCharacter.reset(officer);
            auto* car = Make("Car", {0, 0, -300}, "Player")->AddComponent<game::VehiclePlayer>();
            car->set_enabled(false);
            GameObject* loop = Make("PedestrianSystem");
            auto* system = loop->AddComponent<PedestrianSystemManager>();
            system->pedestrians = {"Prefabs/Pedestrians/Walker"};
            system->waypoint = "Prefabs/Pedestrians/Waypoint";
            Waypoint* previous = nullptr;
            Waypoint* first = nullptr;
            for (int i = 0; i < waypoints; ++i) {
                GameObject* w = Make(std::to_string(i + 1), {20.0f * i, 0, 0}, "Waypoint", loop);
                Box(w, {1, 2, 1}, true);
                auto* wp = w->AddComponent<Waypoint>();
                wp->manager.reset(system);
                // Each waypoint is linked from the one before it, and the last is linked back to
                // the first after the loop. With a count of 1 that closing link makes the waypoint
                // its own successor.
                if (previous) previous->nextWaypoint.reset(wp);
                if (!first) first = wp;
                previous = wp;
                system->waypointObjects.emplace_back(w);
            }
            previous->nextWaypoint.reset(first);
            GameObject* zone = Make("Spawner", {0, 0, 0});
            Box(zone, {60, 10, 60}, true);
            auto* spawner = zone->AddComponent<PedestrianSpawner>();
            spawner->pediSystemManager.reset(system);
            // The zone is left inactive because enabling it spawns a pedestrian at once, which
            // would upset the counts. This is also why the lookup below passes true, to find
            // inactive objects.
            zone->SetActive(false);
        });
        system = engine::FindObjectOfType<PedestrianSystemManager>();
        spawner = engine::FindObjectOfType<PedestrianSpawner>(true);
        engine_.StepFrame();
    }
    // Takes the waypoint's number, not its index: W(1) reads entry 0. Zero would wrap to a huge
    // index through the cast.
    Waypoint* W(int number) {
        return system->waypointObjects[static_cast<size_t>(number - 1)]->GetComponent<Waypoint>();
    }
    engine::Collider* ColliderOf(Waypoint* w) { return w->GetComponent<engine::Collider>(); }
    static std::vector<Pedestrian*> Live() {
        std::vector<Pedestrian*> out;
        // Leaves out a pedestrian already flagged as destroyed, even if the search still finds its
        // object before the frame ends.
        for (Pedestrian* p : engine::FindObjectsOfType<Pedestrian>())
            if (!p->isDestroyed) out.push_back(p);
        return out;
    }
    // Where each live pedestrian stands, as the number of the waypoint it was spawned at.
    static std::set<int> SpawnedAt() {
        std::set<int> at;
        // Adding 1.5 and cutting off the fraction rounds to the nearest waypoint: x 40 gives 3.5
        // and so 3. The answer is the spawn point only while the pedestrian has not walked far,
        // and two at one waypoint give a single entry.
        for (Pedestrian* p : Live()) at.insert(static_cast<int>(p->transform()->position().x / 20.0f + 1.5f));
        return at;
    }
    // Live returns its own vector, so destroying pedestrians does not disturb the loop. The frame
    // stepped afterwards lets the removals finish before the next spawn.
    void ClearStreet() {
        for (Pedestrian* p : Live()) p->DestroyPedestrian(system);
        engine_.StepFrame();
    }

    PedestrianSystemManager* system = nullptr;
    PedestrianSpawner* spawner = nullptr;
};

TEST_F(PedestrianTest, TheLimitRefusesWithFullUntilOneIsRunOver) {
    Open();
    // Three spawns reach the limit the system starts with; tests that need more room raise
    // maxSpawnLimit first.
    for (int i = 1; i <= 3; ++i) W(i)->Instatiate_Pedestrian();
    EXPECT_EQ(system->curPedestiansSpawned, 3);
    EXPECT_FALSE(system->CanSpawnPedi());
    // Entering the zone would normally spawn at waypoint 4. At the limit it logs FULL once and
    // leaves the three as they are.
    spawner->OnTriggerEnter(ColliderOf(W(4)));
    EXPECT_EQ(CountLogs(engine::LogType::Log, "FULL"), 1u);
    EXPECT_EQ(Live().size(), 3u);
    Pedestrian* victim = Live().front();
    victim->DestroyPedestrian(system);
    // The second call must not lower the count again: it stays at 2, where a double decrement
    // would give 1 and let one pedestrian too many onto the street.
    victim->DestroyPedestrian(system);  // a vehicle and the zone in one frame
    EXPECT_EQ(system->curPedestiansSpawned, 2);
    engine_.StepFrame();
    W(5)->Instatiate_Pedestrian();
    EXPECT_EQ(system->curPedestiansSpawned, 3);
    EXPECT_EQ(Live().size(), 3u);
}

TEST_F(PedestrianTest, ASpawnedPedestrianHeadsForTheNextWaypointAndShowsItsGait) {
    Open();
    W(2)->Instatiate_Pedestrian();
    Pedestrian* p = Live().front();
    // The target is set by the spawn itself, before a frame has run, and is the successor of the
    // waypoint it stands on.
    EXPECT_EQ(p->target.get(), W(3)->transform());
    engine_.StepFrame();
    EXPECT_EQ(p->_Animator->GetInteger("MoveState"), 1);
    const float x = p->transform()->position().z;
    engine_.RunSeconds(1.0f);
    EXPECT_NE(p->transform()->position().z, x);
}

TEST_F(PedestrianTest, NoPedestrianAppearsTenMetresOrLessFromThePlayerAsHeIsNow) {
    Open();
    auto* gm = game::GameManager::instance.get();
    struct Case {
        const char* what;
        bool inCar;
        float distance;
        bool spawns;
    };
    // The cases at 10 show that the limit itself still refuses. The cases at 10.01 also prove
    // which reference is measured, since the other one stands right on the waypoint and would
    // refuse the spawn if it counted.
    const Case cases[] = {{"officer at 10", false, 10.0f, false},
                          {"officer at 10.01", false, 10.01f, true},
                          {"car at 10", true, 10.0f, false},
                          {"car at 10.01", true, 10.01f, true}};
    for (const Case& c : cases) {
        // Each case starts with an empty street, so the number of live pedestrians afterwards is 0
        // or 1 from this case alone.
        ClearStreet();
        GameObject* officer = gm->m_ThirdPersonCharacter.get();
        auto* car = engine::FindObjectOfType<game::VehiclePlayer>(true);
        gm->IsInsideVehicle = c.inCar;
        gm->CurrentVehiclePlayer.reset(c.inCar ? car : nullptr);
        // The other reference stands on the waypoint: only the right one may count.
        (c.inCar ? car->gameObject() : officer)->transform()->set_position({40.0f, 0, c.distance});
        (c.inCar ? officer : car->gameObject())->transform()->set_position({40.0f, 0, 0});
        // Waypoint 3 stands at x 40 and z 0, so the z given to the reference above is exactly its
        // distance.
        W(3)->Instatiate_Pedestrian();
        EXPECT_EQ(Live().size(), c.spawns ? 1u : 0u) << c.what;
    }
}

TEST_F(PedestrianTest, TheTimedAndRespawnChoicesNeverDrawTheLastWaypoint) {
    struct Case {
        int waypoints;
        std::set<int> drawn;
    };
    // With a single waypoint the last is also the only one, and it is still drawn. From two
    // upwards the last is left out.
    const Case cases[] = {{1, {1}}, {2, {1}}, {5, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        Open(c.waypoints);
        // Keeps the limit from refusing a draw, so that what is drawn depends on the choice alone.
        system->maxSpawnLimit = 1000;
        std::set<int> drawn;
        // If the draw is even, the chance that 200 tries miss a given one of four waypoints is
        // 0.75 to the power 200, so a missing number means it cannot be drawn.
        for (int i = 0; i < 200; ++i) {
            system->InstantiateAutoPedestrian();
            // Read before a frame is stepped, while the new pedestrian still stands on its
            // waypoint.
            for (int at : SpawnedAt()) drawn.insert(at);
            ClearStreet();
        }
        EXPECT_EQ(drawn, c.drawn) << c.waypoints << " waypoints";
    }
}

TEST_F(PedestrianTest, TheZonesOwnEntryRuleSpawnsAtAnyWaypoint) {
    Open();
    system->maxSpawnLimit = 10;
    // Unlike the timed choice, entry spawns at the very waypoint that entered, the fifth included,
    // and the spawner also records it in inTriggerWaypoints.
    for (int i = 1; i <= 5; ++i) spawner->OnTriggerEnter(ColliderOf(W(i)));
    EXPECT_EQ(SpawnedAt(), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(spawner->inTriggerWaypoints.size(), 5u);
}

TEST_F(PedestrianTest, LeavingTheZoneRemovesAndThreeRemovalsInTwoSecondsGiveOneRespawn) {
    Open();
    system->maxSpawnLimit = 10;
    // With spawning on entry off, the three entries only record the waypoints, which the later
    // respawn needs to have somewhere to spawn.
    spawner->instantiatePediOnEnter = false;
    for (int i = 1; i <= 3; ++i) spawner->OnTriggerEnter(ColliderOf(W(i)));
    for (int i = 1; i <= 3; ++i) W(i)->Instatiate_Pedestrian();
    for (Pedestrian* p : Live()) spawner->OnTriggerExit(p->GetComponent<engine::Collider>());
    EXPECT_EQ(system->curPedestiansSpawned, 0);
    // False means that a respawn is pending. Removals made while it is false do not queue another,
    // so three exits lead to one spawn.
    EXPECT_FALSE(spawner->afterKillSpawnPedi);
    // The wait is 2 seconds: after 1.9 the street is still empty, after 2.1 exactly one pedestrian
    // stands on it and the flag is true again.
    engine_.RunSeconds(1.9f);
    EXPECT_TRUE(Live().empty());
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_TRUE(spawner->afterKillSpawnPedi);
}

TEST_F(PedestrianTest, ARespawnIntoAnEmptyZoneStillRearmsTheNextOne) {
    Open();
    W(1)->Instatiate_Pedestrian();
    // Waypoint 1 was never handed to the zone's entry handler, so the respawn started here finds
    // no recorded waypoint.
    spawner->OnTriggerExit(Live().front()->GetComponent<engine::Collider>());
    engine_.RunSeconds(2.1f);
    EXPECT_TRUE(Live().empty());  // no waypoint inside: nothing to spawn at
    EXPECT_TRUE(spawner->afterKillSpawnPedi);
    // This entry both records waypoint 2 and spawns there at once. The next line removes that
    // pedestrian, so the one counted at the end can only come from the respawn.
    spawner->OnTriggerEnter(ColliderOf(W(2)));
    spawner->OnTriggerExit(Live().front()->GetComponent<engine::Collider>());
    engine_.RunSeconds(2.1f);
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(PedestrianTest, AHandPlacedPedestrianIsNeverCounted) {
    Open();
    W(1)->Instatiate_Pedestrian();
    auto* placed = Make("Bystander", {0, 0, 30}, "Pedestrian")->AddComponent<Pedestrian>();
    // Only spawned pedestrians were added to the count, so destroying this one must leave it at 1
    // and not bring it to 0.
    placed->DestroyPedestrian(system);
    EXPECT_EQ(system->curPedestiansSpawned, 1);
}

TEST_F(PedestrianTest, AWaypointOtherThanTheTargetIsIgnoredAndTheChainEndLeavesNoTarget) {
    Open();
    auto* p = Make("P", {0, 0, 0}, "Pedestrian")->AddComponent<Pedestrian>();
    p->target.reset(W(2)->transform());
    p->OnTriggerEnter(ColliderOf(W(4)));
    EXPECT_EQ(p->target.get(), W(2)->transform());
    p->OnTriggerEnter(ColliderOf(W(2)));
    EXPECT_EQ(p->target.get(), W(3)->transform());
    // Cuts the loop after waypoint 3. Reaching a target without a successor clears the target
    // rather than keeping the old one.
    W(3)->nextWaypoint.reset();
    p->OnTriggerEnter(ColliderOf(W(3)));
    EXPECT_EQ(p->target.get(), nullptr);
}

TEST_F(PedestrianTest, APedestrianQueuesBehindAStandingOneAndWalksOnWhenOneLeaves) {
    Open();
    GameObject* a = Make("A", {0, 0, 0}, "Pedestrian");
    GameObject* b = Make("B", {0, 0, 1}, "Pedestrian");
    auto* walking = a->AddComponent<Pedestrian>();
    auto* standing = b->AddComponent<Pedestrian>();
    auto* aBox = Box(a, {1, 1, 1}, true);
    auto* bBox = Box(b, {1, 1, 1}, true);
    // Touching a pedestrian that still walks does not stop this one. Only after StopMovement on
    // the other does the same contact make it queue.
    walking->OnTriggerEnter(bBox);
    EXPECT_FALSE(walking->stop);
    standing->StopMovement();
    walking->OnTriggerEnter(bBox);
    EXPECT_TRUE(walking->stop);
    const Vector3 held = a->transform()->position();
    engine_.RunSeconds(0.5f);
    EXPECT_EQ(a->transform()->position(), held);
    walking->OnTriggerExit(bBox);
    EXPECT_FALSE(walking->stop);
    (void)aBox;
}

TEST_F(PedestrianTest, AutoSpawnsEveryTimeDelayAndSpawnerModeNeverUsesTheTimer) {
    Open();
    system->maxSpawnLimit = 100;
    // The system does not start in AUTO, so ten seconds pass without a spawn.
    engine_.RunSeconds(10.0f);
    EXPECT_EQ(system->curPedestiansSpawned, 0);
    system->spawnType = PedestrianSystemManager::SpawnType::AUTO;
    // Refills the countdown so that the first spawn is a full timeDelay away. The delay is 3
    // seconds: nothing at 2.9, one at 3.05, still one at 5.95 and the second by 6.1.
    system->time = system->timeDelay;
    engine_.RunSeconds(2.9f);
    EXPECT_EQ(system->curPedestiansSpawned, 0);
    engine_.RunSeconds(0.15f);
    EXPECT_EQ(system->curPedestiansSpawned, 1);
    engine_.RunSeconds(2.9f);
    EXPECT_EQ(system->curPedestiansSpawned, 1);
    engine_.RunSeconds(0.15f);
    EXPECT_EQ(system->curPedestiansSpawned, 2);
}

TEST_F(PedestrianTest, TheSpawnerTriesOneTimedChoiceWhenEnabled) {
    Open();
    spawner->gameObject()->SetActive(true);
    EXPECT_EQ(system->curPedestiansSpawned, 1);
    EXPECT_EQ(PedestrianSpawner::Instance.get(), spawner);
}

TEST_F(PedestrianTest, TheToolsBuildAClosedLoopAndKeepTheFirstTwo) {
    Open(2);
    system->AddWaypoint();
    ASSERT_EQ(system->waypointObjects.size(), 3u);
    GameObject* added = system->waypointObjects.back().get();
    EXPECT_EQ(added->name(), "3");
    EXPECT_EQ(added->transform()->parent(), system->transform());
    // The new waypoint is placed 5 metres along z from the last one, which Open(2) put at x 20.
    EXPECT_EQ(added->transform()->position(), Vector3(20, 0, 5));
    EXPECT_EQ(W(2)->nextWaypoint.get(), W(3));
    EXPECT_EQ(W(3)->nextWaypoint.get(), W(1));
    EXPECT_EQ(W(3)->manager.get(), system);

    // Collecting the waypoints again must not list the same ones twice.
    system->GetWaypoints();
    EXPECT_EQ(system->waypointObjects.size(), 3u);
    system->RemoveLastWaypoint();
    EXPECT_EQ(system->waypointObjects.size(), 2u);
    EXPECT_EQ(W(2)->nextWaypoint.get(), W(1));
    // The child is gone without a frame being stepped, so the removal takes effect at once.
    EXPECT_EQ(system->transform()->childCount(), 2);
    system->RemoveLastWaypoint();
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Not allowed to destroy first two waypoints."), 1u);
    EXPECT_EQ(system->waypointObjects.size(), 2u);
}

}  // namespace
}  // namespace gameplay_test
