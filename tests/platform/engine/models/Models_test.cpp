// The plain scene models the game drives: timelines with signals, animators with parameters, events and IK
// passes, cameras mapping the world to the viewport, renderers seen by cameras, lights, particles and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/models/Animator.h"
#include "engine/core/Application.h"
#include "engine/models/Camera.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/models/Light.h"
#include "engine/models/LineRenderer.h"
#include "engine/models/ParticleSystem.h"
#include "engine/models/Renderer.h"
#include "engine/core/SceneManager.h"
#include "engine/models/Timeline.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Receives timeline signals and animation events by method name, and records IK passes.
class ModelsTestReceiver final : public Component {
    ENGINE_COMPONENT(ModelsTestReceiver)
public:
    std::vector<std::string> calls;
    std::vector<int> ikLayers;
    // Stays null unless a test sets it. OnAnimatorIK then writes its IK goals to this animator,
    // which is not owned here.
    Animator* animator = nullptr;

    void Hit() { calls.push_back("Hit"); }
    // Records the call before it throws, so a test can tell a method that ran and threw from one
    // that was not called.
    void Throw() {
        calls.push_back("Throw");
        throw std::runtime_error("from game code");
    }
    void Done() { calls.push_back("Done"); }
    void Step(int n) { calls.push_back("Step " + std::to_string(n)); }
    // Switches off its own object in the middle of a call. When a Timeline on the same object made
    // that call, the timeline is deactivated while it is still going through its signals.
    void HideSelf() {
        calls.push_back("HideSelf");
        gameObject()->SetActive(false);
    }
    // Runs once per layer in an IK pass. The layer is recorded even without an animator, so the
    // order of passes can be checked apart from the goals.
    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        if (animator) {
            animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 2.0f);  // clamped
            animator->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
            animator->SetLookAtWeight(0.5f);
        }
    }
};

// Binds the names that scene JSON may give as "method". A name no component type binds is a load
// error, as the "Nope" cases below show, so a new method that a scene should call has to be added
// here too. Step takes its int from the signal's or event's "arg".
void ModelsTestReceiver::Reflect(TypeBuilder<ModelsTestReceiver>& t) {
    t.Method("Hit", &ModelsTestReceiver::Hit)
        .Method("Done", &ModelsTestReceiver::Done)
        .Method("Step", &ModelsTestReceiver::Step)
        .Method("HideSelf", &ModelsTestReceiver::HideSelf)
        .Method("Throw", &ModelsTestReceiver::Throw);
}
ENGINE_REGISTER_COMPONENT(ModelsTestReceiver);

// Parses the text at once, so malformed JSON throws in the test that wrote it and not inside a
// scene load. The returned populator owns the parsed document and can therefore run after the text
// is gone. The path is just a label for error messages.
ScenePopulator FromJson(const std::string& text) {
    return [doc = nlohmann::json::parse(text)](Scene&, std::string* error) {
        return Content::BuildScene(doc, "scenes/models.json", error);
    };
}

// Frames of 1/50 s so that times in seconds land on whole frames.
class ModelsTest : public ::testing::Test {
protected:
    // Boots the engine into a scene built from the given JSON. The build list must be set before
    // Boot, which loads entry 0 from it, and capture starts before Boot so that the last logged
    // message can explain a failed load. A failed ASSERT leaves this function, not the test that
    // called it.
    void Load(const std::string& sceneJson) {
        SceneManager::SetBuildList({{"Models", FromJson(sceneJson)}});
        engine.set_frameTime(0.02f);
        Debug::StartCapture();
        ASSERT_TRUE(engine.Boot(0)) << (Debug::Captured().empty() ? "" : Debug::Captured().back().message);
    }
    // Screen's size is static and outlives the test's engine. The camera test turns the screen to
    // portrait, so the size is put back here for whichever test runs next.
    void TearDown() override {
        Debug::StopCapture();
        Screen::width = 1920;
        Screen::height = 1080;
    }
    // Runs the number of frames nearest to the given time: 0.7 gives 35 frames. It rounds because
    // a float quotient may fall just under a whole number, and cutting it off would then lose a
    // frame.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(std::lround(s / 0.02f))); }
    // The object is looked up by name and used without a null check, so the path must name an
    // active object; Find does not return inactive ones.
    static ModelsTestReceiver* Receiver(const char* path) {
        return GameObject::Find(path)->GetComponent<ModelsTestReceiver>();
    }

