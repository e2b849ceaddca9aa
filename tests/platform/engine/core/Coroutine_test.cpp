// Timed sequences, delayed calls and the time scale, observed frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;
// Starts sequences and delayed calls on a host component, steps the engine by hand in 0.1 s frames
// and compares the log with the exact order expected. The rig runs frame 1 before a test body
// begins, so work started there dates from t = 0.1 and gets its first turn in frame 2. A marker
// component and the present hook keep a shared phase string current, from which a stamp of frame
// and phase shows when a sequence resumed. Log, phase, flag and step counter are globals and are
// reset before use.
Strings g_log;
void Log(std::string s) { g_log.push_back(std::move(s)); }

// Where in the frame we are, so a test can tell in which phase a sequence resumed.
std::string g_phase;
// The string holds the last phase reached, so "update" means after this component's Update and
// before its LateUpdate. Between frames it stays at "present", set by the rig's hook.
class PhaseMarker final : public Component {
public:
    void FixedUpdate() override { g_phase = "fixed"; }
    void Update() override { g_phase = "update"; }
    void LateUpdate() override { g_phase = "late"; }
};

// Adds no callbacks of its own, so what a test logs comes from the sequences and calls it started
// here.
class Host final : public Component {
public:
    Coroutine Run(std::function<Coroutine(Host*)> body) { return body(this); }
};

Engine::Options Frames(float seconds) {
    Engine::Options o;
    o.frameTime = seconds;
    return o;
}

// An engine with 0.1 s frames (five fixed steps a frame), one frame run, and a host object.
struct Rig {
    Rig() {
        g_log.clear();
        g_phase.clear();
        // Set before the first StepFrame, so that frame 1 already ends with the phase at
        // "present".
        engine.presentHook = [] { g_phase = "present"; };
        GameObject::Create("Phase")->AddComponent<PhaseMarker>();
        host = GameObject::Create("Host")->AddComponent<Host>();
        engine.StepFrame();
    }
    // "<frame>/<phase>" at the moment of the call.
    std::string Stamp() const { return std::to_string(engine.frameCount()) + "/" + g_phase; }

    // Built before the constructor body runs, which needs a live engine to create its objects.
    Engine engine{Frames(0.1f)};
    Host* host = nullptr;
};

// Tests using this fixture begin after frame 1 at t = 0.1, with log capture on so that
// Debug::Contains can look for engine messages.
class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::StartCapture(); }
    void TearDown() override {
        Debug::StopCapture();
        Debug::ClearCaptured();
    }
    std::string Stamp() const { return rig.Stamp(); }

    // Must stay the first member: the two below are initialised from it, in order of declaration.
    Rig rig;
    Engine& engine = rig.engine;
    Host* host = rig.host;
};

// Waits the given number of frames, then logs. With 0 it never suspends and logs within the
// starting call; with 2, started after frame 1, it logs in frame 3. The label is taken by value so
// that it lives in the coroutine's own frame across suspensions.
Coroutine Mark(std::string label, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    Log(label);
}

// A global, because the predicates that poll it are lambdas without captures.
bool g_flag = false;

