// The walk of the car's double to the door: over the navigation mesh around a building, the fallback
// that ends a walk that cannot finish, the pathfinding walker, and the keyboard graph update.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gameplay/GameplayScene.h"
#include "engine/models/Animator.h"
#include "engine/ui/Input.h"
#include "engine/math/Quaternion.h"
#include "gameplay/control/EnterCarPathUpdate.h"
#include "gameplay/control/WalkTowardsCarDoorHandler.h"
#include "gameplay/control/WalkingTowardsTarget.h"
#include "gameplay/hud/UIManager.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshSurfaceSource.h"
#include "packages/DestinationTarget.h"
#include "packages/PathFollower.h"
#include "packages/PathRequester.h"
#include "packages/PathfindingSet.h"
#include "packages/ThirdPersonCamera.h"

namespace gameplay_test {
namespace {

using game::UIManager;
using game::WalkTowardsCarDoorHandler;

// The officer and the door lie 12 units either side of the origin, so the straight line between
// them runs through the building centred there and a direct walk would cut through it.
const Vector3 kOfficerAt{-12, 0, 0};
const Vector3 kDoorAt{12, 0, 0};
// The same half width sizes the obstacle in BuildStreet and bounds the inside check in the walk
// test, so a change here moves both together.
constexpr float kHalfBuilding = 4.0f;

// Choices that can make the walk impossible. The braces fill ground first and agent second, so
// {false, true} means no surfaces but an agent on the walker, and {} gives the complete scene.
struct WalkScene {
    bool ground = true;
    bool agent = true;
};

// A 40 x 40 street with an 8 x 8 building between the officer and the car door.
void BuildStreet(WalkScene s) {
    // The building goes with the ground: with this off, no surface source of either kind exists
    // for a mesh to be built from.
    if (s.ground) {
        auto* ground = Make("Ground", {0, 0, 0}, "Ground")->AddComponent<engine::NavMeshSurfaceSource>();
        ground->size = {40, 1, 40};
        // The slab is 1 unit thick, so lowering its centre by half a unit puts its top at y = 0,
        // the height of the officer and the door.
        ground->center = {0, -0.5f, 0};
        auto* building = Make("Building", {0, 0, 0})->AddComponent<engine::NavMeshSurfaceSource>();
        // A source that is not walkable serves as the obstacle. It covers x and z from -4 to 4
        // and, 5 units high with its centre at 2.5, stands on the ground.
        building->walkable = false;
        building->size = {2 * kHalfBuilding, 5, 2 * kHalfBuilding};
        building->center = {0, 2.5f, 0};
    }
    GameObject* officer = Make("Officer", kOfficerAt, "Player");
    // The tests watch this child rather than the officer: the walk hides the body, and they look
    // it up by the path Officer/Body.
    Make("Body", {0, 0, 0}, "Untagged", officer);
    auto* camera = Make("OfficerCamera", {0, 3, -5})->AddComponent<platform::ThirdPersonCamera>();
    // The camera starts on the officer, so both the switch to the walker and the switch back can
    // be seen.
    camera->followTarget.reset(officer->transform());
    GameObject* door = Make("Door", kDoorAt);
    door->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));

    // The walker is built outside the street, whose ground ends at 20 on each axis. Being near the
    // officer right after Start therefore proves that activation moved it there.
    GameObject* walker = Make("Walker", {30, 0, 30});
    if (s.agent) walker->AddComponent<engine::NavMeshAgent>()->speed = 6.0f;
    auto* animator = walker->AddComponent<engine::Animator>();
    auto* walk = walker->AddComponent<WalkTowardsCarDoorHandler>();
    walk->target.reset(door->transform());
    walk->animator.reset(animator);
    walk->Player.reset(officer);
    walk->OfficerCamera.reset(camera);
    // It stays inactive until Start wakes it, so that the walk and its time limit begin at a
    // moment the test knows.
    walker->SetActive(false);
}

class CarDoorWalkTest : public SceneTest {
protected:
    // The order matters: the GUID and the listener are in place before the walker is activated, so
    // a hand-over cannot slip past unrecorded, and one frame runs first so that the scene has
    // settled.
    void Start(WalkScene s = {}) {
        Load([s] { BuildStreet(s); });
        UIManager::enterIndexGUID = "the-car";
        UIManager::EnterCarTimelineEnabled.Add(
            engine::Delegate<std::string>::Lambda(this, "timeline", [this](std::string guid) {
                // The game time is stored with each call, so a test can measure the walk itself
                // and not the moment at which it happened to look.
                timelines.push_back({guid, engine_.gameTime()});
            }));
        engine_.StepFrame();
        // The walker is still inactive here, so a lookup by scene path backs up the lookup by
        // name.
        walker = GameObject::Find("Walker");
        if (!walker) walker = engine_.activeScene()->FindPath("Walker");
        walker->SetActive(true);
        // No frame passes between the activation and this reading, so time differences against it
        // are the length of the walk.
        startedAt = engine_.gameTime();
    }
    GameObject* Body() const { return engine_.activeScene()->FindPath("Officer/Body"); }
    platform::ThirdPersonCamera* Camera() const {
        return GameObject::Find("OfficerCamera")->GetComponent<platform::ThirdPersonCamera>();
    }