    Engine engine;
};

// ---------------------------------------------------------------- timeline

const char* kTimelineScene = R"({"objects": [
  {"name": "Receiver", "components": [{"type": "ModelsTestReceiver"}]},
  {"name": "EnterTimeline", "active": false, "components": [{"type": "Timeline", "duration": 2,
    "signals": [{"time": 2, "target": "Receiver", "method": "Done"},
                {"time": 0.51, "target": "Receiver", "method": "Hit"},
                {"time": 1.01, "target": "Receiver", "method": "Step", "arg": 7}]}]}
]})";

// The scene lists its signals out of time order (2, 0.51, 1.01), and the calls must still come in
// the order of their times. The times 0.51 and 1.01 lie between two frames, so small float errors
// in the summed time cannot move a signal into the neighbouring frame.
TEST_F(ModelsTest, TimelinePlaysOnActivationAndFiresSignalsAsTimePassesThem) {
    Load(kTimelineScene);
    GameObject* go = GameObject::Find("EnterTimeline");
    ASSERT_EQ(go, nullptr);  // inactive objects are not found by name
    Scene* scene = engine.activeScene();
    // FindPath on the scene does reach inactive objects, which is how the test gets hold of the
    // timeline before it is switched on.
    go = scene->FindPath("EnterTimeline");
    auto* timeline = go->GetComponent<Timeline>();
    ModelsTestReceiver* rx = Receiver("Receiver");
    Seconds(1.0f);
    EXPECT_EQ(timeline->state(), PlayState::Paused);  // never activated: never played
    EXPECT_TRUE(rx->calls.empty());

    go->SetActive(true);
    // Checked with no frame in between: activation itself starts the play, and the second that
    // went by while the object was inactive does not count.
    EXPECT_EQ(timeline->state(), PlayState::Playing);
    EXPECT_EQ(timeline->time(), 0.0f);
    Seconds(0.5f);
    EXPECT_TRUE(rx->calls.empty());
    Seconds(0.02f);  // passes 0.51
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Hit"}));
    Seconds(0.46f);  // 0.98
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Hit"}));
    Seconds(0.04f);  // passes 1.01
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Hit", "Step 7"}));
    Seconds(0.94f);  // 1.96
    EXPECT_EQ(timeline->state(), PlayState::Playing);
    // The frames so far add up to 1.96 s, so these three reach 2.02 s, one frame past the
    // duration. The spare frame keeps the check from resting on the exact float sum. A signal
    // placed right at the duration has to fire before the time goes back to 0.
    Seconds(0.06f);  // the end: the last signal fires, then the timeline stops and rewinds
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Hit", "Step 7", "Done"}));
    EXPECT_EQ(timeline->state(), PlayState::Paused);
    EXPECT_EQ(timeline->time(), 0.0f);
    Seconds(3.0f);
    EXPECT_EQ(rx->calls.size(), 3u);  // once per play
}

// Deactivation in mid-play has to act like a stop: the time goes back to 0 and the rest of the
// signals are dropped. After 0.7 s just the signal at 0.51 has fired, so a play that resumed would
// give a different list from one that starts over.
TEST_F(ModelsTest, TimelineDeactivatedStopsAndStartsOverWhenActivatedAgain) {
    Load(kTimelineScene);
    GameObject* go = engine.activeScene()->FindPath("EnterTimeline");
    auto* timeline = go->GetComponent<Timeline>();
    ModelsTestReceiver* rx = Receiver("Receiver");
    int stops = 0;
    timeline->stopped.AddListener([&] { ++stops; });

    go->SetActive(true);
    Seconds(0.7f);
    ASSERT_EQ(rx->calls, std::vector<std::string>({"Hit"}));
    go->SetActive(false);
    EXPECT_EQ(timeline->state(), PlayState::Paused);
    EXPECT_EQ(timeline->time(), 0.0f);
    // The listener has run by the time SetActive returns, since no frame is stepped between the
    // two.
    EXPECT_EQ(stops, 1);
    Seconds(3.0f);
    EXPECT_EQ(rx->calls.size(), 1u);  // nothing fires while inactive

    go->SetActive(true);
    // 105 frames cover the whole 2 s again, so Hit comes a second time. Reaching the end raises
    // the stopped event too, which brings the count to 2.
    Seconds(2.1f);
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Hit", "Hit", "Step 7", "Done"}));
    EXPECT_EQ(stops, 2);
}

