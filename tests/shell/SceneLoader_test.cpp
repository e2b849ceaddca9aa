/*
 * Steps a scene loader frame by frame against a scripted engine progress and checks the bar, the
 * label, the scene switch and the permission request. A test sets the progress model first,
 * because the first step of the bar already runs inside StartLoadingScene, and then advances the
 * engine. The bar climbs by at most one percent a frame, waits for the engine's progress and
 * switches the scene at 100. The last test covers the boot scene's hand-over to the splash scene.
 */
#include "shell/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "shell/BootstrapLoader.h"

namespace {

using namespace engine;

// Makes the base class usable in a test: it supplies the start method by running the inherited
// coroutine, and fills the inherited references through Wire.
class TestLoader final : public game::SceneLoader {
public:
    void StartLoadingScene(std::string sceneName) override { StartCoroutine(LoadSceneAsync(sceneName)); }
    void Wire(Slider* s, Text* t, GameObject* panel) {
        progressSlider.reset(s);
        progressSliderText.reset(t);
        loadingPanel.reset(panel);
    }
};

// A start scene holding the loader with its bar, label and hidden panel; three targets.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto start = [this](Scene&, std::string*) {
            auto* host = GameObject::Create("Loader");
            loader = host->AddComponent<TestLoader>();
            auto* panel = GameObject::Create("LoadingPanel");
            // Starts hidden, so that a visible panel later can only be the loader's doing.
            panel->SetActive(false);
            auto* bar = GameObject::Create("Bar")->AddComponent<Slider>();
            auto* label = GameObject::Create("Label")->AddComponent<Text>();
            loader->Wire(bar, label, panel);
            return true;
        };
        auto empty = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList(
            {{"Start", start}, {"Next", empty}, {"New Environment", empty}, {"new environment", empty}});
        trace::StartCapture();
        Debug::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
    }
    std::string Active() const { return SceneManager::GetActiveScene()->name(); }
    // Looks the object up by name and uses the result at once, so this and label() need the start
    // scene to be still loaded.
    Slider* bar() const { return GameObject::Find("Bar")->GetComponent<Slider>(); }
    Text* label() const { return GameObject::Find("Label")->GetComponent<Text>(); }
    size_t Permissions() const { return trace::Captured("permission_request").size(); }

    Engine engine;
    TestLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, AnInstantLoadStillTakesAHundredStepsOfTheBar) {
    // Progress stands at 0.9 from the first frame, so nothing holds the bar back: one step inside
    // the call and 99 frames make the hundred.
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    loader->StartLoadingScene("Next");
    EXPECT_EQ(loader->progress(), 1);  // the first step runs inside the call
    EXPECT_EQ(label()->text, "1%");
    int frames = 0;
    // The cap of 500 ends the loop if the scene never switches; the frame count below then fails
    // instead of the test hanging.
    while (Active() == "Start" && frames < 500) {
        engine.StepFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 99);
    EXPECT_EQ(Active(), "Next");
}

TEST_F(SceneLoaderTest, BarNeverPassesTheEngineProgressBeforeNinetyPercent) {
    // At 45.5 percent the bar may show 45 but not 46. The 200 frames are twice what a full climb
    // takes, so a bar at 45 is waiting and not merely slow.
    SceneManager::SetAsyncProgressModel([](int) { return 0.455f; });
    loader->StartLoadingScene("Next");
    engine.RunFrames(200);
    EXPECT_EQ(loader->progress(), 45);
    EXPECT_EQ(label()->text, "45%");
    EXPECT_FLOAT_EQ(bar()->value(), 0.45f);
    EXPECT_EQ(Active(), "Start");
}

TEST_F(SceneLoaderTest, FirstStepShowsZeroAndThePanel) {
    // Only the first frame reports less than one percent, so the step made inside the call has to
    // stay at 0 instead of jumping to 1.
    SceneManager::SetAsyncProgressModel([](int f) { return f == 0 ? 0.005f : 0.9f; });
    loader->StartLoadingScene("Next");
    EXPECT_EQ(loader->progress(), 0);
    EXPECT_EQ(bar()->value(), 0.0f);
    EXPECT_EQ(label()->text, "0%");
    EXPECT_TRUE(GameObject::Find("LoadingPanel") != nullptr);
}

