// The UI model (buttons, sliders, toggles, images, texts), injected input and the audio model.
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/models/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Checks the UI components, the injected input and the audio sources on a live Engine, mostly by
// calling the components directly and not through touches. Make creates an object with one
// component; a test then changes fields, calls methods and compares the values or the callbacks it
// recorded. Where input edges or playing time matter, engine.StepFrame and RunFrames move the
// frames on. The screen size and the time scale are static, so the tests that set them put them
// back at the end.
class UiTest : public ::testing::Test {
protected:
    template <class T>
    T* Make(const char* name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
    Engine engine;
};

// ---------------------------------------------------------------- button

TEST_F(UiTest, ButtonRunsItsListenersOnlyWhileItCanBeUsed) {
    auto* button = Make<Button>("Button");
    int clicks = 0;
    // The id is kept to remove this listener alone later. The two add 1 and 10, so the total tells
    // which ran: 11 after both, then 21 after the second by itself.
    const int id = button->onClick.AddListener([&] { ++clicks; });
    button->onClick.AddListener([&] { clicks += 10; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 11);

    button->onClick.RemoveListener(id);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 21);

    // Not interactable, disabled, inactive, or under a blocking canvas group: the click is refused.
    auto* group = GameObject::Create("Group")->AddComponent<CanvasGroup>();
    struct Blocker {
        const char* name;
        std::function<void(bool)> set;  // true: block
    };
    // The order matters: "parent inactive" moves the button under the group and leaves it there,
    // and the two group cases after it work only because of that.
    const Blocker blockers[] = {
        {"interactable", [&](bool b) { button->interactable = !b; }},
        {"enabled", [&](bool b) { button->set_enabled(!b); }},
        {"active", [&](bool b) { button->gameObject()->SetActive(!b); }},
        {"parent inactive",
         [&](bool b) {
             button->transform()->SetParent(group->transform());
             group->gameObject()->SetActive(!b);
         }},
        {"group not interactable", [&](bool b) { group->interactable = !b; }},
        {"group blocks no rays", [&](bool b) { group->blocksRaycasts = !b; }},
    };
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        b.set(true);
        // Click returns false when it refuses, and IsInteractable must agree with it.
        EXPECT_FALSE(button->Click());
        EXPECT_FALSE(button->IsInteractable());
        EXPECT_EQ(clicks, 21);
        b.set(false);
        // Shows that the case is undone, so the next blocker is tested alone.
        EXPECT_TRUE(button->IsInteractable());
    }
    // Code may still raise the event directly.
    button->interactable = false;
    // Invoke skips the check that Click makes, so the remaining listener adds 10 to 21 although
    // the button is not interactable.
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 31);
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

// Each kind of handler has a throwing one placed before a recording one, so a recorded entry
// proves that the throw did not end the run.
TEST_F(UiTest, AThrowingHandlerIsLoggedWithItsObjectAndTheNextHandlerStillRuns) {
    Debug::StartCapture();
    GameObject* canvas = GameObject::Create("Canvas");
    auto* button = Make<Button>("Button");
    button->transform()->SetParent(canvas->transform());
    auto* slider = Make<Slider>("Slider");
    slider->transform()->SetParent(canvas->transform());
    auto* panel = Make<CanvasGroup>("Panel");

    std::vector<std::string> ran;
    // The calls below keep pointers to these two, so both must live for as long as the button may
    // be clicked.
    const MethodInfo boom{"Boom", ArgKind::None, [](Component*, const BindArg&) { throw std::runtime_error("bound"); }};
    const MethodInfo note{"Note", ArgKind::None, [&](Component*, const BindArg&) { ran.push_back("persistent"); }};
    for (const MethodInfo* m : {&boom, &note}) {
        PersistentCall call;
        // The target is the panel and not the button, which is why the log line for a bound method
        // names 'Panel'.
        call.target = panel;
        call.method = m;
        call.methodName = m->name;
        // boom is added before note, so "persistent" is recorded only if the run goes on after the
        // throw.
        button->onClick.AddPersistent(call);
    }
    // Unlike a bound method, a listener has no target of its own; the log names the object that
    // owns the event, by its path.
    button->onClick.AddListener([] { throw std::runtime_error("click"); });
    button->onClick.AddListener([&] { ran.push_back("listener"); });
    slider->onValueChanged.AddListener([](float) { throw std::runtime_error("slide"); });
    slider->onValueChanged.AddListener([&](float v) { ran.push_back("slider " + std::to_string(v)); });

    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(slider->UserSet(0.5f));
    // to_string prints six decimals, and 0.5 is exact in a float, so the text is "slider
    // 0.500000".
    EXPECT_EQ(ran, (std::vector<std::string>{"persistent", "listener", "slider 0.500000"}));
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(Debug::Contains("bound method 'Boom' on 'Panel' threw: bound"));
    EXPECT_TRUE(Debug::Contains("listener on 'Canvas/Button' threw: click"));
    EXPECT_TRUE(Debug::Contains("listener on 'Canvas/Slider' threw: slide"));
    Debug::StopCapture();
    // The captured lines are dropped, so that a later Contains can't find them.
    Debug::ClearCaptured();
}