TEST_F(ModelsTest, TimelineEndModesAndCodeControl) {
    Load(R"({"objects": [{"name": "Receiver", "components": [{"type": "ModelsTestReceiver"}]},
      {"name": "T", "components": [{"type": "Timeline", "duration": 1, "playOnAwake": false,
        "signals": [{"time": 0, "target": "Receiver", "method": "Hit"}]}]}]})");
    auto* timeline = GameObject::Find("T")->GetComponent<Timeline>();
    ModelsTestReceiver* rx = Receiver("Receiver");
    Seconds(1.0f);
    EXPECT_TRUE(rx->calls.empty());  // no playOnAwake

    // One row per end mode: what a timeline of 1 s shows after a single step of c.after seconds.
    struct Case {
        DirectorWrapMode mode;
        float after;  // seconds of play, in one step larger than the duration
        size_t hits;
        PlayState state;
        float time;
    };
    // The scene has one signal, at time 0. With None the step of 2.5 s fires it once and rewinds.
    // Hold fires it once and stays Playing at the end, 1.0. Loop passes the starts at 0, 1 and 2,
    // which makes three hits, and leaves 2.5 - 2 = 0.5 on the clock.
    const Case cases[] = {
        {DirectorWrapMode::None, 2.5f, 1, PlayState::Paused, 0.0f},
        {DirectorWrapMode::Hold, 2.5f, 1, PlayState::Playing, 1.0f},
        {DirectorWrapMode::Loop, 2.5f, 3, PlayState::Playing, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        rx->calls.clear();
        timeline->extrapolationMode = c.mode;
        timeline->Play();
        // Evaluate moves the timeline by hand, without engine frames, so the step can be far
        // longer than the 0.02 s frame.
        timeline->Evaluate(c.after);  // one long frame passes the end, and the loop's starts, at once
        EXPECT_EQ(rx->calls.size(), c.hits);
        EXPECT_EQ(timeline->state(), c.state);
        EXPECT_NEAR(timeline->time(), c.time, 1e-5f);
        // Hold and Loop leave the timeline Playing at 1.0 and 0.5. Without this stop the next
        // row's Play would not begin from rest at time 0.
        timeline->Stop();
    }
    timeline->extrapolationMode = DirectorWrapMode::None;
    timeline->Play();
    timeline->set_time(0.5f);  // a jump skips the signals before it
    // Cleared after the jump, so the check below looks at the following frames alone. They run
    // from 0.5 past the end at 1, and as the mode is None again the signal at 0 does not come
    // round once more.
    rx->calls.clear();
    Seconds(1.0f);
    EXPECT_TRUE(rx->calls.empty());
}

// Both signals are due at 0.2 and so fall in the same frame. They run in the order listed, and
// HideSelf switches the object off, so Done must not follow. This holds only if the timeline looks
// at its own state after each call and not just once per frame.
TEST_F(ModelsTest, TimelineSignalThatDeactivatesItsOwnTimelineStopsIt) {
    Load(R"({"objects": [{"name": "Host", "components": [{"type": "ModelsTestReceiver"},
      {"type": "Timeline", "duration": 1, "signals": [
        {"time": 0.2, "target": "Host", "method": "HideSelf"},
        {"time": 0.2, "target": "Host", "method": "Done"}]}]}]})");
    GameObject* host = GameObject::Find("Host");
    auto* rx = host->GetComponent<ModelsTestReceiver>();
    auto* timeline = host->GetComponent<Timeline>();
    Seconds(0.5f);
    EXPECT_EQ(rx->calls, std::vector<std::string>({"HideSelf"}));
    EXPECT_EQ(timeline->state(), PlayState::Paused);
}