    struct Timeline {
        std::string guid;
        double at;
    };
    GameObject* walker = nullptr;
    double startedAt = 0;
    std::vector<Timeline> timelines;
};

TEST_F(CarDoorWalkTest, DoubleWalksAroundTheBuildingToTheDoorAndHandsOverToTheTimeline) {
    Start();
    // No frame has run since the activation, so hiding the body, moving the double and turning the
    // camera must all happen while the walker is being activated.
    EXPECT_FALSE(Body()->activeSelf());
    EXPECT_EQ(Camera()->GetFollowTarget(), walker->transform());
    EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), kOfficerAt), 0.6f);

    float widest = 0.0f, fastest = 0.0f;
    bool enteredBuilding = false;
    auto* animator = walker->GetComponent<engine::Animator>();
    Vector3 last = walker->transform()->position();
    // The condition doubles as a probe: each time it is evaluated it updates the extremes and the
    // last position, and only then reports whether the walker has switched itself off.
    ASSERT_TRUE(engine_.RunUntil(
        [&] {
            Vector3 p = walker->transform()->position();
            widest = std::max(widest, std::fabs(p.z));
            fastest = std::max(fastest, animator->GetFloat("Forward"));
            // Both axes must be inside at once. At (0, 0, 5) the walker is beside the building,
            // since 5 is not below 4; at (0, 0, 3) it would be in it.
            enteredBuilding |= std::fabs(p.x) < kHalfBuilding && std::fabs(p.z) < kHalfBuilding;
            last = p;
            return !walker->activeSelf();
        },
        60 * 20));
    // The list is asserted before it is indexed, since the next lines read element 0.
    ASSERT_EQ(timelines.size(), 1u);
    EXPECT_EQ(timelines[0].guid, "the-car");
    // Staying under the limit separates an arrival from the fallback, which raises the same event
    // and also ends at the door.
    EXPECT_LT(timelines[0].at - startedAt, WalkTowardsCarDoorHandler::kWalkTimeLimit);
    EXPECT_LE(engine::Vector3::Distance(last, kDoorAt), 1.5f);
    EXPECT_FALSE(enteredBuilding);
    EXPECT_GT(widest, kHalfBuilding);  // it went round, not through
    EXPECT_GT(fastest, 1.0f);          // the walk animation followed the agent's speed
    EXPECT_TRUE(Body()->activeSelf());
    EXPECT_EQ(Camera()->GetFollowTarget(), GameObject::Find("Officer")->transform());
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "did not reach the door"), 0u);
    // The walk's own time plus these 12 seconds goes past the ten-second limit, so a timer left
    // running would have raised a second event by now.
    engine_.RunSeconds(12.0f);
    EXPECT_EQ(timelines.size(), 1u);  // exactly once, and no late time-out
}

TEST_F(CarDoorWalkTest, ADoorThatMovesDuringTheWalkIsFollowed) {
    Start();
    // At speed 6 the walker covers about 6 of at least 24 units in this second, so it is still
    // under way when the door moves.
    engine_.RunSeconds(1.0f);
    const Vector3 moved{12, 0, 12};
    GameObject::Find("Door")->transform()->set_position(moved);
    ASSERT_TRUE(engine_.RunUntil([&] { return !walker->activeSelf(); }, 60 * 20));
    ASSERT_EQ(timelines.size(), 1u);
    // The new place is 12 units from the old one, so a walker that kept its first destination
    // would miss the 1.5 unit bound by far.
    EXPECT_LE(engine::Vector3::Distance(walker->transform()->position(), moved), 1.5f);
}