TEST_F(UiTest, AListenerAddedDuringAClickWaitsForTheNextClick) {
    auto* button = Make<Button>("Button");
    int late = 0;
    // The first click adds a listener while the event is running, and it must not join that run.
    // The second click runs it once and adds another, which waits in its turn, so late is 1 and
    // not 2.
    button->onClick.AddListener([&] { button->onClick.AddListener([&] { ++late; }); });
    button->Click();
    EXPECT_EQ(late, 0);
    button->Click();
    EXPECT_EQ(late, 1);
}

// ---------------------------------------------------------------- slider

TEST_F(UiTest, SliderClampsToItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // With whole numbers on, 41.6 becomes 42 and 41.4 becomes 41, while 200.7 still ends at the
    // maximum of 100. The other rows cover values inside, below, above and exactly on a limit.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},        {0, 1, false, 7, 1},
        {10, 20, false, 0, 10},      {10, 20, false, 25, 20},     {0, 100, true, 41.6f, 42},
        {0, 100, true, 41.4f, 41},   {0, 100, true, 200.7f, 100}, {-5, 5, false, -5, -5},
        {5, -5, false, 9, 5},  // reversed range still bounds the value
    };
    auto* slider = Make<Slider>("Slider");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.min << ", " << c.max << "] whole " << c.whole << " set " << c.set);
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // Starts from a known value instead of the one the last case left.
        slider->SetValueWithoutNotify(c.min);
        slider->set_value(c.set);
        EXPECT_EQ(slider->value(), c.expected);
        // The silent setter skips the event but has to bound and round in the same way.
        slider->SetValueWithoutNotify(c.set);
        EXPECT_EQ(slider->value(), c.expected);
    }
    slider->minValue = 0;
    slider->maxValue = 4;
    slider->wholeNumbers = false;
    slider->set_value(1);
    // 1 in the range 0 to 4 is a quarter of the way.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // Minimum and maximum are now both 0, so dividing by the range would divide by zero; the
    // result has to be 0.
    slider->maxValue = 0;
    EXPECT_EQ(slider->normalizedValue(), 0.0f);
}

TEST_F(UiTest, SliderNotifiesCodeAndUserChangesButNotSilentOnes) {
    auto* slider = Make<Slider>("Slider");
    // Makes room for 3, 4 and 6 as they are, so that only 50 is cut.
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->set_value(3);
    slider->set_value(3);   // unchanged: no event
    slider->set_value(50);  // clamped, reported clamped
    slider->SetValueWithoutNotify(4);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_TRUE(slider->UserSet(6));
    // The second 3 and the silent 4 are absent, and 50 appears as 10.
    EXPECT_EQ(seen, (std::vector<float>{3, 10, 6}));

    slider->interactable = false;
    // The refusal leaves the value at 6, as the next line checks.
    EXPECT_FALSE(slider->UserSet(1));
    EXPECT_EQ(slider->value(), 6);
}

// ---------------------------------------------------------------- toggle, image, text

