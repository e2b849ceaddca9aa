// The build list, plain and asynchronous scene loads, held activation and the scene events.
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

// Holds the scene name of each Marker that woke, in order, so it reads as a history of the scenes
// that really opened. Being global, it is cleared before each test.
std::vector<std::string> g_awoken;
class Marker final : public Component {
public:
    void Awake() override { g_awoken.push_back(gameObject()->scene()->name()); }
};

// The lambda keeps the pointer and not a copy of the text, so the name must outlive the build
// list. The callers here pass string literals.
ScenePopulator With(const char* object) {
    return [object](Scene&, std::string*) {
        GameObject::Create(object)->AddComponent<Marker>();
        return true;
    };
}

class SceneManagerTest : public ::testing::Test {
protected:
    // Order matters: the list must be set before Boot(0) can open its first entry, and capturing
    // starts before it so that the boot's own scene_loaded event is recorded too.
    void SetUp() override {
        g_awoken.clear();
        SceneManager::SetBuildList({{"Boot", With("BootThing")},
                                    {"Menu", With("MenuThing")},
                                    {"New Environment", With("CityThing")},
                                    {"Broken", [](Scene&, std::string* e) {
                                         // Makes an object before failing, so the tests can check
                                         // that a half-built scene is thrown away and that nothing
                                         // in it wakes.
                                         GameObject::Create("Half")->AddComponent<Marker>();
                                         *e = "scenes/Broken.json: object 'Half': unknown component type 'X'";
                                         return false;
                                     }}});
        Debug::StartCapture();
        trace::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override {
        Debug::StopCapture();
        Debug::ClearCaptured();
        trace::StopCapture();
        trace::ClearCaptured();
    }
    // Dereferences the active scene without a check, which relies on SetUp having booted one.
    static std::string Active() { return SceneManager::GetActiveScene()->name(); }

    Engine engine;
};

TEST_F(SceneManagerTest, BuildListMapsNamesAndIndices) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    struct Row {
        const char* name;
        int index;
    };
    for (Row r : {Row{"Boot", 0}, Row{"Menu", 1}, Row{"New Environment", 2}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(SceneManager::GetBuildIndexByName(r.name), r.index);
        EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(r.index), r.name);
    }
    EXPECT_EQ(SceneManager::GetBuildIndexByName("new environment"), -1);  // names are exact
    // The four scenes have indices 0 to 3, so 4 is just past the end. Out-of-range indices on
    // either side give an empty name.
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(4), "");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(-1), "");
    EXPECT_EQ(Active(), "Boot");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
}

TEST_F(SceneManagerTest, LoadByNameOrIndexSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(Active(), "Boot");
    engine.StepFrame();
    EXPECT_EQ(Active(), "Menu");
    // The first entry is from the boot in SetUp; the second was added only when the frame ended.
    EXPECT_EQ(g_awoken, (std::vector<std::string>{"Boot", "Menu"}));
    ASSERT_TRUE(SceneManager::LoadScene(2));
    engine.StepFrame();
    EXPECT_EQ(Active(), "New Environment");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
    EXPECT_NE(GameObject::Find("CityThing"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);
    // Reloading the active scene builds it afresh.
    Ref<GameObject> old(GameObject::Find("CityThing"));
    SceneManager::LoadScene("New Environment");
    engine.StepFrame();
    // The scene has the same name and an object of the same name, but the earlier object is gone
    // and the one found below is new.
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("CityThing"), nullptr);
    auto loads = trace::Captured("scene_loaded");
    // Boot in SetUp, Menu, New Environment and its reload make four, so loads[1] is the Menu load.
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[1]["name"], "Menu");
    EXPECT_EQ(loads[1]["index"], 1);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndNamed) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(Debug::Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_FALSE(SceneManager::LoadScene(9));
    EXPECT_FALSE(SceneManager::LoadScene(-1));
    EXPECT_TRUE(Debug::Contains("build index 9"));
    // An async request for an unknown scene returns no operation, so callers must check for null
    // before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    // Running on shows that the refused requests left nothing pending that could still switch the
    // scene.
    engine.RunFrames(2);
    EXPECT_EQ(Active(), "Boot");
}

