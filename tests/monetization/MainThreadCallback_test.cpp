/*
 * Checks that callbacks fired on another thread are queued and run on the main thread when the
 * engine next steps a frame, and that queued work is dropped once its target is gone. The tests
 * call the callback on a short-lived thread, step a frame, then look at what the target recorded.
 */
#include "monetization/MainThreadCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

using namespace engine;

class Target final : public Component {
public:
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void Note(const std::string& what, int n) {
        calls.push_back(what + ":" + std::to_string(n));
        threads.push_back(std::this_thread::get_id());
    }
    void Ping() { Note("ping", 0); }
};

class MainThreadCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Boot(0) needs a scene at index 0; this one loads nothing and reports success.
        SceneManager::SetBuildList({{"Only", [](Scene&, std::string*) { return true; }}});
        ASSERT_TRUE(engine.Boot(0));
        game::ThreadDispatcher::Initialize();
        target = GameObject::Create("Target")->AddComponent<Target>();
    }
    // Calls cb from another thread, as an SDK does, and waits for that thread.
    template <class F>
    static void FromSdkThread(F cb) {
        // Joining makes sure the callback has been posted before the test goes on, so the target's
        // vectors can be read without a lock.
        std::thread([&] { cb(); }).join();
    }

    Engine engine;
    // A plain pointer to a component owned by its game object; after DestroyImmediate it must not
    // be dereferenced.
    Target* target = nullptr;
};

TEST_F(MainThreadCallbackTest, RunsOnTheMainThreadInTheNextDrainWithCopiedArguments) {
    auto cb = game::MainThreadCallback<const std::string&, int>(target, &Target::Note);
    auto ping = game::MainThreadCallback<>(target, &Target::Ping);
    FromSdkThread([&] {
        std::string text = "loaded";
        cb(text, 3);
        // The string changes and then dies with its thread before the drain, so a callback that
        // kept the reference could not yield "loaded:3".
        text = "changed after the call";
        ping();
    });
    EXPECT_TRUE(target->calls.empty()) << "nothing runs on the SDK's thread";
    engine.StepFrame();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"loaded:3", "ping:0"}));
    for (auto id : target->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThreadCallbackTest, WorkForATargetDestroyedBeforeTheDrainIsDropped) {
    int ran = 0;
    // Counts in a local variable, since the target's own record is gone once it is destroyed.
    auto cb = game::MainThreadCallback<>(target, [&ran](Target&) { ++ran; });
    FromSdkThread(cb);
    game::PostToMainThread(Ref<Target>(target), [&ran](Target&) { ++ran; });
    // Both pieces of work are already queued at this point, so the drain itself has to notice that
    // the target no longer exists.
    engine::DestroyImmediate(target->gameObject());
    engine.StepFrame();
    EXPECT_EQ(ran, 0);
    FromSdkThread(cb);
    engine.StepFrame();
    EXPECT_EQ(ran, 0) << "a callback kept by an SDK outlives its target harmlessly";
}

}  // namespace