TEST_F(UiTest, ToggleNotifiesChangesButNotSilentOnes) {
    auto* toggle = Make<Toggle>("Toggle");
    // A new toggle is on, which makes the set_isOn(true) below a change to the same value.
    EXPECT_TRUE(toggle->isOn());
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    toggle->set_isOn(true);  // unchanged
    toggle->set_isOn(false);
    // Silently back on, so the user's toggle that follows turns it off again.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->UserToggle());
    EXPECT_FALSE(toggle->isOn());
    toggle->interactable = false;
    EXPECT_FALSE(toggle->UserToggle());
    EXPECT_FALSE(toggle->isOn());
    // One false comes from set_isOn and one from UserToggle. The silent change between them would
    // have shown as a true.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(UiTest, ImageFillIsClampedAndColourAndTextAreKept) {
    auto* image = Make<Image>("Image");
    image->type = ImageType::Filled;
    // The first pair fixes the element type, so the braces after it can leave it out. Values below
    // 0 become 0, values above 1 become 1, and both ends are kept as they are.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}}) {
        image->set_fillAmount(in);
        EXPECT_EQ(image->fillAmount, out) << in;
    }
    image->color = Color(1, 0.5f, 0, 0.25f);
    EXPECT_EQ(image->color.a, 0.25f);
    auto* text = Make<Text>("Label");
    text->text = "120 $";
    EXPECT_EQ(text->text, "120 $");
    // No colour was set on this text, so opaque white is its default.
    EXPECT_EQ(Color(1, 1, 1, 1), text->color);
}

TEST_F(UiTest, RectTransformPlacesItselfInsideItsParent) {
    Screen::width = 1000;
    Screen::height = 500;
    // A root RectTransform stretched over the screen, so its child is placed in a parent of 1000
    // by 500.
    auto* panel = Make<RectTransform>("Panel");
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {0, 0};
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};  // bottom right corner
    rt->pivot = {1, 0};
    rt->sizeDelta = {100, 50};
    // The anchor is at {1000, 0}, so this offset puts the pivot at {990, 10}. The pivot is the
    // box's bottom right corner and the box is 100 wide, so its left edge is at 890.
    rt->anchoredPosition = {-10, 10};
    Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 890);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
    // EXPECT carries on after a failure, so the size is put back even when a check above fails.
    Screen::width = 1920;
    Screen::height = 1080;
}

// A panel, a direct child of a canvas, traces each time it is shown or hidden; deeper objects and
// objects outside canvases do not.
TEST_F(UiTest, PanelsShownAndHiddenAreTraced) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = GameObject::Create("SettingPanel");
    panel->transform()->SetParent(canvas->transform());
    auto* inner = GameObject::Create("Slider");
    inner->transform()->SetParent(panel->transform());
    auto* loose = GameObject::Create("Loose");
    // Capture starts once the objects exist, so only the switches below are looked at.
    trace::StartCapture();
    panel->SetActive(false);
    panel->SetActive(false);  // no change, no record
    inner->SetActive(false);
    loose->SetActive(false);
    panel->SetActive(true);
    trace::StopCapture();
    auto records = trace::Captured("ui");
    // Five switches, two records. ASSERT stops here on a wrong count, before records[1] could be
    // read past the end.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["panel"], "Canvas/SettingPanel");
    EXPECT_EQ(records[0]["state"], "hidden");
    EXPECT_EQ(records[1]["state"], "shown");
}

// An object marked as a screen traces like a panel at any depth; while an ancestor is hidden its
// own switches show nothing and write nothing.
TEST_F(UiTest, MarkedScreensShownAndHiddenAreTraced) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* phone = GameObject::Create("Phone");
    phone->transform()->SetParent(canvas->transform());
    auto* screen = GameObject::Create("CarScreen");
    screen->transform()->SetParent(phone->transform());
    // The mark is what makes this object trace; StatusBar sits at the same depth without it and
    // stays silent.
    screen->AddComponent<UIScreen>();
    auto* unmarked = GameObject::Create("StatusBar");
    unmarked->transform()->SetParent(phone->transform());
    trace::StartCapture();
    screen->SetActive(false);
    unmarked->SetActive(false);
    phone->SetActive(false);
    screen->SetActive(true);  // under the hidden phone
    phone->SetActive(true);
    screen->SetActive(false);
    trace::StopCapture();
    std::vector<std::pair<std::string, std::string>> got;
    // The fields are copied into plain string pairs, so one comparison checks both the records and
    // their order.
    for (auto& r : trace::Captured("ui"))
        got.emplace_back(r["panel"].get<std::string>(), r["state"].get<std::string>());
    // Six switches give four records. Showing the phone also brings CarScreen back into view, yet
    // only the phone is recorded for it.
    const std::vector<std::pair<std::string, std::string>> want{{"Canvas/Phone/CarScreen", "hidden"},
                                                                {"Canvas/Phone", "hidden"},
                                                                {"Canvas/Phone", "shown"},
                                                                {"Canvas/Phone/CarScreen", "hidden"}};
    EXPECT_EQ(got, want);
}

