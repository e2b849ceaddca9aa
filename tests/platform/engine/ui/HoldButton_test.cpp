// The press-and-hold control: down when a finger goes down on it, up when that finger lets go of it
// in any way, through the same hit test and touch path as every other control.
#include "engine/ui/HoldButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// Checks when a HoldButton reports down and up, and that it lets go whichever way the touch stops
// reaching it. The fixture puts one button, hold, on a full-screen canvas. Frame hands over a
// touch list and steps the engine once, and the listeners write "name down" and "name up" into log
// in the order they run. The tests then compare log, isHeld and finger with what that frame should
// have done.
class HoldButtonTest : public ::testing::Test {
public:
    // The fixture's members are public because the letGo lambdas reach them through a
    // HoldButtonTest reference, which C++ refuses for protected members even inside a derived
    // test.
    void SetUp() override {
        Screen::width = 1000;
        Screen::height = 500;
        canvas = GameObject::Create("Canvas");
        auto* rt = canvas->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        canvas->AddComponent<Canvas>();
        hold = MakeHold("Hold", {0, 0, 100, 100});
    }
    void TearDown() override {
        Screen::width = 1920;
        Screen::height = 1080;
    }
    // Each new box becomes a later sibling and lies over the earlier ones, which is how the tests
    // cover hold.
    GameObject* Box(const char* name, Rect r) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        g->AddComponent<Image>();
        return g;
    }
    HoldButton* MakeHold(const char* name, Rect r) {
        auto* b = Box(name, r)->AddComponent<HoldButton>();
        // Copied into the lambdas, which run long after this call, so they don't depend on the
        // caller's pointer.
        const std::string n = name;
        b->onPointerDown.AddListener([this, n] { log.push_back(n + " down"); });
        b->onPointerUp.AddListener([this, n] { log.push_back(n + " up"); });
        return b;
    }
    // One frame with these touches.
    void Frame(std::vector<Touch> touches) {
        // The list is the whole state of the screen: a finger left out of it is gone, so tests
        // repeat the resting ones as Stationary.
        Input::SetTouches(std::move(touches));
        engine.StepFrame();
    }
    static Touch T(int finger, TouchPhase phase, Vector2 p) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = p;
        return t;
    }
    Engine engine;
    GameObject* canvas = nullptr;
    HoldButton* hold = nullptr;
    // Null until the "covered" case makes it; kept here so the loop can hide it afterwards.
    GameObject* cover = nullptr;
    std::vector<std::string> log;
};

TEST_F(HoldButtonTest, HeldFromTheFingerGoingDownToItsLift) {
    Frame({T(0, TouchPhase::Began, {50, 50})});
    EXPECT_TRUE(hold->isHeld());
    // 0 is an ordinary finger id, so isHeld and not the id tells whether the button is held.
    EXPECT_EQ(hold->finger(), 0);
    for (int i = 0; i < 5; ++i) engine.StepFrame();  // the finger rests: no further events
    Frame({T(0, TouchPhase::Moved, {60, 70})});      // moving inside keeps it held
    EXPECT_EQ(log, (std::vector<std::string>{"Hold down"}));
    Frame({T(0, TouchPhase::Ended, {60, 70})});
    EXPECT_FALSE(hold->isHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"Hold down", "Hold up"}));
    // One more frame after the lift must not report it again.
    engine.StepFrame();
    EXPECT_EQ(log.size(), 2u);
}

// Every way a finger can let go of it, each from a fresh hold.
TEST_F(HoldButtonTest, ReleasedHoweverTheFingerLetsGo) {
    struct Case {
        const char* name;
        std::function<void(HoldButtonTest&)> letGo;
    };
    // The inactive and disabled cases run no frame, so the release has to come from the switch
    // itself. The others are noticed during the frame they step.
    const Case cases[] = {
        {"cancelled",
         [](HoldButtonTest& f) {
             f.Frame({T(0, TouchPhase::Canceled, {50, 50})});
         }},
        {"slid off",
         [](HoldButtonTest& f) {
             // The button ends at x 100, so x 300 is well outside it.
             f.Frame({T(0, TouchPhase::Moved, {300, 50})});
         }},
        {"gone from the touches", [](HoldButtonTest& f) { f.Frame({}); }},
        {"object inactive", [](HoldButtonTest& f) { f.hold->gameObject()->SetActive(false); }},
        {"component disabled", [](HoldButtonTest& f) { f.hold->set_enabled(false); }},
        {"not interactable",
         [](HoldButtonTest& f) {
             f.hold->interactable = false;
             f.engine.StepFrame();
         }},
        {"covered",
         [](HoldButtonTest& f) {
             f.cover = f.Box("Cover", {0, 0, 200, 200});
             f.engine.StepFrame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame({T(0, TouchPhase::Began, {50, 50})});
        ASSERT_TRUE(hold->isHeld());
        // Drops "Hold down", so the check below sees the release alone.
        log.clear();
        c.letGo(*this);
        EXPECT_FALSE(hold->isHeld());
        EXPECT_EQ(log, (std::vector<std::string>{"Hold up"}));
        // Back to a clean state for the next case.
        Frame({});
        if (cover) cover->SetActive(false);
        // The finger was taken away first, so nothing is left to hold the button when it becomes
        // usable again.
        hold->gameObject()->SetActive(true);
        hold->set_enabled(true);
        hold->interactable = true;
        log.clear();
    }
}

TEST_F(HoldButtonTest, OneFingerHoldsEachButton) {
    HoldButton* other = MakeHold("Other", {200, 0, 100, 100});
    Frame({T(0, TouchPhase::Began, {50, 50}), T(1, TouchPhase::Began, {250, 50})});
    Frame({T(0, TouchPhase::Stationary, {50, 50}), T(1, TouchPhase::Stationary, {250, 50}),
           T(2, TouchPhase::Began, {40, 40})});  // a second finger on a held button is ignored
    EXPECT_EQ(hold->finger(), 0);
    EXPECT_EQ(other->finger(), 1);
    // Finger 2 still rests on the button when finger 0 lifts, yet the hold is not handed over to
    // it.
    Frame({T(0, TouchPhase::Ended, {50, 50}), T(1, TouchPhase::Stationary, {250, 50}),
           T(2, TouchPhase::Stationary, {40, 40})});
    EXPECT_FALSE(hold->isHeld());
    EXPECT_TRUE(other->isHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"Hold down", "Other down", "Hold up"}));

    // A finger sliding onto a button does not press it, and nothing presses where nothing holds.
    log.clear();
    // Finger 3 goes down at x 600, where there is no box, and only then slides onto hold. The
    // single entry expected is finger 1 leaving Other.
    Frame({T(1, TouchPhase::Ended, {250, 50}), T(3, TouchPhase::Began, {600, 50})});
    Frame({T(3, TouchPhase::Moved, {50, 50})});
    EXPECT_EQ(log, (std::vector<std::string>{"Other up"}));
}

TEST_F(HoldButtonTest, NotPressedWhenItCouldNotBe) {
    hold->interactable = false;
    Frame({T(0, TouchPhase::Began, {50, 50})});
    // Lifts the refused finger, so that the next Began is a new touch.
    Frame({T(0, TouchPhase::Ended, {50, 50})});
    hold->interactable = true;
    // The button is interactable again, so only this box is left to refuse the touch.
    Box("Cover", {0, 0, 200, 200});
    Frame({T(0, TouchPhase::Began, {50, 50})});
    EXPECT_FALSE(hold->isHeld());
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
