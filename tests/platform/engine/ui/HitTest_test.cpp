// The one hit test: what a finger at a screen point presses, why a control cannot be pressed,
// and the touch path that turns a touch into a press.
#include "engine/ui/HitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// Builds small canvases on a 1000 by 500 screen and checks which object a point hits, what reason
// a control gives for not being pressable, and whether touches become clicks and pointer events.
// The helpers build the hierarchy in creation order, so a later box lies over an earlier sibling.
// The tests then ask HitTest directly, or hand a touch to Input and let engine.StepFrame carry it
// to the controls. The screen size is static state outside the fixture, so SetUp sets it and
// TearDown puts 1920 by 1080 back.
class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The points in the tests are worked out from this size: a stretched canvas covers x 0 to
        // 1000 and y 0 to 500.
        Screen::width = 1000;
        Screen::height = 500;
    }
    void TearDown() override {
        Screen::width = 1920;
        Screen::height = 1080;
    }
    // The anchors span the screen from corner to corner and a zero sizeDelta adds nothing, so the
    // canvas fills it. It has no graphic of its own, so a point that meets no box inside it hits
    // nothing.
    static GameObject* MakeCanvas(const char* name, int order) {
        GameObject* g = GameObject::Create(name);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        g->AddComponent<Canvas>()->sortingOrder = order;
        return g;
    }
    // A rectangle of the parent, in its pixels from its bottom left corner.
    static GameObject* MakeBox(const char* name, GameObject* parent, Rect r, bool image = true) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        // With both anchors on the parent's bottom left corner, sizeDelta is the plain size, and
        // the zero pivot makes anchoredPosition the box's own bottom left corner. So {200, 0, 400,
        // 400} covers x 200 to 600 and y 0 to 400.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        // Without an image there is nothing here for a touch to land on. Callers pass false for
        // plain containers and for objects that get a Text instead.
        if (image) g->AddComponent<Image>();
        return g;
    }
    // The Image from MakeBox gives the button its touch area. The listener keeps the raw clicks
    // pointer, so the counter must outlive the last click; several buttons may share one.
    static Button* MakeButton(const char* name, GameObject* parent, Rect r, int* clicks) {
        auto* b = MakeBox(name, parent, r)->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static void Touch(Vector2 p, TouchPhase phase, int finger = 0) {
        // Inside this class the plain name Touch means the function, so the struct needs its
        // namespace.
        engine::Touch t;
        t.fingerId = finger;
        t.position = p;
        t.phase = phase;
        Input::SetTouches({t});
    }
    Engine engine;
};

TEST_F(HitTestTest, TopmostTargetBySortingOrderThenHierarchy) {
    // High is created before Low, so by hierarchy alone Low would be on top at {510, 10}, where
    // Second also lies. Order 5 has to beat that.
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* first = MakeBox("First", low, {0, 0, 400, 400});
    GameObject* second = MakeBox("Second", low, {200, 0, 400, 400});
    GameObject* child = MakeBox("Child", first, {0, 0, 50, 50});
    GameObject* top = MakeBox("Top", high, {500, 0, 200, 200});
    GameObject* label = MakeBox("Label", top, {0, 0, 20, 20}, false);
    // The label covers x 500 to 520 and y 0 to 20, so {510, 10} lies inside it and must pass
    // through to Top.
    label->AddComponent<Text>()->raycastTarget = false;

    EXPECT_EQ(HitTest({100, 100}), first);
    EXPECT_EQ(HitTest({300, 100}), second);  // the later sibling draws over the earlier one
    EXPECT_EQ(HitTest({10, 10}), child);     // a child draws over its parent
    EXPECT_EQ(HitTest({510, 10}), top);      // the higher sorting order wins; the label takes no touches
    EXPECT_EQ(HitTest({900, 450}), nullptr);
    EXPECT_EQ(HitTest({-1, 10}), nullptr);   // off the screen
    EXPECT_EQ(HitTest({10, 500}), nullptr);  // origin bottom left: y 500 is past the top edge

    // Equal orders: the canvas later in the hierarchy is on top.
    GameObject* later = MakeCanvas("Later", 0);
    // Cover lies over Child, which was the hit at {10, 10} until now.
    GameObject* cover = MakeBox("Cover", later, {0, 0, 100, 100});
    EXPECT_EQ(HitTest({10, 10}), cover);
}