TEST_F(UiTest, EventSystemCurrentFollowsTheEnabledOne) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto* a = Make<EventSystem>("A");
    EXPECT_EQ(EventSystem::current(), a);
    a->set_enabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    // Enabled again so that it is the current one when it is destroyed; left disabled, current
    // would be null already and the last check would prove nothing.
    a->set_enabled(true);
    Destroy(a->gameObject());
    // The frame lets the Destroy take effect before the check.
    engine.StepFrame();
    EXPECT_EQ(EventSystem::current(), nullptr);
}

// ---------------------------------------------------------------- input

struct InputProbe final : Component {
    std::vector<std::string> frames;
    // Reads the input from inside the frame, where an edge can be seen; by the time StepFrame
    // returns to the test it may be over. The key words appear only when true, the axis is printed
    // in hundredths, so 0.5 gives 50, and the phase is printed as its number.
    void Update() override {
        std::string s;
        s += Input::GetKey("space") ? "held " : "";
        s += Input::GetKeyDown("space") ? "down " : "";
        s += Input::GetKeyUp("space") ? "up " : "";
        s += "axis " + std::to_string(static_cast<int>(Input::GetAxis("Horizontal") * 100));
        s += " touches " + std::to_string(Input::touchCount());
        // The phase is written only when there is a touch to read it from.
        if (Input::touchCount() > 0)
            s += " phase " + std::to_string(static_cast<int>(Input::GetTouch(0).phase));
        frames.push_back(s);
    }
};

TEST_F(UiTest, InjectedInputIsSeenByTheNextFrameAndEdgesLastOneFrame) {
    auto* probe = Make<InputProbe>("Probe");
    Input::SetKey("space", true);
    Input::SetAxis("Horizontal", 0.5f);
    engine.StepFrame();
    engine.StepFrame();
    Input::SetKey("space", false);
    Input::SetAxis("Horizontal", -3.0f);  // clamped to -1
    engine.StepFrame();
    engine.StepFrame();
    // A press: down and up before one frame.
    Input::SetKey("space", true);
    // Both edges fall before the same frame, so it reports down and up together, but not held,
    // since the key is already up.
    Input::SetKey("space", false);
    engine.StepFrame();
    // The axis keeps its last value until it is set again, so -100 stays on in the frames after
    // the key is released.
    EXPECT_EQ(probe->frames,
              (std::vector<std::string>{"held down axis 50 touches 0", "held axis 50 touches 0",
                                        "up axis -100 touches 0", "axis -100 touches 0",
                                        "down up axis -100 touches 0"}));
}

TEST_F(UiTest, TouchesMoveThroughTheirPhasesAndEndedOnesLeave) {
    auto* probe = Make<InputProbe>("Probe");
    Input::SetTouches({Touch{1, {10, 20}, {0, 0}, TouchPhase::Began}});
    engine.StepFrame();
    // No new touches are set, so the finger stays on the screen and its phase goes from 0 to 2 by
    // itself.
    engine.StepFrame();  // held still
    Input::SetTouches({Touch{1, {15, 20}, {5, 0}, TouchPhase::Moved}});
    engine.StepFrame();
    // The touch was given a movement of {5, 0} for one frame; with that frame over it reads as
    // zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));  // movement is per frame
    Input::SetTouches({Touch{1, {15, 20}, {0, 0}, TouchPhase::Ended}});
    engine.StepFrame();
    // The ended touch is still listed in the frame that reports its end, with phase 3, and is gone
    // in this one.
    engine.StepFrame();
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"axis 0 touches 1 phase 0", "axis 0 touches 1 phase 2",
                                                       "axis 0 touches 1 phase 1", "axis 0 touches 1 phase 3",
                                                       "axis 0 touches 0"}));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: an empty touch

    Input::SetMouse(Vector3(3, 4, 0), true);
    // The mouse press can be read as soon as it is set, without a frame in between. After one
    // frame the down edge is over, while the button stays held and the position is kept.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    engine.StepFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(3, 4, 0));
}

