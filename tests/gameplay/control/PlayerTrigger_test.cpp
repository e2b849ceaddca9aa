// The officer on foot: his trigger's notifications at vehicles, pedestrians and mission targets, and the
// end-of-timeline notifications.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "gameplay/GameplayScene.h"
#include "gameplay/control/Player.h"
#include "gameplay/control/VehicleSelect.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/world/Pedestrian.h"
#include "physics/Collider.h"

namespace gameplay_test {
namespace {

using game::Player;
using game::VehicleSelect;
using Raised = std::tuple<std::string, int, GameObject*>;

// Checks what the officer's trigger handling raises and remembers, mostly by passing colliders
// straight to his enter and exit methods and once by moving him through the physics. The fixture
// subscribes a recorder to the six vehicle notifications, and tests compare its list of label,
// number and object with what they expect. The marker stored on entry links the calls, because a
// later exit takes its number from there. The tests at the end turn to the notification type
// itself: which handlers it calls, and whether changes from several threads survive.
class PlayerTriggerTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            // He starts 30 units away from the nearest trigger, so the physics raises nothing by
            // itself and the recorder holds just what a test causes.
            GameObject* officer = Make("Officer", {0, 0, -30}, "Player");
            // The scene has no ground; a kinematic body is not pulled down by gravity and still
            // takes part in trigger detection.
            KinematicBody(officer);
            Box(officer, {0.6f, 1.8f, 0.6f}, true);
            officer->AddComponent<Player>();
            int number = 1;
            for (auto [name, tag, pos] : {std::tuple{"Car", "Vehicle", Vector3{0, 0, 0}},
                                          std::tuple{"Helicopter", "Helicopter", Vector3{20, 0, 0}},
                                          std::tuple{"Bike", "Bike", Vector3{40, 0, 0}}}) {
                GameObject* vehicle = Make(name, pos);
                // The tag and the VehicleSelect sit on this child, not on the vehicle, which is
                // why tests look up paths such as "Car/EntryTrigger". The counter numbers car,
                // helicopter and bike 1, 2 and 3.
                GameObject* marker = Make("EntryTrigger", pos, tag, vehicle);
                Box(marker, {3, 2, 3}, true);
                marker->AddComponent<VehicleSelect>()->m_VehicleNumber = number++;
            }
            // Tagged like a vehicle but left without a VehicleSelect, for the test of the logged
            // error.
            Box(Make("Unmarked", {60, 0, 0}, "Vehicle"), {3, 2, 3}, true);
            GameObject* walker = Make("Walker", {80, 0, 0}, "Pedestrian");
            Box(walker, {0.5f, 1.8f, 0.5f}, true);
            walker->AddComponent<game::PedestrianSystem::Pedestrian>();
            Box(Make("Target", {100, 0, 0}, "MissionTarget"), {3, 3, 3}, true);
            Make("MissionManager")->AddComponent<game::MissionManager>();
        });
        player = GameObject::Find("Officer")->GetComponent<Player>();
        for (auto [event, label] : {std::pair{&Player::OnTriggerEnterCar, "EnterCar"},
                                    std::pair{&Player::OnTriggerExitCar, "ExitCar"},
                                    std::pair{&Player::OnTriggerEnterHelicopter, "EnterHelicopter"},
                                    std::pair{&Player::OnTriggerExitHelicopter, "ExitHelicopter"},
                                    std::pair{&Player::OnTriggerEnterBike, "EnterBike"},
                                    std::pair{&Player::OnTriggerExitBike, "ExitBike"}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the label is
            // first copied into an ordinary string, which the handler then owns.
            std::string name = label;
            event->Add(Player::OnTrigger::DelegateType::Lambda(
                this, label, [this, name](int n, GameObject* g) { raised.emplace_back(name, n, g); }));
        }
    }
    // The result of the lookup is used unchecked, so the path must name an existing object that
    // has a collider.
    static engine::Collider* Trigger(const std::string& path) {
        return GameObject::Find(path)->GetComponent<engine::Collider>();
    }

    Player* player = nullptr;
    std::vector<Raised> raised;
};