TEST(CoroutineCases, EachAwaitableResumesInItsFrameAndPhase) {
    // Started between frame 1 and frame 2.
    struct Case {
        const char* name;
        std::function<Coroutine(Rig*)> body;
        const char* resumed;  // "<frame>/<phase>"
    };
    const Case cases[] = {
        {"NextFrame",
         [](Rig* t) -> Coroutine {
             co_await NextFrame{};
             Log(t->Stamp());
         },
         "2/update"},
        {"WaitForSeconds 0.25",
         [](Rig* t) -> Coroutine {
             // Started at t = 0.1, so due at 0.35: frame 3 at 0.3 is too early and frame 4 at 0.4
             // is the first one past it.
             co_await WaitForSeconds{0.25f};
             Log(t->Stamp());
         },
         "4/update"},
        {"WaitForSeconds 0",
         [](Rig* t) -> Coroutine {
             // Even a zero wait suspends; it resumes in the next frame and not inside
             // StartCoroutine.
             co_await WaitForSeconds{0.0f};
             Log(t->Stamp());
         },
         "2/update"},
        {"WaitForSecondsRealtime 0.25",
         [](Rig* t) -> Coroutine {
             co_await WaitForSecondsRealtime{0.25f};
             Log(t->Stamp());
         },
         "4/update"},
        {"EndOfFrame",
         [](Rig* t) -> Coroutine {
             // The present hook of frame 2 has already run when this resumes, while the frame
             // count still reads 2.
             co_await EndOfFrame{};
             Log(t->Stamp());
         },
         "2/present"},
        {"FixedStep",
         [](Rig* t) -> Coroutine {
             // Resumes once the marker's FixedUpdate of frame 2 has run and before its Update.
             co_await FixedStep{};
             Log(t->Stamp());
         },
         "2/fixed"},
        {"WaitUntil a flag raised in frame 3",
         [](Rig* t) -> Coroutine {
             co_await WaitUntil{[] { return g_flag; }};
             Log(t->Stamp());
         },
         "3/update"},
        {"WaitWhile a flag raised in frame 3",
         [](Rig* t) -> Coroutine {
             co_await WaitWhile{[] { return !g_flag; }};
             Log(t->Stamp());
         },
         "3/update"},
        {"nested coroutine of two frames",
         [](Rig* t) -> Coroutine {
             // The child passes its two waits in frames 2 and 3, and the parent goes on in the
             // same frame in which the child ends.
             co_await Mark("child done", 2);
             Log(t->Stamp());
         },
         "3/update"},
        {"nested coroutine that never suspends",
         [](Rig* t) -> Coroutine {
             co_await Mark("child done", 0);
             Log(t->Stamp());
         },
         "1/present"},  // still between frames 1 and 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_flag = false;
        Rig rig;
        auto h = rig.host->StartCoroutine(c.body(&rig));
        rig.engine.StepFrame();
        g_flag = true;  // seen from frame 3 on
        // Frames 3 to 6, enough for the latest case, which resumes in frame 4.
        rig.engine.RunFrames(4);
        ASSERT_FALSE(g_log.empty());
        // The nested cases log "child done" first, so the stamp is the last entry and not the sole
        // one.
        EXPECT_EQ(g_log.back(), c.resumed);
        EXPECT_TRUE(h.done());
    }
}

TEST_F(CoroutineTest, FirstSegmentRunsInsideStartCoroutine) {
    // The lambda is called on the spot and its closure object dies with the statement, while the
    // coroutine lives on. Such lambdas therefore capture nothing here; what they need is passed as
    // parameters, which the coroutine frame keeps.
    auto h = host->StartCoroutine([]() -> Coroutine {
        Log("first");
        co_await NextFrame{};
        Log("second");
    }());
    EXPECT_EQ(g_log, Strings{"first"});
    EXPECT_FALSE(h.done());
    engine.StepFrame();
    EXPECT_EQ(g_log, (Strings{"first", "second"}));
    EXPECT_TRUE(h.done());

    // A sequence that never suspends is over when the call returns.
    auto quick = host->StartCoroutine([]() -> Coroutine {
        Log("whole");
        co_return;
    }());
    EXPECT_TRUE(quick.done());
    EXPECT_EQ(g_log.back(), "whole");
}

TEST_F(CoroutineTest, AwaitingAnotherRunningSequenceResumesWhenItEnds) {
    // Its three waits end in frames 2, 3 and 4, so the waiter is stamped with frame 4 and not
    // frame 5.
    auto worker = host->StartCoroutine(Mark("worker", 3));
    host->StartCoroutine([](CoroutineHandle w, Rig* t) -> Coroutine {
        co_await w;
        Log("waiter " + t->Stamp());
    }(worker, &rig));
    engine.RunFrames(5);
    EXPECT_EQ(g_log, (Strings{"worker", "waiter 4/update"}));

    // Awaiting one that is already over does not suspend.
    host->StartCoroutine([](CoroutineHandle w) -> Coroutine {
        co_await w;
        Log("no wait");
    }(worker));
    EXPECT_EQ(g_log.back(), "no wait");
}

