// Multicast delegates: identity, duplicates, removal order, raising over a snapshot, the atomic form
// for events changed from several threads, and statics that a new Engine resets.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;
// Subscribes handlers that write to a shared log, raises the event and compares the log, so both
// the set of handlers called and their order are checked. One typed suite runs the same cases on
// the plain and the atomic event, and a separate test changes the atomic one from several threads.
// The last part registers a reset function for static state and checks that a new engine finds
// that state empty.
Strings g_log;

// The name in the log tells two targets with the same method apart, and the letter tells two
// methods on one target apart.
struct Listener {
    std::string name;
    void OnA(int v) { g_log.push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { g_log.push_back(name + ".B" + std::to_string(v)); }
};
void Free(int v) { g_log.push_back("free" + std::to_string(v)); }
void OtherFree(int v) { g_log.push_back("other" + std::to_string(v)); }

// The same contract for the plain and the atomic event.
template <class E>
class EventContract : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Clears the log first, so the result holds the calls of this one raise, each with the value
    // passed.
    Strings Raise(int v = 1) {
        g_log.clear();
        ev.Invoke(v);
        return g_log;
    }
    E ev;
    Listener a{"a"}, b{"b"};
};

using EventTypes = ::testing::Types<Event<int>, AtomicEvent<int>>;
TYPED_TEST_SUITE(EventContract, EventTypes);

// The fixture is a template, so its members depend on the type parameter and must be reached
// through this->.
TYPED_TEST(EventContract, HandlersAreIdentifiedByTargetAndMethod) {
    this->ev.Add(&this->a, &Listener::OnA);
    this->ev.Add(&this->b, &Listener::OnA);
    this->ev.Add(&this->a, &Listener::OnB);
    this->ev.Add(&Free);
    // Both halves of this pair are subscribed, but not together: b with OnA, and a with OnB.
    // Neither entry may go.
    this->ev.Remove(&this->b, &Listener::OnB);  // b never subscribed OnB
    this->ev.Remove(&OtherFree);
    EXPECT_EQ(this->Raise(), (Strings{"a.A1", "b.A1", "a.B1", "free1"}));
    this->ev.Remove(&this->a, &Listener::OnA);
    EXPECT_EQ(this->Raise(), (Strings{"b.A1", "a.B1", "free1"}));
    this->ev.Remove(&Free);
    EXPECT_EQ(this->Raise(), (Strings{"b.A1", "a.B1"}));
}

TYPED_TEST(EventContract, DuplicatesAreAllowedAndRemoveTakesTheLastMatch) {
    this->ev.Add(&this->a, &Listener::OnA);
    this->ev.Add(&this->b, &Listener::OnA);
    this->ev.Add(&this->a, &Listener::OnA);
    EXPECT_EQ(this->ev.count(), 3u);
    EXPECT_EQ(this->Raise(), (Strings{"a.A1", "b.A1", "a.A1"}));
    // The list is a, b, a. Taking the last match leaves a, b; taking the first would leave b, a.
    this->ev.Remove(&this->a, &Listener::OnA);
    EXPECT_EQ(this->Raise(), (Strings{"a.A1", "b.A1"}));  // the later copy went
    this->ev.Remove(&this->a, &Listener::OnA);
    this->ev.Remove(&this->a, &Listener::OnA);  // none left: nothing happens
    EXPECT_EQ(this->Raise(), (Strings{"b.A1"}));
}

TYPED_TEST(EventContract, EmptyEventRaisesNothingAndClearEmpties) {
    EXPECT_TRUE(this->ev.empty());
    EXPECT_EQ(this->Raise(), Strings{});
    this->ev.Add(&Free);
    this->ev.Clear();
    EXPECT_TRUE(this->ev.empty());
    EXPECT_EQ(this->Raise(), Strings{});
}