// Each row's component is placed beside a ModelsTestReceiver on the object R. Target "R" and
// method "Hit" are therefore valid, and just the fault named by the row can make the load fail.
TEST_F(ModelsTest, BadSignalsAndEventsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* name;
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {"unknown method",
         R"({"type": "Timeline", "signals": [{"time": 1, "target": "R", "method": "Nope"}]})",
         "field 'signals[0]'"},
        {"dangling target",
         R"({"type": "Timeline", "signals": [{"time": 1, "target": "Gone", "method": "Hit"}]})",
         "dangling call target 'Gone'"},
        {"no time", R"({"type": "Timeline", "signals": [{"target": "R", "method": "Hit"}]})",
         "needs a \"time\""},
        {"unknown event method", R"({"type": "Animator", "events": [{"time": 0.5, "method": "Nope"}]})",
         "no component type has a bindable method 'Nope'"},
        {"bad parameter type", R"({"type": "Animator", "parameters": [{"name": "x", "type": "Vector"}]})",
         "unknown parameter type 'Vector'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = std::string(R"({"objects": [{"name": "R", "components": [)") +
                                  R"({"type": "ModelsTestReceiver"}, )" + c.component + "]}]}";
        std::string error;
        const auto doc = nlohmann::json::parse(scene);
        // This populator refers to doc, error and the loop's locals, so it may only run within
        // this pass of the loop. LoadNow gives back just success or failure, hence the copy of the
        // message into error.
        SceneManager::SetBuildList({{"Bad", [&](Scene&, std::string* e) {
                                         const bool ok = Content::BuildScene(doc, "scenes/bad.json", e);
                                         error = *e;
                                         return ok;
                                     }}});
        Debug::StartCapture();
        EXPECT_FALSE(SceneManager::LoadNow(0));
        // A load error has to begin by saying where it is: the scene's path, then the object. The
        // next check looks for the part that belongs to the row.
        EXPECT_NE(error.find("scenes/bad.json: object 'R'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        Debug::StopCapture();
    }
}

// ---------------------------------------------------------------- animator

TEST_F(ModelsTest, AnimatorParametersAndTriggers) {
    // Declares one parameter of each type. The trigger has no "value" and starts unset; it is read
    // with GetBool like a Bool.
    Load(R"({"objects": [{"name": "Rider", "components": [{"type": "Animator", "layerCount": 2,
      "parameters": [{"name": "speed", "type": "Float", "value": 1.5}, {"name": "MoveState", "type": "Int", "value": 2},
                     {"name": "grounded", "type": "Bool", "value": true}, {"name": "Jump", "type": "Trigger"}]}]}]})");
    auto* a = GameObject::Find("Rider")->GetComponent<Animator>();
    EXPECT_EQ(a->GetFloat("speed"), 1.5f);
    EXPECT_EQ(a->GetInteger("MoveState"), 2);
    EXPECT_TRUE(a->GetBool("grounded"));
    EXPECT_FALSE(a->GetBool("Jump"));

    a->SetFloat("speed", -3.25f);
    a->SetInteger("MoveState", 0);
    a->SetBool("grounded", false);
    a->SetFloat("right", 0.5f);  // not declared: created
    EXPECT_EQ(a->GetFloat("speed"), -3.25f);
    EXPECT_EQ(a->GetInteger("MoveState"), 0);
    EXPECT_FALSE(a->GetBool("grounded"));
    EXPECT_EQ(a->GetFloat("right"), 0.5f);
    // Reading an unknown name gives the type's zero value and must not create the parameter, which
    // HasParameter confirms after the three reads. Setting one, as with "right" above, does create
    // it.
    EXPECT_EQ(a->GetFloat("unknown"), 0.0f);
    EXPECT_EQ(a->GetInteger("unknown"), 0);
    EXPECT_FALSE(a->GetBool("unknown"));
    EXPECT_FALSE(a->HasParameter("unknown"));

    a->SetTrigger("Jump");
    // 25 frames go by with the trigger set. It stays set until ResetTrigger, so game code cannot
    // count on it clearing itself.
    Seconds(0.5f);
    EXPECT_TRUE(a->GetBool("Jump"));  // nothing uses it up
    a->ResetTrigger("Jump");
    EXPECT_FALSE(a->GetBool("Jump"));

    // With layerCount 2, layer 0 starts at weight 1 and layer 1 at 0. Setting a layer that does
    // not exist is ignored and reading it gives 0.
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a->GetLayerWeight(1), 0.0f);
    a->SetLayerWeight(1, 0.75f);
    a->SetLayerWeight(0, 0.0f);  // the base layer always weighs 1
    a->SetLayerWeight(5, 1.0f);  // no such layer
    EXPECT_EQ(a->GetLayerWeight(1), 0.75f);
    EXPECT_EQ(a->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a->GetLayerWeight(5), 0.0f);
}