TEST_F(SceneLoaderTest, LabelsCarryNoFloatNoise) {
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    loader->StartLoadingScene("Next");
    // Checks the labels "1%" to "98%" and stops at 99, before the step that fills the bar and
    // switches the scene.
    for (int i = 0; i < 98; ++i) {
        ASSERT_EQ(label()->text, std::to_string(loader->progress()) + "%");
        engine.StepFrame();
    }
    // In float, a product such as 0.29 * 100 may fall slightly beside the whole number. The
    // expected value adds 0.5 before the cut to int: about 29 becomes about 29.5 and then 29.
    for (float v : {0.15f, 0.29f, 0.57f, 0.99f}) {
        bar()->set_value(v);
        std::string s = game::SceneLoader::FormatPercent(bar()->value() * 100.0f);
        EXPECT_EQ(s, std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%");
    }
}

TEST_F(SceneLoaderTest, CityLoadAsksForTheNotificationPermissionOnceWhenTheBarIsFull) {
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    loader->StartLoadingScene("New Environment");
    // One step in the call and 98 frames bring the bar to 99, the last point at which no request
    // may have been made.
    for (int i = 0; i < 98; ++i) engine.StepFrame();
    EXPECT_EQ(Permissions(), 0u);
    EXPECT_EQ(loader->progress(), 99);
    engine.StepFrame();  // the bar reaches 100 here; the scene switches at the end of this frame
    EXPECT_EQ(Permissions(), 1u);
    EXPECT_EQ(Active(), "New Environment");
    engine.RunFrames(60);
    EXPECT_EQ(Permissions(), 1u);
    auto req = trace::Captured("permission_request").front();
    EXPECT_EQ(req["permission"], "android.permission.POST_NOTIFICATIONS");
}

TEST_F(SceneLoaderTest, OtherScenesDoNotAskForThePermission) {
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    // This name differs from the city's in case alone, so the request depends on an exact match.
    // The 150 frames are enough for the whole climb.
    loader->StartLoadingScene("new environment");
    engine.RunFrames(150);
    EXPECT_EQ(Active(), "new environment");
    EXPECT_EQ(Permissions(), 0u);
}

TEST_F(SceneLoaderTest, ASecondRequestWhileLoadingIsIgnored) {
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    loader->StartLoadingScene("Next");
    engine.RunFrames(30);
    int before = loader->progress();
    // The second request must not reset the bar, start a second climb, which would add two percent
    // a frame, or change the target. A switch to the city would also show as a permission request.
    loader->StartLoadingScene("New Environment");
    EXPECT_EQ(loader->progress(), before);
    engine.StepFrame();
    EXPECT_EQ(loader->progress(), before + 1);  // one sequence still climbs one percent a frame
    engine.RunFrames(200);
    EXPECT_EQ(Active(), "Next");
    EXPECT_EQ(Permissions(), 0u);
}

TEST_F(SceneLoaderTest, UnknownSceneLogsAndLeavesThePanelHidden) {
    loader->StartLoadingScene("Nowhere");
    engine.RunFrames(10);
    EXPECT_EQ(Active(), "Start");
    EXPECT_TRUE(Debug::Contains("Nowhere"));
    GameObject* panel = nullptr;
    // GameObject::Find passes over inactive objects, so the hidden panel has to be looked for in
    // the scene's own list.
    for (auto& g : SceneManager::GetActiveScene()->objects())
        if (g->name() == "LoadingPanel") panel = g.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // The failed load must clear the loading state, or the good request below would be ignored as
    // a second one.
    EXPECT_FALSE(loader->IsLoading());
    // A later good request still works.
    SceneManager::SetAsyncProgressModel([](int) { return 0.9f; });
    loader->StartLoadingScene("Next");
    engine.RunFrames(120);
    EXPECT_EQ(Active(), "Next");
}

TEST(BootstrapLoaderTest, BootSceneHandsOverToTheSplashScene) {
    Engine engine;
    std::string wanted = "Splash";
    auto boot = [&wanted](Scene&, std::string*) {
        auto* b = GameObject::Create("Bootstrap")->AddComponent<game::BootstrapLoader>();
        b->splashSceneName = wanted;
        return true;
    };
    auto empty = [](Scene&, std::string*) { return true; };
    SceneManager::SetBuildList({{"Boot", boot}, {"Splash", empty}, {"Other", empty}});
    trace::StartCapture();
    ASSERT_TRUE(engine.Boot(0));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    // The boot scene is still active when Boot returns; one frame completes the hand-over.
    engine.StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Splash");
    auto loads = trace::Captured("scene_loaded");
    // Stops the test on a wrong count, since the lines below index both records. Exactly two also
    // means that no other scene was loaded on the way.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["name"], "Boot");
    EXPECT_EQ(loads[1]["name"], "Splash");
    trace::StopCapture();
}

}  // namespace
