// The per-frame lists: components are called in the order they were enabled, join only once started,
// and leave at once when disabled or destroyed, also in the middle of a walk.
#include "engine/core/CallbackLists.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(Frame(),
              (Strings{"A.Start", "B.Start", "B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));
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
    EXPECT_EQ(Frame(),
              (Strings{"A.Update", "B.Update", "D.Update", "A.LateUpdate", "B.LateUpdate", "D.LateUpdate"}));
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

// The walk looks a little way ahead of the component it calls; an entry removed there is skipped, and
// never read as a component (the sanitizer build of the city run caught that).
TEST_F(CallbackListsTest, AComponentDisabledJustAheadOfTheWalkIsSkipped) {
    std::vector<Ticker*> t;
    for (int i = 0; i < 100; ++i) t.push_back(Make(("T" + std::to_string(i)).c_str()));
    engine.StepFrame();
    for (const int gone : {1, 65, 66, 81}) t[static_cast<std::size_t>(gone)]->set_enabled(false);
    t[0]->onUpdate = [&] {
        t[2]->set_enabled(false);
        t[67]->set_enabled(false);
    };
    const Strings frame = Frame();
    int updates = 0;
    for (const std::string& line : frame)
        if (line.ends_with(".Update")) ++updates;
    EXPECT_EQ(updates, 94);
    for (const char* gone :
         {"T1.Update", "T2.Update", "T65.Update", "T66.Update", "T67.Update", "T81.Update"})
        EXPECT_EQ(std::count(frame.begin(), frame.end(), gone), 0) << gone;
}

}  // namespace
}  // namespace engine