struct StuckCase {
    const char* name;
    WalkScene scene;
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class StuckWalkTest : public CarDoorWalkTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckWalkTest, AWalkThatCannotArriveEndsAtTheDoorAfterTenSeconds) {
    Start(GetParam().scene);
    // The two runs bracket the limit: at 9.9 seconds the walk must still be in progress, and at
    // 10.1 it must have ended.
    engine_.RunSeconds(9.9f);
    EXPECT_TRUE(timelines.empty());
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_FALSE(Body()->activeSelf());
    engine_.RunSeconds(0.2f);
    ASSERT_EQ(timelines.size(), 1u);
    // The recorded time of the event is compared, not the time of this check, so the limit is held
    // more tightly than the 0.2 second run allows.
    EXPECT_NEAR(timelines[0].at - startedAt, 10.0, 0.02);
    EXPECT_EQ(timelines[0].guid, "the-car");
    EXPECT_FALSE(walker->activeSelf());
    // The bound is far tighter than the 1.5 units allowed for a real arrival: the fallback has to
    // place the walker on the door, not merely near it.
    EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), kDoorAt), 0.01f);
    EXPECT_TRUE(Body()->activeSelf());
    EXPECT_EQ(Camera()->GetFollowTarget(), GameObject::Find("Officer")->transform());
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "did not reach the door in 10 seconds"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Walks, StuckWalkTest,
                         ::testing::Values(StuckCase{"NoNavigationMesh", {false, true}},
                                           StuckCase{"NoAgent", {true, false}}),
                         [](const ::testing::TestParamInfo<StuckCase>& i) {
                             // The returned text becomes part of the test's name, so a case name
                             // must be unique and may hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST_F(CarDoorWalkTest, AWalkBrokenOffFromOutsideDoesNotTimeOutLater) {
    // Without surfaces the walker cannot arrive, so the time limit is the one thing left that
    // could raise the event.
    Start({false, true});
    engine_.RunSeconds(5.0f);
    walker->SetActive(false);
    // That makes 15 seconds since the start, well past the limit. Deactivation must therefore
    // cancel the time-out and not just leave it to run.
    engine_.RunSeconds(10.0f);
    EXPECT_TRUE(timelines.empty());
    // The next entry starts a fresh walk with a fresh limit.
    walker->SetActive(true);
    // The second walk is at 9.5 seconds here. A limit that went on from the first walk's 5 seconds
    // would have run out at 14.5; the next second takes this walk to 10.5 and past its own limit.
    engine_.RunSeconds(9.5f);
    EXPECT_TRUE(timelines.empty());
    engine_.RunSeconds(1.0f);
    EXPECT_EQ(timelines.size(), 1u);
}

// The pathfinding walker: it walks while more than 1 unit from its target and arrives within it.
TEST(PathfindingWalker, ArrivesWithinOneUnitAndIsPlacedOnTheTarget) {
    // With 6 units to go at a top speed of 3, the walk needs about 2 seconds, so the ten-second
    // fallback plays no part in it.
    engine::Engine engine(FrameOptions(0.02f));
    engine::SceneManager::SetBuildList(
        {{"S", [](engine::Scene&, std::string*) {
              Make("Pathfinding")->AddComponent<platform::PathfindingSet>();
              GameObject* door = Make("Door", {6, 0, 0});
              // The door is turned away from the walker's starting rotation, so the rotation check
              // below fails unless the walker takes the door's rotation on arrival.
              door->transform()->set_rotation(engine::Quaternion::Euler(0, 180, 0));
              GameObject* walker = Make("Walker", {0, 0, 0});
              walker->AddComponent<engine::Animator>();
              walker->AddComponent<platform::PathRequester>();
              walker->AddComponent<platform::PathFollower>()->maxSpeed = 3.0f;
              walker->AddComponent<platform::DestinationTarget>()->target.reset(door->transform());
              walker->AddComponent<game::WalkingTowardsTarget>();
              return true;
          }}});
    int calls = 0;
    // The listener is added before the boot, so the count covers the walker's whole life.
    UIManager::EnterCarTimelineEnabled.Add(
        engine::Delegate<std::string>::Lambda(&calls, "t", [&calls](std::string) { ++calls; }));
    ASSERT_TRUE(engine.Boot(0));
    GameObject* walker = GameObject::Find("Walker");
    ASSERT_TRUE(engine.RunUntil([&] { return !walker->activeSelf(); }, 600));
    EXPECT_EQ(calls, 1);
    // Arrival counts from 1 unit away, so a distance below 0.0001 shows that the walker was then
    // set exactly on the target.
    EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), {6, 0, 0}), 1e-4f);
    EXPECT_LT(
        engine::Quaternion::Angle(walker->transform()->rotation(), engine::Quaternion::Euler(0, 180, 0)),
        0.1f);
    // The requester must be off after the arrival, or a walker used again would still be asking
    // for paths.
    EXPECT_FALSE(walker->GetComponent<platform::PathRequester>()->enabled());
}

