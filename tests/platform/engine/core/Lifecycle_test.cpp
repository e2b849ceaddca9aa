// Frame order, activation callbacks, destruction and scene switching as the game's components see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;
// Shared by the probes and tests below: callbacks append here and Take() drains it. Whole-log
// comparisons only work if nothing older is left in it, which is why tests clear or drain it
// before the part they check.
Strings g_log;
void Log(std::string s) { g_log.push_back(std::move(s)); }

// Logs every callback as "<object>.<callback>".
class Probe : public Component {
public:
    // Runs after the Update entry is logged, so whatever the hook creates or logs comes after
    // "<object>.Update". An empty function is skipped.
    std::function<void(Probe*)> onUpdate;

    void Awake() override { Log(Id() + ".Awake"); }
    void OnEnable() override { Log(Id() + ".OnEnable"); }
    void Start() override { Log(Id() + ".Start"); }
    void FixedUpdate() override { Log(Id() + ".FixedUpdate"); }
    void Update() override {
        Log(Id() + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Log(Id() + ".LateUpdate"); }
    void OnDisable() override { Log(Id() + ".OnDisable"); }
    void OnDestroy() override { Log(Id() + ".OnDestroy"); }

protected:
    // Reads the name at the moment of the call, so the OnDisable and OnDestroy entries depend on
    // the object still being reachable from its component at that point.
    std::string Id() const { return gameObject()->name(); }
};

// Only the callbacks that bracket a life, so it can sit in a scene without filling the log.
class Mortal : public Component {
public:
    void Awake() override { Log(gameObject()->name() + ".Awake"); }
    void OnDisable() override { Log(gameObject()->name() + ".OnDisable"); }
    void OnDestroy() override { Log(gameObject()->name() + ".OnDestroy"); }
};

// Leaves the loaded scene while waking, so a later scene load does not take it down. Its Update is
// logged to show that it keeps running across the switch.
class Keeper : public Mortal {
public:
    void Awake() override {
        Mortal::Awake();
        DontDestroyOnLoad(gameObject());
    }
    void Update() override { Log(gameObject()->name() + ".Update"); }
};

Engine::Options WithFrameTime(float seconds) {
    Engine::Options o;
    o.frameTime = seconds;
    return o;
}

// A moved-from vector is valid but its contents are unspecified, so the clear() is what guarantees
// that the next section starts from an empty log.
Strings Take() {
    Strings out = std::move(g_log);
    g_log.clear();
    return out;
}

// A missing entry gives log.size(), so "less than size" means present and "equal to size" means
// absent. An ordering check a < b also holds when b is missing, so where b matters its presence
// needs a check of its own.
size_t IndexOf(const Strings& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? log.size() : static_cast<size_t>(it - log.begin());
}

// The engine is a member, so it is built before SetUp and destroyed after TearDown. Anything
// logged during either is dropped by the clear() in the next SetUp.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Captured messages are what Debug::Contains searches in the tests that expect a refusal
        // to be reported.
        Debug::StartCapture();
    }
    void TearDown() override {
        Debug::StopCapture();
        Debug::ClearCaptured();
    }
    // Two fixed steps per frame.
    Engine engine{WithFrameTime(0.04f)};
};

// ---------------------------------------------------------------- frame order

class Sequencer final : public Probe {
public:
    // Filled in by the scene builder, before this component starts, and destroyed from Update in
    // frame 2.
    Ref<GameObject> victim;