// A plain TEST, because the UiTest fixture would bring an Engine of its own. Input is static, so
// what was set under the first engine would reach the second if nothing cleared it.
TEST(InputReset, ANewEngineStartsWithNoInput) {
    {
        // The inner block ends this engine's life before the second one is made.
        Engine first;
        Input::SetKey("w", true);
        Input::SetAxis("Vertical", 1);
        // Even a default touch counts as one, so touchCount has something to lose.
        Input::SetTouches({Touch{}});
    }
    Engine second;
    EXPECT_FALSE(Input::GetKey("w"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

// ---------------------------------------------------------------- audio

TEST_F(UiTest, AudioSourcePlaysForTheClipsLengthInRealTime) {
    // With frames of 0.1 s, a clip of 0.25 s is still playing after two frames and over in the
    // third.
    engine.set_frameTime(0.1f);
    auto* g = GameObject::Create("Siren");
    // Inactive while it is set up, so the clip is in place when the source awakes; a source
    // without a clip has nothing to play.
    g->SetActive(false);
    auto* src = g->AddComponent<AudioSource>();
    src->clip = AudioClip{"siren", 0.25f};
    g->SetActive(true);  // plays on awake
    EXPECT_TRUE(src->isPlaying());
    engine.RunFrames(2);
    EXPECT_TRUE(src->isPlaying());
    engine.StepFrame();
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    // Ten frames are 1 s, four times the clip's length, so without looping it would be over.
    engine.RunFrames(10);
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Goes on without a new Play.
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->loop = false;
    // At this pitch 0.25 s takes 0.125 s: playing after one frame of 0.1 s, over after the second.
    src->pitch = 2.0f;  // twice as fast: over in half the time
    src->Play();
    engine.StepFrame();
    EXPECT_TRUE(src->isPlaying());
    engine.StepFrame();
    EXPECT_FALSE(src->isPlaying());

    // The time scale holds game time, not the sound: a clip ends at 0 as at 1.
    src->pitch = 1.0f;
    // At each scale the same count of frames is used, so the clip's end must not depend on the
    // scale.
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        src->Play();
        engine.RunFrames(2);
        EXPECT_TRUE(src->isPlaying());
        engine.StepFrame();
        EXPECT_FALSE(src->isPlaying());
    }
    // The scale is static and would carry over into later tests.
    Time::timeScale = 1.0f;

    // Paused, the clip keeps its place: 0.2 s played, 0.3 s paused, 0.05 s left after.
    src->Play();
    engine.RunFrames(2);
    src->Pause();
    // These three frames alone are longer than the whole clip, so it would end here if the pause
    // did not hold its place.
    engine.RunFrames(3);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    engine.StepFrame();
    EXPECT_FALSE(src->isPlaying());

    // No clip, nothing plays; not playing on awake when told so.
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Play();
    EXPECT_FALSE(silent->isPlaying());
    auto* h = GameObject::Create("Held");
    h->SetActive(false);
    auto* held = h->AddComponent<AudioSource>();
    held->clip = AudioClip{"horn", 1.0f};
    // Set while the object is still inactive, so it is in force when the source awakes.
    held->playOnAwake = false;
    h->SetActive(true);
    EXPECT_FALSE(held->isPlaying());
}

TEST_F(UiTest, OneShotsAreRecordedAndTraced) {
    trace::StartCapture();
    auto* src = Make<AudioSource>("Horn");
    // The source's volume and the shot's own scale are recorded side by side, 0.5 and 0.8, and not
    // multiplied into 0.4.
    src->volume = 0.5f;
    src->PlayOneShot(AudioClip{"beep", 0.1f}, 0.8f);
    ASSERT_EQ(src->oneShots().size(), 1u);
    EXPECT_EQ(src->oneShots()[0].clip.name, "beep");
    EXPECT_EQ(src->oneShots()[0].volumeScale, 0.8f);
    EXPECT_EQ(src->oneShots()[0].volume, 0.5f);
    // Taken before the capture is cleared; clearing it keeps this shot from turning up in a later
    // test.
    auto shots = trace::Captured("one_shot");
    trace::StopCapture();
    trace::ClearCaptured();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["object"], "Horn");
    EXPECT_EQ(shots[0]["clip"], "beep");
}

}  // namespace
}  // namespace engine