// Under, Over and OverChild fill the same square, so {50, 50} meets all three and the answer shows
// which still take touches. Each case has to remove Over and its child together for the hit to
// fall to Under.
TEST_F(HitTestTest, TouchesPassWhatIsHiddenOrTakesNoRaycasts) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* under = MakeBox("Under", canvas, {0, 0, 100, 100});
    GameObject* over = MakeBox("Over", canvas, {0, 0, 100, 100});
    GameObject* overChild = MakeBox("OverChild", over, {0, 0, 100, 100});
    // The group sits on Over and reaches OverChild too, while Under is outside it.
    auto* group = over->AddComponent<CanvasGroup>();

    struct Case {
        const char* name;
        // Applies the case when on is true and undoes it when false. Function pointers are enough
        // because the lambdas capture nothing.
        void (*set)(GameObject* over, GameObject* overChild, CanvasGroup* group, bool on);
    };
    const Case cases[] = {
        {"inactive", [](GameObject* o, GameObject*, CanvasGroup*, bool on) { o->SetActive(!on); }},
        {"group blocks no raycasts",
         [](GameObject*, GameObject*, CanvasGroup* g, bool on) { g->blocksRaycasts = !on; }},
        {"group at alpha 0",
         [](GameObject*, GameObject*, CanvasGroup* g, bool on) { g->alpha = on ? 0.0f : 1.0f; }},
        {"no raycast target",
         [](GameObject* o, GameObject* c, CanvasGroup*, bool on) {
             // The flag belongs to one image, so both must change; with only Over's off, OverChild
             // would still take the touch.
             o->GetComponent<Image>()->raycastTarget = !on;
             c->GetComponent<Image>()->raycastTarget = !on;
         }},
        {"graphics disabled",
         [](GameObject* o, GameObject* c, CanvasGroup*, bool on) {
             o->GetComponent<Image>()->set_enabled(!on);
             c->GetComponent<Image>()->set_enabled(!on);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also proves that the case before this one undid its change.
        EXPECT_EQ(HitTest({50, 50}), overChild);
        c.set(over, overChild, group, true);
        EXPECT_EQ(HitTest({50, 50}), under);
        c.set(over, overChild, group, false);
    }
    // The boxes and their images are left as they were; the disabled Canvas component alone stops
    // them from being hit.
    canvas->GetComponent<Canvas>()->set_enabled(false);
    EXPECT_EQ(HitTest({50, 50}), nullptr);
}

// Takes one button through the reasons one at a time and undoes each before the next, so that a
// leftover reason can't hide the one being checked. An empty string means the button can be
// pressed.
TEST_F(HitTestTest, WhyNotPressableNamesTheReason) {
    int clicks = 0;
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* panel = MakeBox("Panel", canvas, {0, 0, 1000, 500}, false);
    Button* button = MakeButton("X", panel, {100, 100, 100, 100}, &clicks);
    // The label fills the button and lies on top of it, so it must neither count as cover nor keep
    // PressTarget from finding the button.
    MakeBox("Label", button->gameObject(), {0, 0, 100, 100}, false)
        ->AddComponent<Text>();  // part of the button
    Button* other = MakeButton("Other", panel, {100, 300, 100, 100}, &clicks);
    EXPECT_EQ(WhyNotPressable(*button), "");
    EXPECT_EQ(PressTarget(HitTest({150, 150})), button);

    panel->SetActive(false);
    // The path names the ancestor that is switched off, not the button, which is itself still
    // active.
    EXPECT_EQ(WhyNotPressable(*button), "'Canvas/Panel' is inactive");
    panel->SetActive(true);
    button->interactable = false;
    EXPECT_EQ(WhyNotPressable(*button), "not interactable");
    button->interactable = true;

    // Half covered by a later panel: still pressable on the part that shows.
    GameObject* half = MakeBox("Half", canvas, {0, 0, 150, 500});
    // Half ends at x 150 and the button spans 100 to 200, so x 150 to 200 still shows.
    EXPECT_EQ(WhyNotPressable(*button), "");
    // ASSERT ends the test when there is no point, because the next line dereferences the result.
    ASSERT_TRUE(PressPoint(*button));
    EXPECT_GE(PressPoint(*button)->x, 150.0f);
    // Now the panel reaches x 300, past the button's right edge at 200, and no part shows.
    half->GetComponent<RectTransform>()->sizeDelta = {300, 500};
    EXPECT_EQ(WhyNotPressable(*button), "covered by 'Canvas/Half'");
    half->SetActive(false);

    // A full-screen ad: its label names the overlay, as a player sees it.
    GameObject* ad = MakeCanvas("AdOverlay", 30000);
    // The image is on the canvas object itself, so the whole screen catches touches.
    ad->AddComponent<Image>();
    MakeBox("Label", ad, {0, 0, 1000, 500}, false)->AddComponent<Text>();
    EXPECT_EQ(WhyNotPressable(*button), "covered by 'AdOverlay'");
    EXPECT_EQ(WhyNotPressable(*other), "covered by 'AdOverlay'");
    ad->SetActive(false);

    // At x 2000 the button lies wholly past the right edge at 1000.
    button->GetComponent<RectTransform>()->anchoredPosition = {2000, 100};
    EXPECT_EQ(WhyNotPressable(*button), "not on the screen");
}

// A press needs the same control under the finger at Began and at Ended. A refused tap shows as a
// counter that stays where it was.
TEST_F(HitTestTest, TouchThatBeginsAndEndsOnAButtonPressesIt) {
    int clicks = 0, otherClicks = 0;
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Button", canvas, {0, 0, 100, 100}, &clicks);
    MakeButton("Other", canvas, {200, 0, 100, 100}, &otherClicks);
    // Each phase gets its own frame, so the finger is seen going down before it lifts.
    auto tap = [&](Vector2 down, Vector2 up) {
        Touch(down, TouchPhase::Began);
        engine.StepFrame();
        Touch(up, TouchPhase::Ended);
        engine.StepFrame();
    };
    tap({50, 50}, {60, 60});
    EXPECT_EQ(clicks, 1);
    tap({50, 50}, {250, 50});  // slid off onto another button: neither is pressed
    tap({250, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);

    Touch({50, 50}, TouchPhase::Began);
    engine.StepFrame();
    // The finger is still over the button, so it is the phase and not the position that refuses
    // the click.
    Touch({50, 50}, TouchPhase::Canceled);
    engine.StepFrame();
    EXPECT_EQ(clicks, 1);

    // A toggle flips; a covered button gets nothing.
    auto* toggle = MakeBox("Toggle", canvas, {400, 0, 100, 100})->AddComponent<Toggle>();
    tap({450, 50}, {450, 50});
    // A toggle starts on, so one tap turns it off.
    EXPECT_FALSE(toggle->isOn());
    GameObject* ad = MakeCanvas("AdOverlay", 30000);
    ad->AddComponent<Image>();
    tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
    ad->SetActive(false);
    // The ad is hidden by now, so this flag alone stands between the tap and a click.
    button->interactable = false;
    tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks, 1);
}

// Hears the fingers on its object's control, writing them into a shared log.
class PointerLog final : public Component, public PointerHandler {
    ENGINE_COMPONENT(PointerLog)
public:
    // Not owned. It must be set before a touch arrives, since both handlers use it without a null
    // check.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown() override { log->push_back(gameObject()->name() + " down"); }
    void OnPointerUp() override { log->push_back(gameObject()->name() + " up"); }
};
void PointerLog::Reflect(TypeBuilder<PointerLog>&) {}
ENGINE_REGISTER_COMPONENT(PointerLog);

// Handlers on a control's object hear its touch go down and end, from the same hit test that
// presses it: up wherever the finger lifts, nothing for a covered or unusable control.
TEST_F(HitTestTest, PointerHandlersHearTheirControlsTouches) {
    struct Case {
        const char* name;
        // One entry per frame, sent in order by the same finger.
        std::vector<std::pair<Vector2, TouchPhase>> touches;
        std::vector<std::string> want;
        int clicks;
    };
    // In "begun again" the same finger sends Began twice with no end between: the first touch is
    // closed with an up before the second down, and no click is counted.
    const std::vector<Case> cases{
        {"tap",
         {{{50, 50}, TouchPhase::Began}, {{50, 50}, TouchPhase::Ended}},
         {"Button down", "Button up"},
         1},
        {"slid off",
         {{{50, 50}, TouchPhase::Began}, {{700, 400}, TouchPhase::Ended}},
         {"Button down", "Button up"},
         0},
        {"cancelled",
         {{{50, 50}, TouchPhase::Began}, {{50, 50}, TouchPhase::Canceled}},
         {"Button down", "Button up"},
         0},
        {"held", {{{50, 50}, TouchPhase::Began}, {{60, 60}, TouchPhase::Moved}}, {"Button down"}, 0},
        {"covered", {{{250, 50}, TouchPhase::Began}, {{250, 50}, TouchPhase::Ended}}, {}, 0},
        {"unusable", {{{450, 50}, TouchPhase::Began}, {{450, 50}, TouchPhase::Ended}}, {}, 0},
        {"begun again",
         {{{50, 50}, TouchPhase::Began}, {{50, 50}, TouchPhase::Began}},
         {"Button down", "Button up", "Button down"},
         0},
    };
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each case keeps a finger left down, as in "held", from being taken for the
        // next case's finger.
        ++finger;
        std::vector<std::string> log;
        int clicks = 0;
        GameObject* canvas = MakeCanvas("Canvas", 0);
        GameObject* button = MakeButton("Button", canvas, {0, 0, 300, 100}, &clicks)->gameObject();
        button->AddComponent<PointerLog>()->log = &log;
        // Takes x 200 to 300 of the button, so {250, 50} is inside the button but hits Cover,
        // while {50, 50} still reaches the button.
        MakeBox("Cover", canvas, {200, 0, 100, 100});
        Button* off = MakeButton("Off", canvas, {400, 0, 100, 100}, &clicks);
        off->interactable = false;
        // Shares the log with the other button, so a wrong event from Off would show as an extra
        // entry.
        off->gameObject()->AddComponent<PointerLog>()->log = &log;
        for (auto [p, phase] : c.touches) {
            Touch(p, phase, finger);
            engine.StepFrame();
        }
        EXPECT_EQ(log, c.want);
        EXPECT_EQ(clicks, c.clicks);
        // Removed at once, while log and clicks still exist, because the handlers and listeners
        // point at this round's locals.
        engine.DestroyImmediate(canvas);
    }
}

}  // namespace
}  // namespace engine