    // Each coroutine runs at once up to its first co_await, which is why "co.begin" is expected
    // directly after "P.Start" and ahead of the first fixed step.
    void Start() override {
        Probe::Start();
        StartCoroutine(AfterFrame());
        StartCoroutine(AfterSeconds());
        StartCoroutine(AtEndOfSecondFrame());
        // The delay is shorter than one 0.04 s frame, yet the call is not made in the frame that
        // schedules it. It comes due in frame 2, after Update and before the resumed coroutines.
        Invoke("Delayed", 0.01f, [] { Log("Delayed"); });
    }
    void Update() override {
        Probe::Update();
        // The frame check makes both requests happen once, in the second step. The destroy is
        // asked for first and is also carried out first: V goes before the scene's remaining
        // object P.
        if (Time::frameCount == 2) {
            Destroy(victim);
            SceneManager::LoadScene("B");
        }
    }
    Coroutine AfterFrame() {
        Log("co.begin");
        co_await NextFrame{};
        Log("co.NextFrame");
    }
    // 0.01 s have passed by the time frame 2 starts, so this resumes in the same frame as
    // AfterFrame, and after it, matching the order in which they were started.
    Coroutine AfterSeconds() {
        co_await WaitForSeconds{0.01f};
        Log("co.WaitForSeconds");
    }
    // The first wait moves it into frame 2 and the second to the end of that same frame. That puts
    // its entry after "present" but before the pending destroy and the scene switch.
    Coroutine AtEndOfSecondFrame() {
        co_await NextFrame{};
        co_await EndOfFrame{};
        Log("co.EndOfFrame");
    }
};

