// The first-touch cancel of the launch's automatic app-open ad.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"
#include "engine/ui/Input.h"
#include "monetization/AppOpenAdapter.h"

namespace kit_test {
namespace {

using game::AppOpenAdapter;

class AppOpenTest : public AdsManagerFixture {
protected:
    void Configure(game::AdsManager& m) override { m.SkipFirstAppopen = false; }

    AppOpenAdapter* Place(const char* name) {
        auto* a = GameObject::Create(name)->AddComponent<AppOpenAdapter>();
        // One frame lets Start run before a test begins to count time or sends a touch.
        engine.StepFrame();  // Start
        return a;
    }
    // The touch list stays as set until the next call, so a touch can be held over many frames and
    // has to be lifted explicitly.
    static void Touch(bool down) {
        if (down)
            engine::Input::SetTouches({engine::Touch{}});
        else
            engine::Input::SetTouches({});
    }
};

TEST_F(AppOpenTest, TouchInTheFirstSecondDoesNotCancelTheFirstTouchAfterItDoesOnce) {
    admob->ShowAppOpenOnLoad = true;
    auto* adapter = Place("AppOpenAdapter");
    Touch(true);
    // The touch is held for 0.9 s, just inside the first second, so flag, adapter and
    // ShowAppOpenOnLoad must all be unchanged.
    Seconds(0.9f);
    EXPECT_TRUE(AppOpenAdapter::flag);
    EXPECT_TRUE(adapter->gameObject()->activeSelf());
    EXPECT_TRUE(admob->ShowAppOpenOnLoad);

    Touch(false);
    // Brings the total to about 1.2 s with no finger down, which shows that passing the limit
    // alone cancels nothing.
    Seconds(0.3f);
    EXPECT_TRUE(AppOpenAdapter::flag) << "no touch, no cancel";
    Touch(true);
    engine.StepFrame();
    EXPECT_FALSE(AppOpenAdapter::flag);
    EXPECT_FALSE(adapter->gameObject()->activeSelf());
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
    Touch(false);
}

TEST_F(AppOpenTest, TheTimerRunsOnRealTimeWhileGameTimeIsHeld) {
    admob->ShowAppOpenOnLoad = true;
    auto* adapter = Place("AppOpenAdapter");
    // With game time stopped, a timer fed by scaled time would never reach one second and the
    // touch would be ignored.
    engine::Time::timeScale = 0.0f;
    Seconds(1.2f);
    Touch(true);
    engine.StepFrame();
    EXPECT_FALSE(AppOpenAdapter::flag);
    EXPECT_FALSE(adapter->gameObject()->activeSelf());
    Touch(false);
}

TEST_F(AppOpenTest, AdaptersInLaterScenesHideThemselvesOnceTheFlagIsCleared) {
    Place("AppOpenAdapter");
    Seconds(1.1f);
    Touch(true);
    engine.StepFrame();
    Touch(false);
    ASSERT_FALSE(AppOpenAdapter::flag);

    engine::SceneManager::LoadScene("Other");
    engine.StepFrame();
    admob->ShowAppOpenOnLoad = true;
    auto* later = Place("LaterAdapter");
    EXPECT_FALSE(later->gameObject()->activeSelf());
    // Waiting 1.5 s rules out the first-second limit as the reason: ShowAppOpenOnLoad stays true
    // because the flag was already cleared in the earlier scene.
    Seconds(1.5f);
    Touch(true);
    engine.StepFrame();
    Touch(false);
    EXPECT_TRUE(admob->ShowAppOpenOnLoad) << "cleared at most once per process";
}

}  // namespace
}  // namespace kit_test
