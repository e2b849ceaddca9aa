// An exception out of game code the engine calls is logged with the object's path, and the frame goes on:
// the thrower's neighbour, and the thrower itself, get every later call as if nothing had been thrown.
#include "engine/core/Guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;
Strings g_log;
std::string g_throwIn;  // the callback that throws on the object named "A"

// Logs "<object>.<callback>" and throws from the chosen callback when on "A".
class Lifelong final : public Component {
public:
    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override {
        Invoke("Later", 0.0f, [this] { Hit("Invoke"); });
        Hit("Start");
    }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void Update() override { Hit("Update"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }

private:
    void Hit(const std::string& callback) {
        g_log.push_back(gameObject()->name() + "." + callback);
        if (gameObject()->name() == "A" && callback == g_throwIn) throw std::runtime_error("boom");
    }
};

// One whole life of two siblings under "Root", A before B in every list: built, a frame of 0.02 s
// (one fixed step), deactivated, destroyed. Returns the callbacks in the order they came.
Strings Life() {
    g_log.clear();
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    engine.BeginConstruction();
    GameObject* root = GameObject::Create("Root");
    for (const char* name : {"A", "B"}) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(root->transform());
        g->AddComponent<Lifelong>();
    }
    engine.EndConstruction({root});
    engine.StepFrame();
    root->SetActive(false);
    Destroy(root);
    engine.StepFrame();
    return g_log;
}

class GuardedTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Debug::StartCapture(); }
    void TearDown() override {
        Debug::StopCapture();
        Debug::ClearCaptured();
        g_throwIn.clear();
    }
};

TEST_P(GuardedTest, AThrowingCallbackIsLoggedWithThePathAndEveryOtherCallStillComes) {
    g_throwIn.clear();
    const Strings calm = Life();
    ASSERT_EQ(calm.size(), 18u) << "nine callbacks each for A and B";
    ASSERT_FALSE(Debug::Contains("threw"));

    g_throwIn = GetParam();
    EXPECT_EQ(Life(), calm);
    const std::string what = g_throwIn == "Invoke" ? "Invoke 'Later'" : g_throwIn;
    int lines = 0;
    for (const LogLine& l : Debug::Captured()) {
        if (l.message.find("threw") == std::string::npos) continue;
        ++lines;
        EXPECT_EQ(l.type, LogType::Exception);
        EXPECT_EQ(l.message, what + " on 'Root/A' threw: boom");
    }
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryCallback, GuardedTest,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                           "Invoke", "OnDisable", "OnDestroy"));

TEST(GuardedCoroutine, AThrowingSequenceIsLoggedWithItsOwnersPath) {
    Debug::StartCapture();
    {
        Engine engine;
        GameObject* root = GameObject::Create("Root");
        GameObject* a = GameObject::Create("A");
        a->transform()->SetParent(root->transform());
        auto* host = a->AddComponent<Lifelong>();
        host->StartCoroutine([]() -> Coroutine {
            co_await NextFrame{};
            throw std::runtime_error("late boom");
        }());
        engine.RunFrames(2);
    }
    EXPECT_TRUE(Debug::Contains("Exception in coroutine on 'Root/A': late boom"));
    Debug::StopCapture();
    Debug::ClearCaptured();
}

}  // namespace
}  // namespace engine