TYPED_TEST(EventContract, ARaiseIteratesASnapshot) {
    using D = typename TypeParam::DelegateType;
    auto& ev = this->ev;
    Listener* b = &this->b;
    // The first handler takes out the second and subscribes a third: this raise still calls the
    // second and not the third; the next raise sees the change.
    static int key1, key2;
    ev.Add(D::Lambda(nullptr, &key1, [&ev, b](int v) {
        g_log.push_back("first" + std::to_string(v));
        // Acts on the first raise alone; otherwise later raises would subscribe the free function
        // again and again.
        if (v == 1) {
            ev.Remove(b, &Listener::OnA);
            ev.Add(&Free);
        }
    }));
    ev.Add(b, &Listener::OnA);
    EXPECT_EQ(this->Raise(1), (Strings{"first1", "b.A1"}));
    EXPECT_EQ(this->Raise(2), (Strings{"first2", "free2"}));
    // A handler may remove itself.
    ev.Add(D::Lambda(nullptr, &key2, [&ev](int) {
        g_log.push_back("once");
        // Removes the running handler through a second delegate with the same target and key. The
        // empty body does not matter, as it plays no part in the match.
        ev.Remove(D::Lambda(nullptr, &key2, [](int) {}));
    }));
    EXPECT_EQ(this->Raise(3), (Strings{"first3", "free3", "once"}));
    EXPECT_EQ(this->Raise(4), (Strings{"first4", "free4"}));
}

TEST(AtomicEventTest, ConcurrentSubscribersLoseNoChangeAndRaisesStayWhole) {
    AtomicEvent<int> ev;
    std::atomic<int> calls{0};
    constexpr int kThreads = 4, kPerThread = 200;
    // Sized once up front, so the pointers taken by the writers stay valid. With one shared key,
    // it is the separate targets that make the 800 delegates distinct.
    std::vector<Listener> targets(kThreads * kPerThread);
    static int key;
    std::atomic<bool> stop{false};
    // Raises run while the list changes; each sees some whole list.
    std::thread raiser([&] {
        while (!stop.load()) ev.Invoke(0);
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread works on its own slice of 200: thread 1 uses targets 200 to 399.
                Listener* target = &targets[static_cast<size_t>(t * kPerThread + i)];
                auto d = AtomicEvent<int>::DelegateType::Lambda(target, &key,
                                                                [&calls](int) { calls.fetch_add(1); });
                ev.Add(d);
                // Odd entries are taken out again, leaving 100 per thread and 400 in total. A lost
                // addition or removal would change that count.
                if (i % 2 == 1) ev.Remove(d);
            }
        });
    }
    // Writers are joined before the raiser is told to stop, so raises go on while the list is
    // changing.
    for (auto& w : writers) w.join();
    stop.store(true);
    raiser.join();
    EXPECT_EQ(ev.count(), static_cast<size_t>(kThreads * kPerThread / 2));
    // Drops the calls counted during the concurrent phase, whose number depends on timing. The
    // raiser has ended, so the next raise alone must give 400.
    calls.store(0);
    ev.Invoke(0);
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

// ---------------------------------------------------------------- statics

struct GameStatics {
    static inline AtomicEvent<int> changed;
    static inline int instanceCount = 0;
};
// A global object, so the function is registered before the tests run and the engine needs no
// knowledge of GameStatics.
StaticReset g_resetGameStatics([] {
    GameStatics::changed.Clear();
    GameStatics::instanceCount = 0;
});

TEST(StaticsTest, ANewEngineStartsWithCleanStatics) {
    {
        Engine first;
        GameStatics::changed.Add(&Free);
        GameStatics::instanceCount = 3;
        SceneManager::activeSceneChanged.Add(
            Delegate<SceneInfo, SceneInfo>::Lambda(nullptr, &g_log, [](SceneInfo, SceneInfo) {}));
        EXPECT_FALSE(SceneManager::activeSceneChanged.empty());
    }
    Engine second;
    EXPECT_TRUE(GameStatics::changed.empty());
    EXPECT_EQ(GameStatics::instanceCount, 0);
    EXPECT_TRUE(SceneManager::activeSceneChanged.empty());
    EXPECT_TRUE(SceneManager::sceneLoaded.empty());
}

}  // namespace
}  // namespace engine