TEST_F(ModelsTest, AnimatorEventsFireAtTheirNormalizedTimesOfEachPass) {
    Load(R"({"objects": [{"name": "Walker", "components": [{"type": "ModelsTestReceiver"},
      {"type": "Animator", "state": "Walk", "stateLength": 1, "ikPass": false,
       "events": [{"time": 0.25, "method": "Step", "arg": 1}, {"time": 0.75, "method": "Step", "arg": 2}]}]}]})");
    GameObject* go = GameObject::Find("Walker");
    auto* a = go->GetComponent<Animator>();
    auto* rx = go->GetComponent<ModelsTestReceiver>();
    // One pass lasts 1 s, so 1.5 s go by the event times 0.25, 0.75 and 1.25. The normalized time
    // goes on counting over passes: it reads 1.5, not 0.5.
    Seconds(1.5f);
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Step 1", "Step 2", "Step 1"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);

    rx->calls.clear();
    a->speed = 2.0f;
    // At speed 2 the normalized time runs from 1.5 to 3.5 and meets the events at 1.75, 2.25, 2.75
    // and 3.25, hence four calls.
    Seconds(1.0f);  // two passes
    EXPECT_EQ(rx->calls.size(), 4u);

    rx->calls.clear();
    a->set_enabled(false);
    Seconds(1.0f);
    EXPECT_TRUE(rx->calls.empty());

    a->set_enabled(true);
    a->loop = false;
    // Play starts the named state from the beginning. The events belong to the animator and not to
    // a state, so they fire for Kneel as they did for Walk. Without looping, each fires once and
    // the normalized time stops at exactly 1, though 3 s at speed 2 would cover six passes.
    a->Play("Kneel");
    Seconds(3.0f);
    EXPECT_EQ(rx->calls, std::vector<std::string>({"Step 1", "Step 2"}));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

// Covers the two ways a name becomes a call. A timeline signal names its target object, while an
// animator event goes to the components on the animator's own object, so Walker carries a receiver
// of its own. The logged texts differ as well. 0.9 s passes both events without starting a second
// pass at 1.0.
TEST_F(ModelsTest, AThrowingSignalOrEventIsLoggedAndTheNextOneStillFires) {
    Load(R"({"objects": [
      {"name": "Receiver", "components": [{"type": "ModelsTestReceiver"}]},
      {"name": "Director", "components": [{"type": "Timeline", "duration": 1,
        "signals": [{"time": 0.1, "target": "Receiver", "method": "Throw"},
                    {"time": 0.2, "target": "Receiver", "method": "Hit"}]}]},
      {"name": "Walker", "components": [{"type": "ModelsTestReceiver"},
        {"type": "Animator", "state": "Walk", "stateLength": 1, "ikPass": false,
         "events": [{"time": 0.25, "method": "Throw"}, {"time": 0.75, "method": "Step", "arg": 1}]}]}]})");
    Seconds(0.9f);
    EXPECT_EQ(Receiver("Receiver")->calls, std::vector<std::string>({"Throw", "Hit"}));
    EXPECT_EQ(Receiver("Walker")->calls, std::vector<std::string>({"Throw", "Step 1"}));
    EXPECT_TRUE(Debug::Contains("bound method 'Throw' on 'Receiver' threw: from game code"));
    EXPECT_TRUE(Debug::Contains("animation event 'Throw' on 'Walker' threw: from game code"));
}

// The scene loads, because some registered component type does bind "Hit". That no component on
// this object does comes to light when the event fires, and then it is logged.
TEST_F(ModelsTest, AnimatorEventWithoutReceiverIsAnError) {
    Load(R"({"objects": [{"name": "Lonely", "components": [
      {"type": "Animator", "events": [{"time": 0.5, "method": "Hit"}]}]}]})");
    Seconds(0.6f);
    EXPECT_TRUE(Debug::Contains("Animator on 'Lonely': animation event 'Hit' has no receiver"));
}

