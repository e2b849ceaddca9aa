// The per-frame lists: components are called in the order they were enabled, join only once started,
// and leave at once when disabled or destroyed, also in the middle of a walk.
#include "engine/core/CallbackLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;
Strings g_log;

class Ticker final : public Component {
public:
    std::function<void()> onUpdate;
    void Start() override { g_log.push_back(gameObject()->name() + ".Start"); }
    void Update() override {
        g_log.push_back(gameObject()->name() + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_log.push_back(gameObject()->name() + ".LateUpdate"); }
};

// Updates until told to fall back to the base Update, as a component with nothing left to do may.
class Quitter final : public Component {
public:
    bool quit = false;
    void Update() override {
        g_log.push_back(gameObject()->name() + ".Update");
        if (quit) Component::Update();
    }
};

Ticker* Make(const char* name) { return GameObject::Create(name)->AddComponent<Ticker>(); }

class CallbackListsTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Strings Frame() {
        g_log.clear();
        engine.StepFrame();
        return g_log;
    }
    Engine engine;
};

TEST_F(CallbackListsTest, StartsComeInQueueOrderAndUpdatesInEnableOrder) {
    Ticker* a = Make("A");
    Make("B");
    a->set_enabled(false);
    a->set_enabled(true);  // enabled again before its Start: now after B in the lists
    EXPECT_EQ(Frame(), (Strings{"A.Start", "B.Start", "B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));
    EXPECT_EQ(Frame(), (Strings{"B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));

    a->set_enabled(false);
    a->set_enabled(true);  // started already: straight to the end
    Make("C");
    EXPECT_EQ(Frame(), (Strings{"C.Start", "B.Update", "A.Update", "C.Update", "B.LateUpdate", "A.LateUpdate",
                                "C.LateUpdate"}));
}

TEST_F(CallbackListsTest, ChangesDuringAWalkTakeEffectAsTheyHappen) {
    Ticker* a = Make("A");
    Ticker* b = Make("B");
    Ticker* c = Make("C");
    engine.StepFrame();

    // A disables C before C's turn and makes D, which waits for its Start in the next frame.
    a->onUpdate = [&] {
        c->set_enabled(false);
        Make("D");
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), (Strings{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    EXPECT_EQ(Frame(), (Strings{"D.Start", "A.Update", "B.Update", "D.Update", "A.LateUpdate", "B.LateUpdate",
                                "D.LateUpdate"}));

    // B destroys itself: its LateUpdate of this frame still comes, then it is gone.
    b->onUpdate = [&] { Destroy(b); };
    EXPECT_EQ(Frame(), (Strings{"A.Update", "B.Update", "D.Update", "A.LateUpdate", "B.LateUpdate",
                                "D.LateUpdate"}));
    EXPECT_EQ(Frame(), (Strings{"A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate"}));
}

TEST_F(CallbackListsTest, AComponentLeavesAListOnceItsBaseCallbackRunsAndNeverJoinsItAgain) {
    Make("A");
    auto* q = GameObject::Create("Q")->AddComponent<Quitter>();
    Make("B");
    EXPECT_EQ(Frame(), (Strings{"A.Start", "B.Start", "A.Update", "Q.Update", "B.Update", "A.LateUpdate",
                                "B.LateUpdate"}));
    q->quit = true;  // its last Update, then it is out of the list; its neighbours keep their order
    EXPECT_EQ(Frame(), (Strings{"A.Update", "Q.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    EXPECT_EQ(Frame(), (Strings{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    q->set_enabled(false);
    q->set_enabled(true);
    q->quit = false;
    EXPECT_EQ(Frame(), (Strings{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

}  // namespace
}  // namespace engine