TEST_F(CoroutineTest, StopCoroutineFromOutsideAndFromInside) {
    auto outer = host->StartCoroutine(Mark("never", 2));
    host->StopCoroutine(outer);
    EXPECT_TRUE(outer.done());

    // A parent stopped while it waits on a child takes the child with it.
    auto parent = host->StartCoroutine([]() -> Coroutine {
        // Left alone, the child would log in frame 4. The parent is stopped after frame 2, and
        // neither label may appear in the five frames that follow.
        co_await Mark("child", 3);
        Log("parent");
    }());
    engine.StepFrame();
    host->StopCoroutine(parent);

    CoroutineHandle self;
    // The sequence gets the address of the handle, since the handle is assigned only after
    // StartCoroutine returns and the first segment has run by then.
    self = host->StartCoroutine([](CoroutineHandle* me, Host* h) -> Coroutine {
        // This wait must come before the handle is read: on resuming in the next frame, the
        // assignment outside has been made.
        co_await NextFrame{};
        Log("before stop");
        h->StopCoroutine(*me);
        co_await NextFrame{};
        Log("after stop");
    }(&self, host));
    engine.RunFrames(5);
    EXPECT_EQ(g_log, Strings{"before stop"});
    EXPECT_TRUE(self.done());
    EXPECT_TRUE(parent.done());
}

// A component's sequences and calls are stopped however many came and went before: finished ones,
// nested ones, calls that fired or were cancelled leave the rest stoppable.
TEST_F(CoroutineTest, StoppingAndCancellingReachWhatIsLeftAfterOthersEnded) {
    // The second round repeats everything on the same component, after sequences and calls of the
    // first have finished, fired or been cancelled on it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        g_log.clear();
        host->StartCoroutine(Mark("quick", 0));
        host->Invoke("Once", 0.0f, [] { Log("once"); });
        host->StartCoroutine([]() -> Coroutine { co_await Mark("nested", 1); }());
        engine.RunFrames(2);
        // "quick" is logged inside StartCoroutine. The other two fall in the next frame, where the
        // due call comes before the resumed sequence.
        EXPECT_EQ(g_log, (Strings{"quick", "once", "nested"}));
        EXPECT_FALSE(host->IsInvoking());

        host->StartCoroutine([]() -> Coroutine { co_await Mark("outer's child", 2); }());
        host->InvokeRepeating("Tick", 0.1f, 0.1f, [] { Log("tick"); });
        host->Invoke("Gone", 0.1f, [] { Log("gone"); });
        // Cancelling by name takes out this call alone; "Tick" stays pending, as the next check
        // shows.
        host->CancelInvoke("Gone");
        EXPECT_TRUE(host->IsInvoking("Tick"));
        host->StopAllCoroutines();
        host->CancelInvoke();
        EXPECT_FALSE(host->IsInvoking());
        engine.RunFrames(4);
        // The same three lines as before: had a stopped sequence or cancelled call survived, four
        // more frames would have added to them.
        EXPECT_EQ(g_log, (Strings{"quick", "once", "nested"}));
    }
}

TEST_F(CoroutineTest, StopAllCoroutinesStopsOnlyThatComponentsSequences) {
    auto* other = host->gameObject()->AddComponent<Host>();
    host->StartCoroutine(Mark("mine 1", 1));
    host->StartCoroutine(Mark("mine 2", 3));
    other->StartCoroutine(Mark("other", 2));
    host->StopAllCoroutines();
    engine.RunFrames(4);
    EXPECT_EQ(g_log, Strings{"other"});

    // Also from inside one of the sequences.
    g_log.clear();
    host->StartCoroutine(Mark("sibling", 2));
    host->StartCoroutine([](Host* h) -> Coroutine {
        co_await NextFrame{};
        // Runs one frame after the start, when the sibling still has one wait left, so both end
        // here before either has logged.
        h->StopAllCoroutines();
        co_await NextFrame{};
        Log("self");
    }(host));
    engine.RunFrames(4);
    EXPECT_EQ(g_log, Strings{});
}