TEST_F(PlayerTriggerTest, EachVehicleKindRaisesItsOwnEnterAndExitWithTheMarkersNumber) {
    for (auto [path, enter, exit, number] :
         {std::tuple{"Car/EntryTrigger", "EnterCar", "ExitCar", 1},
          std::tuple{"Helicopter/EntryTrigger", "EnterHelicopter", "ExitHelicopter", 2},
          std::tuple{"Bike/EntryTrigger", "EnterBike", "ExitBike", 3}}) {
        // Emptied per vehicle, so that the comparison below also catches an extra notification or
        // a wrong order.
        raised.clear();
        engine::Collider* t = Trigger(path);
        player->OnTriggerEnter(t);
        EXPECT_EQ(player->vehicleSelect.get(), t->GetComponent<VehicleSelect>());
        player->OnTriggerExit(t);
        EXPECT_EQ(raised,
                  (std::vector<Raised>{{enter, number, t->gameObject()}, {exit, number, t->gameObject()}}))
            << path;
    }
}

// The tag of the collider being left picks the notification, but the number comes from the stored
// marker. Entering car 1, then bike 3, and leaving the car therefore raises ExitCar with 3 and the
// car's own object.
TEST_F(PlayerTriggerTest, ExitCarriesTheNumberOfTheMarkerEnteredLast) {
    engine::Collider* car = Trigger("Car/EntryTrigger");
    engine::Collider* bike = Trigger("Bike/EntryTrigger");
    player->OnTriggerEnter(car);
    player->OnTriggerEnter(bike);
    player->OnTriggerExit(car);
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[2], (Raised{"ExitCar", 3, car->gameObject()}));
    EXPECT_EQ(player->vehicleSelect.get(), bike->GetComponent<VehicleSelect>());  // still set after the exit
}

TEST_F(PlayerTriggerTest, ExitRaisesNothingBeforeAnyEntryOrOnceTheMarkerIsGone) {
    engine::Collider* car = Trigger("Car/EntryTrigger");
    player->OnTriggerExit(car);
    EXPECT_TRUE(raised.empty());
    player->OnTriggerEnter(car);
    raised.clear();
    engine::Destroy(car->gameObject());
    // Destruction is completed by the frame, so the stored marker is really gone before the exit
    // below.
    engine_.StepFrame();
    // The bike's own marker still exists, so the silence comes from the stored car marker being
    // gone, not from the collider passed in.
    player->OnTriggerExit(Trigger("Bike/EntryTrigger"));
    EXPECT_TRUE(raised.empty());
}

TEST_F(PlayerTriggerTest, EntryWithoutSubscribersStillRecordsTheMarker) {
    // The notification is a static member shared by all players, so clearing it drops the
    // fixture's recorder for car entries.
    Player::OnTriggerEnterCar.Clear();
    engine::Collider* car = Trigger("Car/EntryTrigger");
    player->OnTriggerEnter(car);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(player->vehicleSelect.get(), car->GetComponent<VehicleSelect>());
}

TEST_F(PlayerTriggerTest, ATriggerWithoutAMarkerIsLoggedAndIgnored) {
    // A valid entry comes first so that there is a stored marker to preserve; its number 3 must
    // survive the failed entry below.
    player->OnTriggerEnter(Trigger("Bike/EntryTrigger"));
    raised.clear();
    player->OnTriggerEnter(Trigger("Unmarked"));
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Unmarked is tagged Vehicle but has no VehicleSelect"), 1u);
    EXPECT_EQ(player->vehicleSelect->m_VehicleNumber, 3);
}

TEST_F(PlayerTriggerTest, PedestriansStopAtTheOfficerAndWalkOnWhenHeLeaves) {
    engine::Collider* walker = Trigger("Walker");
    auto* p = walker->GetComponent<game::PedestrianSystem::Pedestrian>();
    player->OnTriggerEnter(walker);
    EXPECT_TRUE(p->stop);
    player->OnTriggerExit(walker);
    EXPECT_FALSE(p->stop);
    player->OnTriggerExit(walker);  // whether or not he stopped it
    EXPECT_FALSE(p->stop);
    EXPECT_TRUE(raised.empty());
}