TEST_F(ModelsTest, AnimatorIKPassEachFramePerLayerRecordsGoals) {
    Load(R"({"objects": [{"name": "Rider", "components": [{"type": "ModelsTestReceiver"},
      {"type": "Animator", "layerCount": 2}]}]})");
    GameObject* go = GameObject::Find("Rider");
    auto* a = go->GetComponent<Animator>();
    auto* rx = go->GetComponent<ModelsTestReceiver>();
    rx->animator = a;
    // Drops passes that may have been recorded while the scene was booting, so the list below
    // belongs to exactly three frames.
    rx->ikLayers.clear();
    engine.RunFrames(3);
    EXPECT_EQ(rx->ikLayers, std::vector<int>({0, 1, 0, 1, 0, 1}));
    // The receiver asked for a weight of 2, which is cut to 1. RightFoot was not touched and stays
    // at 0, so goals are kept apart.
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_TRUE(a->GetIKPosition(AvatarIKGoal::LeftHand).Equals(Vector3(1, 2, 3)));
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.0f);
    EXPECT_EQ(a->lookAtWeight(), 0.5f);

    // No pass for a disabled animator, nor for a disabled receiver.
    rx->ikLayers.clear();
    a->set_enabled(false);
    engine.RunFrames(2);
    // The animator is enabled again before the receiver is disabled, so each of the two is shown
    // to stop the pass on its own.
    a->set_enabled(true);
    rx->set_enabled(false);
    engine.RunFrames(2);
    EXPECT_TRUE(rx->ikLayers.empty());
}

// ---------------------------------------------------------------- camera and renderer

const char* kCameraScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Side Camera", "position": [100, 0, 0], "rotation": [0, 90, 0],
   "components": [{"type": "Camera", "fieldOfView": 90, "farClipPlane": 50}]},
  {"name": "Box", "components": [{"type": "Renderer", "size": [2, 2, 2]}]}
]})";