TEST(PathfindingWalker, AWalkerThatCannotGetThereIsPlacedOnTheTargetAfterTenSeconds) {
    engine::Engine engine(FrameOptions(0.02f));
    engine::SceneManager::SetBuildList(
        {{"S", [](engine::Scene&, std::string*) {
              // No pathfinding set-up: the walker never gets a path.
              GameObject* door = Make("Door", {6, 0, 0});
              GameObject* walker = Make("Walker", {0, 0, 0});
              walker->AddComponent<platform::PathRequester>();
              walker->AddComponent<platform::PathFollower>();
              walker->AddComponent<platform::DestinationTarget>()->target.reset(door->transform());
              walker->AddComponent<game::WalkingTowardsTarget>();
              return true;
          }}});
    int calls = 0;
    UIManager::EnterCarTimelineEnabled.Add(
        engine::Delegate<std::string>::Lambda(&calls, "t", [&calls](std::string) { ++calls; }));
    // Capturing starts before the boot so that CountLogs sees the whole run, the warning included.
    engine::Debug::StartCapture();
    ASSERT_TRUE(engine.Boot(0));
    GameObject* walker = GameObject::Find("Walker");
    // This walker is active from the boot, so its ten seconds run from there. The checks at 9.9
    // and 10.1 seconds stand on either side of the limit.
    engine.RunSeconds(9.9f);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_EQ(calls, 0);
    engine.RunSeconds(0.2f);
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_EQ(calls, 1);
    EXPECT_LT(engine::Vector3::Distance(walker->transform()->position(), {6, 0, 0}), 1e-4f);
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "did not reach its target in 10 seconds"), 1u);
    engine::Debug::StopCapture();
}

TEST(PathfindingWalker, FootstepsPlayARandomClipAndAreSkippedWithoutAnAudioSource) {
    engine::Engine engine(FrameOptions(0.02f));
    engine::SceneManager::SetBuildList({{"S", [](engine::Scene&, std::string*) {
                                             // The two walkers have the same clips and differ only
                                             // in the audio source, so a difference in the outcome
                                             // can come from nothing else.
                                             for (bool withSource : {true, false}) {
                                                 GameObject* w = Make(withSource ? "Heard" : "Silent");
                                                 // Play on awake is off, so that the one-shot found
                                                 // below can only come from the Footstep call.
                                                 if (withSource)
                                                     w->AddComponent<engine::AudioSource>()->playOnAwake =
                                                         false;
                                                 auto* walk = w->AddComponent<game::WalkingTowardsTarget>();
                                                 walk->footstepSounds = {engine::AudioClip{"step_a", 0.3f},
                                                                         engine::AudioClip{"step_b", 0.3f}};
                                             }
                                             return true;
                                         }}});
    engine::Debug::StartCapture();
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    for (const char* name : {"Heard", "Silent"})
        GameObject::Find(name)->GetComponent<game::WalkingTowardsTarget>()->Footstep();
    auto* source = GameObject::Find("Heard")->GetComponent<engine::AudioSource>();
    ASSERT_EQ(source->oneShots().size(), 1u);
    // The clip is drawn at random, so either name passes and the test does not depend on the draw.
    EXPECT_TRUE(source->oneShots()[0].clip.name == "step_a" || source->oneShots()[0].clip.name == "step_b");
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Silent has footstep clips but no audio source"), 1u);
    engine::Debug::StopCapture();
}

// Key E: two helpers, each with its own car and walker, and a foreign graph update in between.
class GraphUpdateTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            // The yaws differ so that the two lefts point along different axes: +z for car A at 90
            // degrees and -x for car B at 0. A mixed-up car or an offset along a fixed world axis
            // would show.
            for (auto [suffix, carAt, yaw] :
                 {std::tuple{"A", Vector3{10, 0, 0}, 90.0f}, std::tuple{"B", Vector3{-10, 0, 20}, 0.0f}}) {
                std::string s = suffix;
                GameObject* car = Make("Car" + s, carAt);
                car->transform()->set_rotation(engine::Quaternion::Euler(0, yaw, 0));
                GameObject* walker = Make("Walker" + s, {0, 0, 0});
                walker->AddComponent<platform::PathRequester>();
                // Each walker's destination begins at its own position, a known value that tells
                // an untouched walker from one that has been sent off.
                walker->AddComponent<platform::PathFollower>()->set_destination({0, 0, 0});
                auto* helper = Make("Helper" + s)->AddComponent<game::EnterCarPathUpdate>();
                helper->car.reset(car->transform());
                helper->player.reset(walker->transform());
            }
            // Created last, so it answers after the helpers have asked within a frame.
            Make("Pathfinding")->AddComponent<platform::PathfindingSet>();
        });
        engine_.StepFrame();
        setup = platform::PathfindingSet::active();
        a = GameObject::Find("HelperA")->GetComponent<game::EnterCarPathUpdate>();
        b = GameObject::Find("HelperB")->GetComponent<game::EnterCarPathUpdate>();
    }
    // The key is down for one stepped frame and up afterwards, so every call counts as a new press
    // and not as a key being held.
    void PressE() {
        engine::Input::SetKey("e", true);
        engine_.StepFrame();
        engine::Input::SetKey("e", false);
    }
    static Vector3 Destination(const char* walker) {
        return GameObject::Find(walker)->GetComponent<platform::PathFollower>()->destination();
    }

    platform::PathfindingSet* setup = nullptr;
    game::EnterCarPathUpdate* a = nullptr;
    game::EnterCarPathUpdate* b = nullptr;
};