TEST_F(PlayerTriggerTest, AMissionTargetCompletesTheMissionEachTimeAndStaysVisible) {
    engine::Collider* target = Trigger("Target");
    auto* missions = game::MissionManager::Instance.get();
    for (int i = 0; i < 2; ++i) {
        // Set by hand in both rounds, because the first entry has ended the mission. The second
        // round shows that the target is not used up.
        missions->missionRunning = true;
        player->OnTriggerEnter(target);
        EXPECT_FALSE(missions->missionRunning);
        EXPECT_TRUE(target->gameObject()->activeSelf());
    }
}

TEST_F(PlayerTriggerTest, WalkingIntoACarsTriggerThroughThePhysicsRaisesTheEntry) {
    GameObject::Find("Officer")->transform()->set_position({0, 0, 0});
    // Moving the transform raises nothing at once; the frames give the physics time to notice the
    // overlap and call the trigger methods.
    engine_.RunFrames(3);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised[0], (Raised{"EnterCar", 1, GameObject::Find("Car/EntryTrigger")}));
    GameObject::Find("Officer")->transform()->set_position({0, 0, -30});
    engine_.RunFrames(3);
    EXPECT_EQ(raised.back(), (Raised{"ExitCar", 1, GameObject::Find("Car/EntryTrigger")}));
}

int g_staticCalls = 0;
void StaticHandler() { ++g_staticCalls; }

struct Listener {
    int calls = 0;
    void Ended() { ++calls; }
};

TEST_F(PlayerTriggerTest, TimelineEndsReachOnlyHandlersBoundToAnObject) {
    Listener enter, exit;
    // The counter is global and keeps its value between tests, so it starts from zero here.
    g_staticCalls = 0;
    // The free function is added before the bound handler here and after it on the exit
    // notification, so being skipped does not depend on its place in the list, nor does it stop
    // the bound handler behind it.
    player->OnEnterCarAnimationEnd.Add(&StaticHandler);
    player->OnEnterCarAnimationEnd.Add(&enter, &Listener::Ended);
    player->OnExitCarAnimationEnd.Add(&exit, &Listener::Ended);
    player->OnExitCarAnimationEnd.Add(&StaticHandler);
    player->EnterCarAnimationEnded();
    player->ExitCarAnimationEnded();
    EXPECT_EQ(enter.calls, 1);
    EXPECT_EQ(exit.calls, 1);
    EXPECT_EQ(g_staticCalls, 0);

    // Removal needs the same object and method as the Add. The count then stays at 1 although the
    // notification is raised again.
    player->OnEnterCarAnimationEnd.Remove(&enter, &Listener::Ended);
    player->EnterCarAnimationEnded();
    EXPECT_EQ(enter.calls, 1);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// All handlers share one method and one total, so the object's address is what tells them apart
// when one is removed. The total is atomic and reached through a pointer, which keeps Counter
// copyable for the vector.
struct Counter {
    std::atomic<int>* calls;
    void Hit() { calls->fetch_add(1); }
};

// Subscribers on other threads: no add or remove may be lost between the read and the exchange.
TEST(PlayerNotification, ConcurrentAddsAndRemovesLoseNoChange) {
    game::Player::Notification n;
    std::atomic<int> calls{0};
    constexpr int kThreads = 4, kPerThread = 500;
    // Created at full size before any thread starts: handlers keep the addresses of these
    // elements, and a growing vector would move them.
    std::vector<Counter> counters(kThreads * kPerThread, Counter{&calls});
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Threads work on separate slices, for example 1000 to 1499 for t = 2, so the
            // notification's list is the one thing they compete for.
            for (int i = 0; i < kPerThread; ++i) n.Add(&counters[t * kPerThread + i], &Counter::Hit);
            // Every second handler of this thread goes again.
            for (int i = 0; i < kPerThread; i += 2) n.Remove(&counters[t * kPerThread + i], &Counter::Hit);
        });
    // Joining first means the call below sees the finished list, with no add or remove still under
    // way.
    for (auto& th : threads) th.join();
    n.InvokeBound();
    // Each thread adds 500 and removes the 250 with an even index, leaving 4 * 250 = 1000 calls. A
    // lost add would lower the total and a lost remove would raise it.
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace gameplay_test