TEST_F(SceneManagerTest, ABrokenSceneLeavesTheCurrentOneInPlace) {
    Ref<GameObject> boot(GameObject::Find("BootThing"));
    SceneManager::LoadScene("Broken");
    engine.StepFrame();
    EXPECT_EQ(Active(), "Boot");
    EXPECT_TRUE(boot);
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    EXPECT_EQ(g_awoken, std::vector<std::string>{"Boot"});  // nothing of the broken scene woke
    // The text after "failed to load: " is what the builder wrote to its error string.
    EXPECT_TRUE(Debug::Contains("Scene 'Broken' failed to load: scenes/Broken.json: object 'Half'"));
    auto failed = trace::Captured("scene_load_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["name"], "Broken");
}

TEST_F(SceneManagerTest, AThrowingSceneBuilderIsAFailedLoadNotABrokenEngine) {
    // Replacing the list does not touch the scene that is already open; Boot stays active until a
    // load succeeds.
    SceneManager::SetBuildList({{"Boot", With("BootThing")},
                                {"Menu", With("MenuThing")},
                                {"Throws", [](Scene&, std::string*) -> bool {
                                     GameObject::Create("Half")->AddComponent<Marker>();
                                     throw std::runtime_error("bad data");
                                 }}});
    SceneManager::LoadScene("Throws");
    engine.StepFrame();
    EXPECT_EQ(Active(), "Boot");
    // The exception's text takes the place of the error string that the builder had no chance to
    // fill in.
    EXPECT_TRUE(Debug::Contains("Scene 'Throws' failed to load: bad data"));
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    // Objects made afterwards still wake, and the next load works.
    GameObject::Create("After")->AddComponent<Marker>();
    SceneManager::LoadScene("Menu");
    engine.StepFrame();
    EXPECT_EQ(Active(), "Menu");
    // The second "Boot" is "After", made in the scene that stayed open. It is missing if the
    // failed build leaves the engine still holding objects back from waking.
    EXPECT_EQ(g_awoken, (std::vector<std::string>{"Boot", "Boot", "Menu"}));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtExactlyNinetyPercentUntilAllowed) {
    // Loading advances a tenth a frame.
    SceneManager::SetAsyncProgressModel([](int frames) { return static_cast<float>(frames) * 0.1f; });
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    float last = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine.StepFrame();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        EXPECT_LE(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_EQ(op->progress(), 0.9f);  // exactly, so `progress >= 0.9f` checks hold
    EXPECT_EQ(Active(), "Boot");

    op->allowSceneActivation = true;
    // Allowing activation does not switch by itself; the scene changes at the end of the next
    // stepped frame.
    EXPECT_EQ(Active(), "Boot");
    engine.StepFrame();
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneManagerTest, AsyncLoadByDefaultSwitchesAtTheEndOfTheRequestingFrame) {
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Activation is left at its default here, so one frame is enough to finish the load, without
    // any hold at 0.9.
    EXPECT_FALSE(op->isDone());
    engine.StepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Active(), "Menu");
}

class Waiter final : public Component {
public:
    std::vector<std::string> seen;
    // Holds the load at 0.9 and notes the scene, then lets it go and awaits the operation. The two
    // entries show that the old scene was active up to the release and the new one by the time it
    // resumes.
    Coroutine Load() {
        auto op = SceneManager::LoadSceneAsync("New Environment");
        op->allowSceneActivation = false;
        while (op->progress() < 0.9f) co_await NextFrame{};
        seen.push_back("ready in " + SceneManager::GetActiveScene()->name());
        op->allowSceneActivation = true;
        co_await op;
        seen.push_back("resumed in " + SceneManager::GetActiveScene()->name());
    }
};

TEST_F(SceneManagerTest, ACoroutineCanAwaitTheLoadItStarted) {
    auto* host = GameObject::Create("Loader");
    // The coroutine lives on this object, so it must survive the switch; otherwise it would be
    // destroyed with Boot before it could resume.
    DontDestroyOnLoad(host);
    auto* w = host->AddComponent<Waiter>();
    auto h = w->StartCoroutine(w->Load());
    engine.RunFrames(5);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(w->seen, (std::vector<std::string>{"ready in Boot", "resumed in New Environment"}));
}

class AsyncAwaiter final : public Component {
public:
    std::shared_ptr<AsyncOperation> op;
    bool resumed = false;
    Coroutine Wait() {
        co_await op;
        resumed = true;
    }
};

TEST_F(SceneManagerTest, APlainLoadSupersedesAnAsyncOneInFlightAndCompletesIt) {
    // Progress stuck at 0.5 keeps both async loads in flight, so only the plain load can end them.
    SceneManager::SetAsyncProgressModel([](int) { return 0.5f; });
    auto* host = GameObject::Create("Loader");
    DontDestroyOnLoad(host);
    auto* waiter = host->AddComponent<AsyncAwaiter>();
    waiter->op = SceneManager::LoadSceneAsync("Menu");
    auto held = SceneManager::LoadSceneAsync("Menu");
    held->allowSceneActivation = false;
    waiter->StartCoroutine(waiter->Wait());
    engine.StepFrame();
    EXPECT_FALSE(waiter->op->isDone());
    SceneManager::LoadScene("New Environment");
    engine.RunFrames(3);
    EXPECT_EQ(Active(), "New Environment");
    EXPECT_EQ(g_awoken, (std::vector<std::string>{"Boot", "New Environment"})) << "Menu never loads";
    // Both operations end as done with full progress although Menu never opened. That is what lets
    // the waiting coroutine resume, and it means isDone() alone does not prove that the requested
    // scene was loaded.
    for (const auto& op : {waiter->op, held}) {
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->progress(), 1.0f);
    }
    EXPECT_TRUE(waiter->resumed);
}