TEST_F(GraphUpdateTest, EachHelperAnswersOnlyToItsOwnRequest) {
    ASSERT_NE(a->navGraph, nullptr);
    const Vector3 untouched = Destination("WalkerA");
    // Both helpers are answered within a single frame, so a look after the frame would show just
    // the end result. Snapshots taken inside the callbacks keep the states in between.
    struct Seen {
        bool aUpdating, bUpdating;
        Vector3 destA, destB;
    };
    std::vector<Seen> afterForeign, afterEach;
    auto snapshot = [&] {
        return Seen{a->isUpdating, b->isUpdating, Destination("WalkerA"), Destination("WalkerB")};
    };
    // This request is queued before the key is pressed, so its answer comes first, while both
    // helpers are already waiting for their own.
    setup->UpdateGraphs(engine::Bounds({0, 0, 0}, {5, 5, 5}),
                        [&](const platform::GraphUpdateRequest&) { afterForeign.push_back(snapshot()); });
    PressE();  // both helpers ask; the foreign update is answered in this frame
    ASSERT_EQ(afterForeign.size(), 1u);
    EXPECT_TRUE(afterForeign[0].aUpdating);
    EXPECT_TRUE(afterForeign[0].bUpdating);
    EXPECT_EQ(afterForeign[0].destA, untouched);
    EXPECT_EQ(afterForeign[0].destB, untouched);
    // The helpers share one graph and each writes its car's position as the centre, so B's (-10,
    // 0, 20) has replaced A's (10, 0, 0).
    EXPECT_EQ(a->navGraph->forcedBoundsCenter, (Vector3{-10, 0, 20}));  // B asked last

    // The listener is added after the helpers are set up, and the checks rely on its running after
    // their handling of the same answer.
    platform::PathfindingSet::OnGraphsUpdated.Add(engine::Delegate<platform::PathfindingSet*>::Lambda(
        this, "after", [&](platform::PathfindingSet*) { afterEach.push_back(snapshot()); }));
    engine_.StepFrame();
    ASSERT_EQ(afterEach.size(), 2u);
    // A's answer: A sends its walker 2 units to the car's left; B keeps waiting.
    EXPECT_FALSE(afterEach[0].aUpdating);
    EXPECT_TRUE(afterEach[0].bUpdating);
    // Car A stands at (10, 0, 0) with yaw 90, which turns its left to +z, so 2 units give (10, 0,
    // 2). Car B at (-10, 0, 20) with yaw 0 has its left at -x, which gives (-12, 0, 20).
    EXPECT_LT(engine::Vector3::Distance(afterEach[0].destA, {10, 0, 2}), 1e-4f);
    EXPECT_EQ(afterEach[0].destB, untouched);
    EXPECT_FALSE(afterEach[1].bUpdating);
    EXPECT_LT(engine::Vector3::Distance(afterEach[1].destB, {-12, 0, 20}), 1e-4f);
    // The three updates are the foreign one, A's and B's.
    EXPECT_EQ(setup->navGraph()->updateCount, 3);
}

TEST_F(GraphUpdateTest, PressingAgainWhileAnUpdateRunsAsksNothingMore) {
    setup->set_enabled(false);  // holds the answers back
    // The first press makes both helpers wait, and the next two must be dropped. Without that
    // guard three presses on two helpers would queue 6 updates instead of 2.
    PressE();
    PressE();
    PressE();
    EXPECT_TRUE(a->isUpdating);
    setup->set_enabled(true);
    engine_.RunFrames(3);
    EXPECT_FALSE(a->isUpdating);
    EXPECT_FALSE(b->isUpdating);
    EXPECT_EQ(setup->navGraph()->updateCount, 2);  // one per helper
}

}  // namespace
}  // namespace gameplay_test