TEST_F(CoroutineTest, DeactivatingStopsSequencesDisablingDoesNot) {
    auto a = host->StartCoroutine(Mark("while disabled", 2));
    // Disabling only the component lets its sequence run on to its end, unlike deactivating the
    // object further down.
    host->set_enabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(g_log, Strings{"while disabled"});
    EXPECT_TRUE(a.done());
    host->set_enabled(true);

    g_log.clear();
    auto b = host->StartCoroutine(Mark("after reactivation", 2));
    host->gameObject()->SetActive(false);
    EXPECT_TRUE(b.done());
    // Reactivating does not revive a stopped sequence, so the log stays empty.
    host->gameObject()->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(g_log, Strings{});

    // Deactivating a parent stops the sequences of the components below it.
    auto* parent = GameObject::Create("Parent");
    host->transform()->SetParent(parent->transform());
    auto c = host->StartCoroutine(Mark("under parent", 2));
    parent->SetActive(false);
    EXPECT_TRUE(c.done());

    // Sequences cannot start on an inactive object.
    auto d = host->StartCoroutine(Mark("inactive start", 0));
    EXPECT_TRUE(d.done());
    EXPECT_EQ(g_log, Strings{});
    EXPECT_TRUE(Debug::Contains("is inactive"));
}

TEST_F(CoroutineTest, DestroyingTheObjectStopsItsSequences) {
    auto h = host->StartCoroutine(Mark("never", 2));
    Destroy(host->gameObject());
    // The destruction takes effect at the end of this frame. The sequence has passed one of its
    // two waits by then and has logged nothing.
    engine.StepFrame();
    EXPECT_TRUE(h.done());
    engine.RunFrames(3);
    EXPECT_EQ(g_log, Strings{});
}

TEST_F(CoroutineTest, AThrowingSequenceEndsAndIsLogged) {
    auto h = host->StartCoroutine([]() -> Coroutine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    // Started after the thrower and resumed in the same frame, it shows that the exception ends
    // just the sequence it came from.
    auto next = host->StartCoroutine(Mark("still running", 2));
    engine.RunFrames(3);
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(Debug::Contains("boom"));
    EXPECT_EQ(g_log, Strings{"still running"});
}

// ---------------------------------------------------------------- time scale

int g_fixedSteps = 0;
class FixedCounter final : public Component {
public:
    void FixedUpdate() override { ++g_fixedSteps; }
};

TEST_F(CoroutineTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    g_fixedSteps = 0;
    host->gameObject()->AddComponent<FixedCounter>();
    engine.StepFrame();
    // A 0.1 s frame holds five fixed steps of 0.02 s.
    ASSERT_EQ(g_fixedSteps, 5);
    const float gameTime = Time::time;
    const float unscaled = Time::unscaledTime;

    Time::timeScale = 0.0f;
    host->StartCoroutine([]() -> Coroutine {
        co_await WaitForSeconds{0.05f};
        Log("game seconds");
    }());
    host->StartCoroutine([]() -> Coroutine {
        co_await WaitForSecondsRealtime{0.25f};
        Log("real seconds");
    }());
    host->Invoke("Later", 0.05f, [] { Log("invoke"); });
    // The reference turns false once its object is destroyed, so it can still be asked afterwards.
    Ref<GameObject> doomed(GameObject::Create("Doomed"));
    Destroy(doomed.get(), 0.05f);

    // Ten frames make 1.0 s of real time and no game time. The 0.25 s real wait ends in the third,
    // while the three 0.05 s game delays stay pending.
    engine.RunFrames(10);
    // Exact comparison holds because adding a delta of zero leaves the value unchanged.
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, unscaled + 1.0f);
    EXPECT_EQ(g_fixedSteps, 5);
    EXPECT_EQ(g_log, Strings{"real seconds"});
    EXPECT_TRUE(host->IsInvoking("Later"));
    EXPECT_TRUE(doomed);

    Time::timeScale = 1.0f;
    // One frame of 0.1 s passes the 0.05 s left on the call, the sequence and the delayed
    // destruction together. Just five more fixed steps run: the held frames are not caught up.
    engine.StepFrame();
    EXPECT_EQ(g_fixedSteps, 10);
    EXPECT_EQ(g_log, (Strings{"real seconds", "invoke", "game seconds"}));
    EXPECT_FALSE(doomed);
    EXPECT_FLOAT_EQ(Time::time, gameTime + 0.1f);
}