// The counterpart to the test above: the plain load that takes over fails, no scene opens, and the
// async operation is not marked as done.
TEST_F(SceneManagerTest, AnAsyncLoadSupersededByAFailedLoadStaysUnfinished) {
    SceneManager::SetAsyncProgressModel([](int) { return 0.5f; });
    auto op = SceneManager::LoadSceneAsync("Menu");
    SceneManager::LoadScene("Broken");
    engine.RunFrames(2);
    EXPECT_EQ(Active(), "Boot");
    EXPECT_FALSE(op->isDone());
}

TEST_F(SceneManagerTest, ActiveSceneChangedReportsPreviousAndNext) {
    std::vector<std::string> changes;
    static int key;
    SceneManager::activeSceneChanged.Add(
        Delegate<SceneInfo, SceneInfo>::Lambda(nullptr, &key, [&](SceneInfo prev, SceneInfo next) {
            // Records the active scene from inside the handler, so "Boot#0->Menu#1 active Menu"
            // shows that the switch has already happened when listeners are called.
            changes.push_back(prev.name + "#" + std::to_string(prev.buildIndex) + "->" + next.name + "#" +
                              std::to_string(next.buildIndex) + " active " +
                              SceneManager::GetActiveScene()->name());
        }));
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add(
        Delegate<SceneInfo>::Lambda(nullptr, &key, [&](SceneInfo s) { loaded.push_back(s.name); }));
    SceneManager::LoadScene("Menu");
    engine.StepFrame();
    // A failed load must raise neither event, so both lists still hold just the Menu entry.
    SceneManager::LoadScene("Broken");
    engine.StepFrame();
    EXPECT_EQ(changes, std::vector<std::string>{"Boot#0->Menu#1 active Menu"});
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

// Uses no fixture because it needs an engine that has not booted yet: the listener has to be added
// before Boot to see the first change.
TEST(SceneManagerBoot, FirstSceneOpensAtBootWithNothingBefore) {
    std::vector<std::string> changes;
    SceneManager::SetBuildList({{"Only", With("Thing")}});
    Engine engine;
    static int key;
    SceneManager::activeSceneChanged.Add(Delegate<SceneInfo, SceneInfo>::Lambda(
        nullptr, &key,
        [&](SceneInfo prev, SceneInfo next) { changes.push_back(prev.name + "->" + next.name); }));
    ASSERT_TRUE(engine.Boot());
    // With no scene before it, the previous one is reported with an empty name.
    EXPECT_EQ(changes, std::vector<std::string>{"->Only"});
    // The list has a single scene, so index 3 does not exist and Boot reports failure.
    EXPECT_FALSE(engine.Boot(3));
}

}  // namespace
}  // namespace engine