// A viewport point has x and y running from 0 at the bottom left to 1 at the top right, and z as
// the depth along the camera's view. The field of view is vertical: at depth d the view reaches d
// * tan(30 degrees) up from the centre, and that times the aspect to the side.
TEST_F(ModelsTest, WorldToViewportPointIsAPerspectiveProjection) {
    Load(kCameraScene);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
    const float aspect = 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);

    struct Case {
        const char* name;
        Vector3 world;
        Vector3 viewport;
    };
    // Take the "half way" row: at depth 5 the right edge lies at 5 * tan30 * aspect, the point at
    // half of that, so x is 0.5 + 0.25 = 0.75. Points outside the view are not clamped (1.5 above
    // the top edge), and a point behind the camera keeps its place but gets a negative depth.
    const Case cases[] = {
        {"straight ahead", Vector3(0, 0, 10), Vector3(0.5f, 0.5f, 10)},
        {"top edge", Vector3(0, 10 * tan30, 10), Vector3(0.5f, 1.0f, 10)},
        {"bottom left corner", Vector3(-20 * tan30 * aspect, -20 * tan30, 20), Vector3(0, 0, 20)},
        {"half way to the right edge", Vector3(2.5f * tan30 * aspect, 0, 5), Vector3(0.75f, 0.5f, 5)},
        {"beyond the edge", Vector3(0, 20 * tan30, 10), Vector3(0.5f, 1.5f, 10)},
        {"behind: negative depth", Vector3(0, 0, -10), Vector3(0.5f, 0.5f, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
        // The way back uses z as the depth, so it must also return the point behind the camera.
        // The tolerance is wider than above because two conversions add up their rounding.
        const Vector3 back = cam->ViewportToWorldPoint(v);
        EXPECT_LT(Vector3::Distance(back, c.world), 1e-3f);
    }
    // Screen points are viewport points times the screen size: the top edge at (0.5, 1.0) becomes
    // (960, 1080).
    const Vector3 px = cam->WorldToScreenPoint(Vector3(0, 10 * tan30, 10));
    EXPECT_NEAR(px.x, 960.0f, 1e-2f);
    EXPECT_NEAR(px.y, 1080.0f, 1e-2f);

    // The side camera at x = 100 looks along +x; its right is -z.
    Camera* side = GameObject::Find("Side Camera")->GetComponent<Camera>();
    Vector3 v = side->WorldToViewportPoint(Vector3(110, 0, 0));
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
    v = side->WorldToViewportPoint(Vector3(110, 0, -5));
    EXPECT_GT(v.x, 0.5f);

    // The aspect follows the screen until set.
    Screen::width = 1080;
    Screen::height = 1920;
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    cam->set_aspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
}

// Camera::main depends on tag, enabled state and the order in which cameras were enabled. The test
// changes these one at a time on the two cameras of the scene.
TEST_F(ModelsTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Load(kCameraScene);
    GameObject* main = GameObject::Find("Main Camera");
    GameObject* side = GameObject::Find("Side Camera");
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    main->GetComponent<Camera>()->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);  // the other one is not tagged
    side->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), side->GetComponent<Camera>());
    main->GetComponent<Camera>()->set_enabled(true);
    EXPECT_EQ(Camera::main(), side->GetComponent<Camera>());  // enabled later, so second in line
    side->SetActive(false);
    EXPECT_EQ(Camera::main(), main->GetComponent<Camera>());
    Destroy(main);
    // A frame is stepped before looking, so the test does not require Destroy to take effect at
    // once. The side camera's object is inactive by now, which leaves the list empty.
    engine.StepFrame();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(ModelsTest, RendererIsVisibleWhenInsideAnyEnabledCamerasFrustum) {
    Load(kCameraScene);
    GameObject* boxObj = GameObject::Find("Box");
    auto* box = boxObj->GetComponent<Renderer>();
    GameObject* side = GameObject::Find("Side Camera");
    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The box reaches 1 unit from its centre each way. At depth 10 the top edge is at 5.77: a
    // centre at 6.67 leaves the box's bottom at 5.67, still inside, while a centre at 8.27 puts it
    // at 7.27, above even what its far side at depth 11 would allow (6.35). The side camera starts
    // at x = 100 and sees 50 far, so a box from 151 to 153 is out.
    const Case cases[] = {
        {"ahead of the main camera", Vector3(0, 0, 10), true},
        {"behind both cameras", Vector3(0, 0, -10), false},
        {"just past the top edge, its corner still in", Vector3(0, 10 * 0.57735f + 0.9f, 10), true},
        {"wholly above the top edge", Vector3(0, 10 * 0.57735f + 2.5f, 10), false},
        {"nearer than the near plane", Vector3(0, 0, -0.8f), false},
        {"ahead of the side camera only", Vector3(120, 0, 0), true},
        {"beyond the side camera's far plane", Vector3(152, 0, 0), false},
        {"beyond the main camera's far plane", Vector3(0, 0, 1002), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxObj->transform()->set_position(c.position);
        EXPECT_EQ(box->isVisible(), c.visible);
    }

    boxObj->transform()->set_position(Vector3(120, 0, 0));
    // The side camera stays disabled from here on, so the main camera is the sole one left when it
    // is switched off at the end.
    side->GetComponent<Camera>()->set_enabled(false);
    EXPECT_FALSE(box->isVisible());
    boxObj->transform()->set_position(Vector3(0, 0, 10));
    box->set_enabled(false);
    EXPECT_FALSE(box->isVisible());
    box->set_enabled(true);
    GameObject::Find("Main Camera")->SetActive(false);
    EXPECT_FALSE(box->isVisible());  // no camera left
}

TEST(RendererBounds, FollowTheTransformsPositionTurnAndScale) {
    // A populator that adds nothing and returns true boots the engine into an empty scene.
    SceneManager::SetBuildList({{"Empty", [](Scene&, std::string*) { return true; }}});
    Engine engine;
    ASSERT_TRUE(engine.Boot(0));
    auto* go = GameObject::Create("Crate");
    auto* r = go->AddComponent<Renderer>();
    r->size = Vector3(4, 2, 2);
    r->center = Vector3(1, 0, 0);
    go->transform()->set_position(Vector3(10, 0, 0));
    go->transform()->set_localScale(Vector3(1, 3, 1));
    go->transform()->set_eulerAngles(Vector3(0, 90, 0));
    const Bounds b = r->bounds();
    // The local x axis now points along -z; the centre offset goes with it.
    EXPECT_LT(Vector3::Distance(b.center, Vector3(10, 0, -1)), 1e-4f);
    // The size is scaled first, (4, 2, 2) to (4, 6, 2), and the quarter turn about y then swaps x
    // and z, which gives (2, 6, 4).
    EXPECT_LT(Vector3::Distance(b.size(), Vector3(2, 6, 4)), 1e-4f);
}

// ---------------------------------------------------------------- light, particles, line

TEST_F(ModelsTest, LightParticlesAndLineTakeTheirContentFields) {
    // The lamp's colour has three numbers and comes back with alpha 1. The particle fields sit in
    // nested "main" and "emission" objects, as they do on the component.
    Load(R"({"objects": [
      {"name": "Lamp", "components": [{"type": "Light", "intensity": 8, "color": [1, 0, 0], "range": 25}]},
      {"name": "Dust", "components": [{"type": "ParticleSystem",
        "main": {"startColor": [0.5, 0.4, 0.3, 1], "startLifetime": 1}, "emission": {"rateOverTime": 50}}]},
      {"name": "Gps", "components": [{"type": "LineRenderer", "startWidth": 2, "positions": [[0, 0, 0], [1, 0, 0]]}]}
    ]})");
    auto* light = GameObject::Find("Lamp")->GetComponent<Light>();
    EXPECT_EQ(light->intensity, 8.0f);
    EXPECT_EQ(light->color, Color(1, 0, 0, 1));
    EXPECT_EQ(light->range, 25.0f);
    auto* ps = GameObject::Find("Dust")->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->main.startColor, Color(0.5f, 0.4f, 0.3f, 1.0f));
    EXPECT_EQ(ps->emission.rateOverTime, 50.0f);
    auto* line = GameObject::Find("Gps")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->startWidth, 2.0f);
}