TEST_F(LifecycleTest, EachFrameRunsItsPhasesInTheDocumentedOrder) {
    SceneManager::SetBuildList({{"A",
                                 [](Scene&, std::string*) {
                                     auto* seq = GameObject::Create("P")->AddComponent<Sequencer>();
                                     auto* v = GameObject::Create("V");
                                     // With only a Mortal on it, V adds nothing to the per-frame
                                     // part of the log and shows up just when it wakes and when it
                                     // goes.
                                     v->AddComponent<Mortal>();
                                     seq->victim.reset(v);
                                     return true;
                                 }},
                                {"B", [](Scene&, std::string*) {
                                     GameObject::Create("B")->AddComponent<Probe>();
                                     return true;
                                 }}});
    // Marks the moment of presenting in the log, so end-of-frame work can be told from the work
    // done before the frame is shown.
    engine.presentHook = [] { Log("present"); };
    ASSERT_TRUE(engine.Boot(0));
    // Boot builds and wakes the scene, one object after the other in creation order, but no Start
    // runs until a frame is stepped.
    EXPECT_EQ(Take(), (Strings{"P.Awake", "P.OnEnable", "V.Awake"}));

    engine.StepFrame();
    // Start comes before the fixed steps, and 0.04 s of frame time over 0.02 s steps gives two
    // FixedUpdates before the one Update.
    EXPECT_EQ(Take(), (Strings{"P.Start", "co.begin", "P.FixedUpdate", "P.FixedUpdate", "P.Update",
                               "P.LateUpdate", "present"}));

    // Frame 2 requests a destroy and a scene switch from Update; both wait for the end of the frame.
    engine.StepFrame();
    // After Update come the delayed call and the resumed coroutines, then LateUpdate and present.
    // The tail is the end-of-frame work: the waiting coroutine, the requested destroy, the old
    // scene's teardown, and last the new scene waking.
    EXPECT_EQ(Take(), (Strings{"P.FixedUpdate", "P.FixedUpdate", "P.Update", "Delayed", "co.NextFrame",
                               "co.WaitForSeconds", "P.LateUpdate", "present", "co.EndOfFrame", "V.OnDisable",
                               "V.OnDestroy", "P.OnDisable", "P.OnDestroy", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");

    engine.StepFrame();
    // B woke at the end of frame 2 but gets its Start only now, at the head of its first full
    // frame.
    EXPECT_EQ(Take(),
              (Strings{"B.Start", "B.FixedUpdate", "B.FixedUpdate", "B.Update", "B.LateUpdate", "present"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenForObjectsMadeMidFrame) {
    auto* maker = GameObject::Create("Maker")->AddComponent<Probe>();
    maker->onUpdate = [](Probe*) {
        // Without the frame check a new "Late" would be made in each frame, and the counts of
        // exactly one Start and three Updates below would mix several objects.
        if (Time::frameCount == 2) GameObject::Create("Late")->AddComponent<Probe>();
    };
    engine.RunFrames(1);
    Take();
    engine.StepFrame();
    Strings f2 = Take();
    // Made in Update: awake and enabled at once, but its Start and Update wait for the next frame.
    EXPECT_LT(IndexOf(f2, "Late.Awake"), f2.size());
    EXPECT_EQ(IndexOf(f2, "Late.Start"), f2.size());
    EXPECT_EQ(IndexOf(f2, "Late.Update"), f2.size());
    engine.RunFrames(3);
    Strings rest = Take();
    // The three frames after the one that made it give one Start and three Updates, so Late missed
    // no frame once it had started.
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "Late.Start"), 1);
    EXPECT_LT(IndexOf(rest, "Late.Start"), IndexOf(rest, "Late.FixedUpdate"));
    EXPECT_LT(IndexOf(rest, "Late.Start"), IndexOf(rest, "Late.Update"));
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "Late.Update"), 3);
}

// ---------------------------------------------------------------- activation

struct ActivationCase {
    const char* name;
    // Drives the engine it is given and leaves its trace in g_log. A case may clear the log midway
    // or log "--" to separate the setup from the part of interest.
    std::function<void(Engine&)> act;
    Strings expected;
};

// Searches the loaded scenes by path and, unlike GameObject::Find, also returns inactive objects,
// which the test with the hidden object needs. Gives null when no scene has the path.
GameObject* Find(const std::string& path) {
    for (Scene* s : Engine::Current().loadedScenes())
        if (GameObject* g = s->FindPath(path)) return g;
    return nullptr;
}

// Each case runs on its own engine.
TEST(LifecycleCases, AwakeOnFirstActivationOnEnableOnEveryActivation) {
    const ActivationCase cases[] = {
        {"added to an inactive object, then activated",
         [](Engine& e) {
             auto* g = GameObject::Create("G");
             // Switched off before the component is added. On an active object AddComponent would
             // wake the probe at once, and "G.Awake" would land ahead of the "--" mark.
             g->SetActive(false);
             g->AddComponent<Probe>();
             Log("--");
             g->SetActive(true);
             e.StepFrame();
         },
         {"--", "G.Awake", "G.OnEnable", "G.Start", "G.FixedUpdate", "G.FixedUpdate", "G.Update",
          "G.LateUpdate"}},
        {"deactivated and reactivated: no second Awake or Start",
         [](Engine& e) {
             auto* g = GameObject::Create("G");
             g->AddComponent<Probe>();
             e.StepFrame();
             // Drops the first Awake, OnEnable and Start with their frame, so a second Awake or
             // Start would stand out in the expected list.
             g_log.clear();
             g->SetActive(false);
             // A frame stepped while the object is off must add nothing: the expected list goes
             // straight from OnDisable to OnEnable.
             e.StepFrame();
             g->SetActive(true);
             g->SetActive(true);  // already active: nothing
             e.StepFrame();
         },
         {"G.OnDisable", "G.OnEnable", "G.FixedUpdate", "G.FixedUpdate", "G.Update", "G.LateUpdate"}},
        {"child under an inactive parent wakes with the parent",
         [](Engine&) {
             auto* parent = GameObject::Create("Parent");
             parent->SetActive(false);
             auto* child = GameObject::Create("Child");
             child->transform()->SetParent(parent->transform());
             child->AddComponent<Mortal>();
             // Sets only the child's own flag. It wakes when its whole parent chain is active, so
             // no entry may appear before "--".
             child->SetActive(true);  // parent still off
             Log("--");
             parent->SetActive(true);
         },
         {"--", "Child.Awake"}},
        {"disabled component: Awake on activation, OnEnable and Start only once enabled",
         [](Engine& e) {
             // Construction holds back waking until EndConstruction, so the component can be
             // disabled first. Added outside it, the probe would log OnEnable before
             // set_enabled(false) could take effect.
             e.BeginConstruction();
             auto* g = GameObject::Create("G");
             g->AddComponent<Probe>()->set_enabled(false);
             e.EndConstruction({g});
             // This frame adds nothing to the log: the component is awake but disabled, so even
             // its Start is held back until it is enabled.
             e.StepFrame();
             Log("--");
             g->GetComponent<Probe>()->set_enabled(true);
             e.StepFrame();
         },
         {"G.Awake", "--", "G.OnEnable", "G.Start", "G.FixedUpdate", "G.FixedUpdate", "G.Update",
          "G.LateUpdate"}},
        {"disabling and re-enabling the component",
         [](Engine& e) {
             auto* p = GameObject::Create("G")->AddComponent<Probe>();
             e.StepFrame();
             g_log.clear();
             p->set_enabled(false);
             e.StepFrame();
             p->set_enabled(true);
             e.StepFrame();
         },
         {"G.OnDisable", "G.OnEnable", "G.FixedUpdate", "G.FixedUpdate", "G.Update", "G.LateUpdate"}},
        {"never-activated object destroyed: no callbacks at all",
         [](Engine& e) {
             auto* g = GameObject::Create("G");
             g->SetActive(false);
             g->AddComponent<Probe>();
             // OnDestroy is paired with Awake: a component that never woke is removed without
             // being told.
             Destroy(g);
             e.StepFrame();
         },
         {}},
        {"disabled component destroyed: OnDestroy without OnDisable",
         [](Engine& e) {
             auto* p = GameObject::Create("G")->AddComponent<Mortal>();
             p->set_enabled(false);
             // Disabling has already logged the one OnDisable, and the clear removes it. Only a
             // second OnDisable at destruction could put one back in the log.
             g_log.clear();
             Destroy(p->gameObject());
             e.StepFrame();
         },
         {"G.OnDestroy"}},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps objects and frame counts from leaking into the next
        // one. The log is cleared after it is built, so only what the case does is compared.
        Engine fresh{WithFrameTime(0.04f)};
        g_log.clear();
        c.act(fresh);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(LifecycleTest, AllAwakesOfALoadedSceneRunBeforeAnyStart) {
    SceneManager::SetBuildList({{"Many", [](Scene&, std::string*) {
                                     for (const char* n : {"A", "B", "C"})
                                         GameObject::Create(n)->AddComponent<Probe>();
                                     auto* hidden = GameObject::Create("Hidden");
                                     hidden->AddComponent<Probe>();
                                     // The probe was added while the object was still active, yet
                                     // it must not wake. That works because objects made in a
                                     // scene builder are woken only after the builder returns, by
                                     // their state at that time.
                                     hidden->SetActive(false);
                                     return true;
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    Strings log = Take();
    // Starts at log.size() and is lowered to the earliest ".Start" entry. Each Awake and OnEnable
    // must lie before that one boundary, whichever object started first.
    size_t firstStart = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].ends_with(".Start")) firstStart = std::min(firstStart, i);
    for (const char* n : {"A", "B", "C"}) {
        SCOPED_TRACE(n);
        EXPECT_LT(IndexOf(log, std::string(n) + ".Awake"), firstStart);
        EXPECT_LT(IndexOf(log, std::string(n) + ".OnEnable"), firstStart);
        EXPECT_LT(IndexOf(log, std::string(n) + ".Start"), log.size());
    }
    // An object saved inactive wakes only when it is switched on.
    EXPECT_EQ(IndexOf(log, "Hidden.Awake"), log.size());
    // Waking happens inside SetActive itself, so both entries are there without another frame
    // being stepped.
    Find("Hidden")->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"Hidden.Awake", "Hidden.OnEnable"}));
}

// ---------------------------------------------------------------- per-callback lists

int g_fixed = 0, g_update = 0, g_late = 0;
class FixedOnly : public Component {
public:
    void FixedUpdate() override { ++g_fixed; }
};
// Not final, because InheritsUpdate derives from it to check that an inherited override counts as
// an override.
class UpdateOnly : public Component {
public:
    void Update() override { ++g_update; }
};
class LateOnly final : public Component {
public:
    void LateUpdate() override { ++g_late; }
};
// Inherits its parent's Update without overriding it again.
class InheritsUpdate final : public UpdateOnly {};
class Idle final : public Component {};

TEST_F(LifecycleTest, EachPerFrameCallbackReachesOnlyTheComponentsThatOverrideIt) {
    // The counters are globals that other tests also change, so they start from zero here.
    g_fixed = g_update = g_late = 0;
    auto* g = GameObject::Create("G");
    g->AddComponent<FixedOnly>();
    g->AddComponent<UpdateOnly>();
    g->AddComponent<LateOnly>();
    g->AddComponent<InheritsUpdate>();
    // These override none of the callbacks. They surround the few that do, so the counts show that
    // the right components are still reached among many idle ones.
    for (int i = 0; i < 100; ++i) g->AddComponent<Idle>();
    engine.RunFrames(5);
    // Five frames of two fixed steps give 10. The 10 updates below are five frames times two
    // components, and LateUpdate runs once a frame, giving 5.
    EXPECT_EQ(g_fixed, 10);
    EXPECT_EQ(g_update, 10);  // UpdateOnly and InheritsUpdate
    EXPECT_EQ(g_late, 5);

    // A component dropped from a list as unused is still called after a disable/enable cycle if it
    // overrides the callback, and still not if it does not.
    for (auto* c : g->GetComponents<Component>())
        if (c != g->transform()) c->set_enabled(false);
    // Two frames with the components disabled must leave the counters alone. The single frame
    // after re-enabling adds 2, 2 and 1, which gives the 12, 12 and 6 below.
    engine.RunFrames(2);
    for (auto* c : g->GetComponents<Component>())
        if (c != g->transform()) c->set_enabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(g_fixed, 12);
    EXPECT_EQ(g_update, 12);
    EXPECT_EQ(g_late, 6);
}

// ---------------------------------------------------------------- destroy

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* target = GameObject::Create("Target");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(target->transform());
    // Refs are used because they turn false and compare equal to null once their target is gone,
    // which a raw pointer cannot show.
    Ref<GameObject> targetRef(target);
    Ref<Mortal> childComp(child->AddComponent<Mortal>());
    Ref<Transform> childTransform(child->transform());

    bool seenInLate = false;
    // LateUpdate runs after the Update that requests the destroy and before the end of the frame,
    // so it sees the object in the state between request and removal.
    struct LateCheck : Component {
        std::function<void()> fn;
        void LateUpdate() override {
            if (fn) fn();
        }
    };
    auto* killer = GameObject::Create("Killer")->AddComponent<Probe>();
    killer->onUpdate = [&](Probe*) {
        if (targetRef) Destroy(targetRef);
    };
    GameObject::Create("Checker")->AddComponent<LateCheck>()->fn = [&] {
        // Requested, not yet gone: still readable, no longer found.
        seenInLate = targetRef && targetRef->IsDestroyRequested() && childComp;
        EXPECT_EQ(GameObject::Find("Target"), nullptr);
    };
    // Removes the Child.Awake entry made during setup, leaving what the one frame does.
    g_log.clear();
    engine.StepFrame();
    EXPECT_TRUE(seenInLate);
    EXPECT_FALSE(targetRef);
    // Only the parent was destroyed. The child object goes with it, along with the child's
    // component and its transform.
    EXPECT_FALSE(childComp);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(targetRef.get(), nullptr);
    EXPECT_TRUE(targetRef == nullptr);
    Strings log = Take();
    EXPECT_LT(IndexOf(log, "Child.OnDisable"), IndexOf(log, "Child.OnDestroy"));
    EXPECT_LT(IndexOf(log, "Child.OnDestroy"), log.size());
    // No scene was booted here, so there may be no active scene at all; that counts as not finding
    // the target.
    EXPECT_TRUE(engine.activeScene() == nullptr || engine.activeScene()->FindPath("Target") == nullptr);
}

// A second copy that removes itself as it wakes, as singletons do.
class SelfDestroying final : public Probe {
public:
    // Logs first, then asks for its own removal while the scene is still being woken, before any
    // Start has run.
    void Awake() override {
        Probe::Awake();
        Destroy(gameObject());
    }
};

TEST_F(LifecycleTest, AnObjectDestroyedInItsAwakeNeverStarts) {
    SceneManager::SetBuildList({{"A", [](Scene&, std::string*) {
                                     auto* parent = GameObject::Create("Copy");
                                     parent->AddComponent<SelfDestroying>();
                                     // The child asks for nothing itself. It is here to show that
                                     // its parent's request also keeps it from starting.
                                     auto* child = GameObject::Create("CopyChild");
                                     child->transform()->SetParent(parent->transform());
                                     child->AddComponent<Probe>();
                                     return true;
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    const Strings woken = Take();
    EXPECT_EQ(std::count_if(woken.begin(), woken.end(),
                            [](const std::string& s) {
                                // The "Update" search matches FixedUpdate, Update and LateUpdate
                                // alike, so one test covers the three per-frame callbacks.
                                return s.find(".Start") != std::string::npos || s.find("Update") != std::string::npos;
                            }),
              0)
        << ::testing::PrintToString(woken);
    EXPECT_LT(IndexOf(woken, "Copy.OnDestroy"), woken.size());
    EXPECT_LT(IndexOf(woken, "CopyChild.OnDestroy"), woken.size());
}

TEST(LifecycleCases, DestroyWithADelayCountsGameSeconds) {
    struct Case {
        float delay;
        float timeScale;
        int framesAlive;  // frames (0.04 s each) after which the object still exists
    };
    // At full speed a frame adds 0.04 s: a 0.1 s delay survives two frames (0.08) and ends in the
    // third (0.12). At half speed four frames give 0.08 and the fifth reaches 0.1. A delay of 0.04
    // is already met in the first frame.
    const Case cases[] = {
        {0.0f, 1.0f, 0},  {0.04f, 1.0f, 0}, {0.1f, 1.0f, 2}, {0.1f, 0.5f, 4},  // 0.02 game seconds a frame
        {0.1f, 0.0f, 50},                                                      // game time held: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.timeScale);
        Engine fresh{WithFrameTime(0.04f)};
        Time::timeScale = c.timeScale;
        Ref<GameObject> r(GameObject::Create("Timed"));
        Destroy(r.get(), c.delay);
        fresh.RunFrames(c.framesAlive);
        EXPECT_TRUE(r);
        // With game time held the delay never runs out, so there is no last frame to step; still
        // being alive after 50 frames is the whole check.
        if (c.timeScale > 0.0f) {
            fresh.StepFrame();
            EXPECT_FALSE(r);
        }
    }
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* g = GameObject::Create("G");
    Ref<Mortal> m(g->AddComponent<Mortal>());
    Ref<UpdateOnly> u(g->AddComponent<UpdateOnly>());
    g_update = 0;
    Destroy(m);
    // Asking for the destroy does not remove the component; it stays valid until the frame has
    // been stepped.
    EXPECT_TRUE(m);
    engine.StepFrame();
    EXPECT_FALSE(m);
    EXPECT_TRUE(u);
    EXPECT_EQ(g->GetComponent<Mortal>(), nullptr);
    // The neighbouring component still got its one Update in the frame that removed the other.
    EXPECT_EQ(g_update, 1);
    // The transform cannot be destroyed on its own.
    Destroy(g->transform());
    // The request is refused and reported, so even after a full frame the object keeps its
    // transform.
    engine.StepFrame();
    EXPECT_NE(g->transform(), nullptr);
    EXPECT_TRUE(Debug::Contains("Destroying the Transform component is not allowed"));
}

// ---------------------------------------------------------------- scene switching

TEST_F(LifecycleTest, LoadingASceneDestroysTheOldObjectsBeforeTheNewOnesWake) {
    // Has a single object, a parent with a child, and one that keeps itself, so the switch is
    // checked for each kind.
    auto oldScene = [](Scene&, std::string*) {
        auto* a = GameObject::Create("A1");
        a->AddComponent<Mortal>();
        auto* parent = GameObject::Create("A2");
        parent->AddComponent<Mortal>();
        auto* child = GameObject::Create("A2c");
        child->AddComponent<Mortal>();
        child->transform()->SetParent(parent->transform());
        GameObject::Create("Keep")->AddComponent<Keeper>();
        return true;
    };
    auto newScene = [](Scene&, std::string*) {
        GameObject::Create("B1")->AddComponent<Mortal>();
        GameObject::Create("B2")->AddComponent<Mortal>();
        return true;
    };
    SceneManager::SetBuildList({{"Old", oldScene}, {"New", newScene}});
    ASSERT_TRUE(engine.Boot(0));
    // Taken before the switch, so the same two objects can be checked afterwards: a1 must be gone
    // and keep must still be valid.
    Ref<GameObject> a1(Find("A1")), keep(Find("Keep"));
    engine.StepFrame();
    Take();

    ASSERT_TRUE(SceneManager::LoadScene("New"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Old");  // not before the end of the frame
    engine.StepFrame();
    Strings log = Take();
    // Whichever new object wakes first sets the boundary that the old objects' OnDestroy entries
    // must come before.
    size_t firstNewAwake = std::min(IndexOf(log, "B1.Awake"), IndexOf(log, "B2.Awake"));
    // If neither had woken, the boundary would be log.size() and the order checks below would pass
    // without proving anything.
    ASSERT_LT(firstNewAwake, log.size());
    for (const char* n : {"A1", "A2", "A2c"}) {
        SCOPED_TRACE(n);
        EXPECT_LT(IndexOf(log, std::string(n) + ".OnDisable"), IndexOf(log, std::string(n) + ".OnDestroy"));
        EXPECT_LT(IndexOf(log, std::string(n) + ".OnDestroy"), firstNewAwake);
    }
    // The kept object lives on and keeps running.
    EXPECT_EQ(IndexOf(log, "Keep.OnDisable"), log.size());
    EXPECT_EQ(IndexOf(log, "Keep.OnDestroy"), log.size());
    EXPECT_LT(IndexOf(log, "Keep.Update"), firstNewAwake);
    EXPECT_FALSE(a1);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->scene(), engine.persistentScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
    // The load happens at the end of the frame and restarts this clock, so it reads zero until the
    // next frame adds its 0.04 s.
    EXPECT_EQ(Time::timeSinceLevelLoad, 0.0f);
    engine.StepFrame();
    // B1 and B2 carry only a Mortal, which has no Update, so the kept object is the only one left
    // to log anything.
    EXPECT_EQ(Take(), (Strings{"Keep.Update"}));
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad, 0.04f);
}

// Leaves something behind when it goes, as effects and lazily made singletons do.
class Spawner final : public Mortal {
public:
    // Creates an active object in the middle of the old scene's teardown, when the objects to
    // destroy may already have been gathered.
    void OnDestroy() override {
        Mortal::OnDestroy();
        GameObject::Create("Spawned")->AddComponent<Probe>();
    }
};

TEST_F(LifecycleTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    SceneManager::SetBuildList({{"Old",
                                 [](Scene&, std::string*) {
                                     GameObject::Create("Spawner")->AddComponent<Spawner>();
                                     return true;
                                 }},
                                {"New", [](Scene&, std::string*) { return true; }}});
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    SceneManager::LoadScene("New");
    engine.StepFrame();
    Strings log = Take();
    // The Awake entry proves that the object really was made. With OnDestroy beside it, the object
    // came and went within the single frame of the switch.
    EXPECT_LT(IndexOf(log, "Spawned.Awake"), log.size());
    EXPECT_LT(IndexOf(log, "Spawned.OnDestroy"), log.size());
    EXPECT_EQ(GameObject::Find("Spawned"), nullptr);
    engine.RunFrames(2);
    EXPECT_EQ(Take(), Strings{});  // nothing of the old scene runs on
}

TEST_F(LifecycleTest, OnlyRootObjectsCanBeKeptAcrossLoads) {
    SceneManager::SetBuildList({{"Old",
                                 [](Scene&, std::string*) {
                                     auto* root = GameObject::Create("Root");
                                     GameObject::Create("Child")->transform()->SetParent(root->transform());
                                     return true;
                                 }},
                                {"New", [](Scene&, std::string*) { return true; }}});
    ASSERT_TRUE(engine.Boot(0));
    GameObject* child = Find("Root/Child");
    ASSERT_NE(child, nullptr);
    // Refused with a message because the object has a parent. The child stays in its scene and
    // goes down with it at the switch.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(Debug::Contains("DontDestroyOnLoad only works for root GameObjects"));
    Ref<GameObject> childRef(child);
    SceneManager::LoadScene("New");
    engine.StepFrame();
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, FixedUpdateSeesTheFixedClock) {
    struct FixedClock final : Component {
        std::vector<float> times, deltas;
        bool allInStep = true;
        // Inside a fixed step Time::time and Time::deltaTime show the fixed clock, not the
        // frame's, so both are recorded here for comparison afterwards.
        void FixedUpdate() override {
            times.push_back(Time::time);
            deltas.push_back(Time::deltaTime);
            allInStep = allInStep && Time::inFixedTimeStep;
        }
        void Update() override { allInStep = allInStep && !Time::inFixedTimeStep; }
    };
    auto* f = GameObject::Create("F")->AddComponent<FixedClock>();
    engine.set_frameTime(0.05f);  // 2.5 steps a frame: the remainder carries over
    // Two frames of 0.05 s make 0.1 s, or five steps of 0.02 s: two in the first frame and three
    // in the second. Dropping the remainder would give only four.
    engine.RunFrames(2);
    ASSERT_EQ(f->times.size(), 5u);
    for (size_t i = 0; i < f->times.size(); ++i) {
        // Step i must see 0.02 * (i + 1), so 0.02 up to 0.10. The tolerance leaves room for float
        // rounding as the steps add up.
        EXPECT_NEAR(f->times[i], 0.02f * static_cast<float>(i + 1), 1e-5f);
        EXPECT_EQ(f->deltas[i], 0.02f);
    }
    EXPECT_TRUE(f->allInStep);
    // Outside the fixed steps the frame's own values are back: 0.1 s in total and 0.05 s for the
    // last frame.
    EXPECT_FLOAT_EQ(Time::time, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);

    // A long stall is capped: game time moves at most maximumDeltaTime in one frame.
    engine.set_frameTime(2.0f);
    engine.StepFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 2.0f);
    // The capped frame ran 16 steps, 0.32 s of fixed time, where the full 2 s would have needed
    // 100. The unscaled delta still reports the real 2 s.
    EXPECT_EQ(f->times.size(), 5u + 16u);
}

TEST_F(LifecycleTest, ObjectsReachableByNameTagAndType) {
    auto* a = GameObject::Create("Car");
    a->set_tag("Player");
    a->AddComponent<Mortal>();
    auto* b = GameObject::Create("Wheel");
    b->transform()->SetParent(a->transform());
    b->AddComponent<Mortal>();
    auto* off = GameObject::Create("Off");
    off->set_tag("Player");
    off->AddComponent<Mortal>();
    off->SetActive(false);

    EXPECT_EQ(GameObject::Find("Car"), a);
    EXPECT_EQ(GameObject::Find("Car/Wheel"), b);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    // "Off" has the same tag but is inactive, so the tag lookup leaves it out just as the name
    // lookup does.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), std::vector<GameObject*>{a});
    // Counts the active pair, Car and Wheel. Passing true below includes the inactive object and
    // makes it three.
    EXPECT_EQ(FindObjectsOfType<Mortal>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Mortal>(true).size(), 3u);
    EXPECT_EQ(b->Path(), "Car/Wheel");
    Destroy(a);
    EXPECT_EQ(GameObject::Find("Car"), nullptr);  // requested counts as gone for lookups
    engine.StepFrame();
    // Destroying Car took Wheel with it, so the inactive "Off" is the one Mortal left.
    EXPECT_EQ(FindObjectsOfType<Mortal>(true).size(), 1u);
}

}  // namespace
}  // namespace engine