TEST_F(CoroutineTest, HalfTimeScaleHalvesGameTimeAndFixedSteps) {
    g_fixedSteps = 0;
    host->gameObject()->AddComponent<FixedCounter>();
    Time::timeScale = 0.5f;
    const float start = Time::time;
    engine.RunFrames(4);
    EXPECT_FLOAT_EQ(Time::time - start, 0.2f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    // 0.2 s of game time at 0.02 s a step. That is 2.5 steps a frame, so the remainder has to
    // carry over to the next frame.
    EXPECT_EQ(g_fixedSteps, 10);
}

// ---------------------------------------------------------------- delayed calls

TEST_F(CoroutineTest, InvokeByNameFiresAfterTheDelayAndCanBeCancelled) {
    int a = 0, b = 0, r = 0;
    host->Invoke("A", 0.25f, [&] { ++a; });
    host->Invoke("B", 0.25f, [&] { ++b; });
    // First due at 0.2, then every 0.2 s: 0.4, 0.6 and 0.8, which gives the counts of 2 and 4
    // below.
    host->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++r; });
    EXPECT_TRUE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking());
    EXPECT_FALSE(host->IsInvoking("C"));
    host->CancelInvoke("B");
    EXPECT_FALSE(host->IsInvoking("B"));
    EXPECT_TRUE(host->IsInvoking("A"));

    engine.RunFrames(2);  // t = 0.3 (started at 0.1)
    EXPECT_EQ(a, 0);
    engine.StepFrame();  // t = 0.4
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // A call made with Invoke is no longer pending once it has fired, whereas the repeating one
    // stays so until cancelled.
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_EQ(r, 2);      // 0.2, 0.4
    engine.RunFrames(4);  // 0.8
    EXPECT_EQ(r, 4);
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    engine.RunFrames(4);
    EXPECT_EQ(r, 4);

    // Cancelling one component's calls leaves another's alone, even under the same name.
    auto* other = host->gameObject()->AddComponent<Host>();
    int mine = 0, theirs = 0;
    host->Invoke("Same", 0.1f, [&] { ++mine; });
    other->Invoke("Same", 0.1f, [&] { ++theirs; });
    // Cancelling matches on component and name together.
    host->CancelInvoke("Same");
    engine.StepFrame();
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
}

TEST_F(CoroutineTest, InvokeKeepsFiringWhileInactiveOrDisabledAndStopsWithTheObject) {
    int n = 0;
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++n; });
    host->set_enabled(false);
    engine.RunFrames(2);
    // One call per 0.1 s frame, so the count follows the frames run, whether the component is
    // disabled or its object inactive.
    EXPECT_EQ(n, 2);
    host->gameObject()->SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(host->IsInvoking("Tick"));

    host->gameObject()->SetActive(true);
    Destroy(host->gameObject());
    engine.StepFrame();  // destroyed at the end of this frame; its call still ran in it
    EXPECT_EQ(n, 5);
    engine.RunFrames(3);
    EXPECT_EQ(n, 5);

    // Destroying only the component drops its calls too.
    auto* g = GameObject::Create("Other");
    auto* c = g->AddComponent<Host>();
    int m = 0;
    // Due two frames from now, whereas the component goes at the end of the next one. A call due
    // within that next frame would still have run.
    c->Invoke("Once", 0.2f, [&] { ++m; });
    Destroy(c);
    engine.RunFrames(4);
    EXPECT_EQ(m, 0);
}

TEST_F(CoroutineTest, DueCallsRunInDueOrder) {
    host->Invoke("Second", 0.06f, [] { Log("second"); });
    host->Invoke("First", 0.03f, [] { Log("first"); });
    host->Invoke("Third", 0.06f, [] { Log("third"); });  // same time: order of the requests
    // All three fall due within this one 0.1 s frame, so the order comes from sorting by due time
    // (0.03 before 0.06) and not from the frame they land in.
    engine.StepFrame();
    EXPECT_EQ(g_log, (Strings{"first", "second", "third"}));
}

}  // namespace
}  // namespace engine
