// The tweening stand-in: a move reaches its end on game time, eased, calls its completion once, holds
// while time is held, and a new move of the same object replaces the old one.
#include "packages/TweenMove.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using engine::Vector3;
using platform::TweenMove;

// At 0.1 s a frame, ten frames are one second of game time. Options() is static because the
// constructor calls it before engine_ exists.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine_(Options()) {}
    static engine::Engine::Options Options() {
        engine::Engine::Options o;
        o.frameTime = 0.1f;
        return o;
    }
    void SetUp() override {
        engine::SceneManager::SetBuildList({{"T", [](engine::Scene&, std::string*) { return true; }}});
        ASSERT_TRUE(engine_.Boot(0));
        go = engine::GameObject::Create("Car");
    }
    engine::Engine engine_;
    engine::GameObject* go = nullptr;
};

TEST_F(TweenTest, AMoveArrivesOnTimeEasedAndCallsItsCompletionOnce) {
    int done = 0;
    TweenMove::Move(go->transform(), {10, 0, 0}, 1.0f)->OnComplete([&] { ++done; });
    engine_.RunFrames(5);  // half the time, more than half the way
    // 7.5 of 10 at half time fits a quadratic ease-out: 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(go->transform()->position().x, 7.5f, 1e-4f);
    EXPECT_EQ(done, 0);
    // Eleven frames in all, one more than the move needs, so rounding in the sum of ten 0.1 steps
    // cannot matter.
    engine_.RunFrames(6);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(done, 1);
    engine_.RunFrames(5);
    EXPECT_EQ(done, 1);
    // A finished move takes its component off the object.
    EXPECT_EQ(go->GetComponent<TweenMove>(), nullptr);
}

TEST_F(TweenTest, HeldTimeHoldsTheMoveAndSnappingKeepsWholeUnits) {
    // The fourth argument turns snapping on. Three linear frames give 0.3 of 10, and snapping
    // makes that exactly 3.
    TweenMove::Move(go->transform(), {10, 0, 0}, 1.0f, true, TweenMove::Ease::Linear);
    engine_.RunFrames(3);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 0));
    engine::Time::timeScale = 0.0f;
    engine_.RunFrames(20);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 0));
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::timeScale = 1.0f;
}

TEST_F(TweenTest, ANewMoveReplacesTheOldOneWhoseCompletionNeverComes) {
    int first = 0, second = 0;
    TweenMove::Move(go->transform(), {10, 0, 0}, 1.0f)->OnComplete([&] { ++first; });
    engine_.RunFrames(2);
    TweenMove::Move(go->transform(), {0, 0, 5}, 0.5f, false, TweenMove::Ease::Linear)->OnComplete([&] {
        ++second;
    });
    // Two seconds outlast both moves; had the old one survived, its completion would have come by
    // now.
    engine_.RunFrames(20);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 5));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
