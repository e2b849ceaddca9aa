// The small scene helpers: the timed switch, the move to a target and the collider outline.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/world/CarTargetPositionAnimation.h"
#include "gameplay/world/ColliderVisualizer.h"
#include "gameplay/world/ObjectsToEnable.h"
#include "physics/CapsuleCollider.h"
#include "physics/SphereCollider.h"

namespace gameplay_test {
namespace {

// Inactive ones too.
GameObject* Find(const char* name) {
    // Passing true to the search matters here, since the tests look up objects that are still
    // switched off.
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

TEST_F(SceneTest, TheTimedSwitchShowsEachObjectAfterItsDelayUntilItsObjectGoes) {
    Load([] {
        GameObject* a = Make("A");
        GameObject* b = Make("B");
        GameObject* c = Make("C");
        GameObject* gone = Make("Gone");
        for (GameObject* g : {a, b, c}) g->SetActive(false);
        GameObject* host = Make("Switch");
        // The host is off while its lists are filled in, so its delays start when the test enables
        // it and not during the load.
        host->SetActive(false);
        auto* s = host->AddComponent<game::ObjectsToEnable>();
        s->objectsToEnable = {engine::Ref<GameObject>(a), engine::Ref<GameObject>(b),
                              engine::Ref<GameObject>(c)};
        s->timeForObjectsToEnable = {0.0f, 2.0f};  // C has no delay: left alone
        s->objectsToDisable = {engine::Ref<GameObject>(gone)};
        s->timeForObjectsToDisable = {0.5f};
    });
    engine::Engine& e = engine_;
    auto find = [](const char* n) { return Find(n); };
    GameObject* host = find("Switch");
    host->SetActive(true);
    // Even a delay of zero does not act inside SetActive; A appears with the next frame.
    EXPECT_FALSE(find("A")->activeSelf());
    e.StepFrame();
    EXPECT_TRUE(find("A")->activeSelf());
    e.RunSeconds(0.6f);
    EXPECT_FALSE(find("Gone")->activeSelf());
    // About 1.1 seconds have now passed, so Gone was switched off at 0.5 while B, due at 2, is
    // still waiting.
    e.RunSeconds(0.5f);
    host->SetActive(false);  // after about 1 second: B's switch is dropped
    // Runs far beyond the 2 seconds at which B was due, so a switch that outlived its host would
    // show.
    e.RunSeconds(3.0f);
    EXPECT_FALSE(find("B")->activeSelf());
    EXPECT_FALSE(find("C")->activeSelf());
    host->SetActive(true);  // a new enabling starts anew
    // The full 2 seconds count from the second enabling; the second already waited is not
    // credited.
    e.RunSeconds(2.1f);
    EXPECT_TRUE(find("B")->activeSelf());
}

TEST_F(SceneTest, TheTargetMoveLogsAndArrivesWhereTheTargetWasAfterOneAndAHalfSeconds) {
    Load([] {
        GameObject* car = Make("Car");
        // Enabling starts the move, so the car stays off until the target is set and the test is
        // ready to count the log.
        car->SetActive(false);
        car->AddComponent<game::CarTargetPositionAnimation>()->target.reset(
            Make("Spot", {10, 0, 20})->transform());
        GameObject* idle = Make("Idle");
        idle->SetActive(false);
        idle->AddComponent<game::CarTargetPositionAnimation>();
    });
    GameObject* car = Find("Car");
    car->SetActive(true);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "MovementStarted"), 1u);
    GameObject::Find("Spot")->transform()->set_position({0, 0, -50});  // where it was counts
    // The move takes 1.5 seconds: still under way at 1.0, and exactly on the target's old position
    // at 1.55.
    engine_.RunSeconds(1.0f);
    EXPECT_NE(car->transform()->position(), Vector3(10, 0, 20));
    engine_.RunSeconds(0.55f);
    EXPECT_EQ(car->transform()->position(), Vector3(10, 0, 20));
    // Without a target it still logs the start, bringing the count to 2, and enabling it must not
    // fail on the empty reference.
    Find("Idle")->SetActive(true);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "MovementStarted"), 2u);
}

TEST_F(SceneTest, TheOutlineFollowsTheCollidersShape) {
    Load([] {
        GameObject* box = Make("Box");
        Box(box, {1, 2, 3}, false)->center = {0, 1, 0};
        GameObject* ball = Make("Ball");
        ball->AddComponent<engine::SphereCollider>()->radius = 2.0f;
        GameObject* pill = Make("Pill");
        auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 3.0f;
        // None gets the visualizer but no collider, to cover the case with nothing to outline.
        for (GameObject* g : {box, ball, pill, Make("None")}) g->AddComponent<game::ColliderVisualizer>();
    });
    using Kind = game::ColliderVisualizer::Shape::Kind;
    auto shapes = [](const char* n) {
        return GameObject::Find(n)->GetComponent<game::ColliderVisualizer>()->Shapes();
    };
    auto box = shapes("Box");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].kind, Kind::Box);
    EXPECT_EQ(box[0].size, Vector3(1, 2, 3));
    EXPECT_EQ(shapes("Ball")[0].radius, 2.0f);
    auto pill = shapes("Pill");
    ASSERT_EQ(pill.size(), 2u);
    // A capsule is drawn as two spheres, centred half the height less the radius from its middle:
    // 1.5 - 0.5 puts them at y 1 and -1.
    EXPECT_EQ(pill[0].center, Vector3(0, 1, 0));
    EXPECT_EQ(pill[1].center, Vector3(0, -1, 0));
    // Without a collider the list is empty, so callers must not assume a first shape.
    EXPECT_TRUE(shapes("None").empty());
    EXPECT_EQ(GameObject::Find("None")->GetComponent<game::ColliderVisualizer>()->fillColor,
              (engine::Color{0, 1, 0, 0.25f}));
}

}  // namespace
}  // namespace gameplay_test