TEST_F(ModelsTest, ParticleSystemPlaysStopsAndEmits) {
    Load(R"({"objects": [{"name": "Dust", "components": [{"type": "ParticleSystem",
      "main": {"startLifetime": 1, "duration": 2, "loop": false}, "emission": {"rateOverTime": 50}}]}]})");
    GameObject* go = GameObject::Find("Dust");
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // played on activation
    EXPECT_TRUE(ps->isEmitting());
    Seconds(1.0f);
    // At 50 a second with a life of 1 s about 50 particles are alive by now. The bound of 20
    // leaves room for how the system spreads its emission.
    EXPECT_GT(ps->particleCount(), 20);
    // Switching emission off stops new particles but not the playback, so isPlaying and isEmitting
    // are separate states.
    ps->emission.enabled = false;
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    ps->emission.enabled = true;
    // Together with the first second this makes 2.2 s, past the duration of 2.
    Seconds(1.2f);
    EXPECT_FALSE(ps->isPlaying());  // a cycle of 2 s without loop
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Seconds(3.0f);
    EXPECT_EQ(ps->particleCount(), 0);  // the last ones died out
    // Activation starts the system again even though Stop had been called before.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ModelsTest, LineRendererPositions) {
    Load(R"({"objects": [{"name": "Gps", "components": [{"type": "LineRenderer"}]}]})");
    auto* line = GameObject::Find("Gps")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->set_positionCount(3);
    line->SetPosition(0, Vector3(1, 0, 0));
    line->SetPosition(2, Vector3(3, 0, 0));
    // Points added by raising the count are zero until they are set.
    EXPECT_TRUE(line->GetPosition(1).Equals(Vector3(0, 0, 0)));
    EXPECT_TRUE(line->GetPosition(2).Equals(Vector3(3, 0, 0)));

    // An index outside the count is logged and ignored; it does not lengthen the line. Reading
    // outside the count, as with -1 below, gives the zero point.
    line->SetPosition(3, Vector3(9, 9, 9));
    EXPECT_TRUE(Debug::Contains("LineRenderer on 'Gps': SetPosition index 3 is outside 0..2"));
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_TRUE(line->GetPosition(-1).Equals(Vector3(0, 0, 0)));

    // Only as many points as the count.
    line->SetPositions({Vector3(5, 0, 0), Vector3(6, 0, 0), Vector3(7, 0, 0), Vector3(8, 0, 0)});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_TRUE(line->GetPosition(2).Equals(Vector3(7, 0, 0)));
    // Lowering the count drops points from the end, so point 0 keeps its value.
    line->set_positionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_TRUE(line->GetPosition(0).Equals(Vector3(5, 0, 0)));
    line->set_positionCount(0);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace engine
