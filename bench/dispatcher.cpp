// Throughput of the kit's dispatcher: actions posted and run per second, with 8 threads posting.
// Baselines: a plain queue of the same actions behind one std::mutex, a vector swapped out by the
// drain; and a plain lock-free list, each post a new node pushed with a compare-and-exchange, the
// drain taking the list and turning it round. BM_DispatcherVsMutexVector and
// BM_DispatcherVsLockFreeList interleave rounds of the dispatcher and a baseline and report the
// medians and their ratio (dispatcher / baseline; above 1 is faster than the baseline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Timing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "monetization/ThreadDispatcher.h"
#include "services/SdkWorker.h"

namespace {

using bench::Median;

constexpr int kThreads = 8;
constexpr int kPerRound = kThreads * 32 * 1024;

std::atomic<long long> g_sink{0};
void Work() { g_sink.fetch_add(1, std::memory_order_relaxed); }

void BootWithDispatcher(engine::Engine& engine) {
    engine::SceneManager::SetBuildList({{"Bench", [](engine::Scene&, std::string*) { return true; }}});
    engine.Boot(0);
    game::ThreadDispatcher::Initialize();
}

class MutexVectorQueue {
public:
    void Enqueue(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(actions_);
        }
        for (auto& a : batch)
            if (a) a();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

class LockFreeList {
public:
    ~LockFreeList() { Drain(); }
    void Enqueue(std::function<void()> action) {
        Node* node = new Node{std::move(action), top_.load(std::memory_order_relaxed)};
        while (!top_.compare_exchange_weak(node->next, node, std::memory_order_release,
                                           std::memory_order_relaxed)) {
        }
    }
    void Drain() {
        Node* n = top_.exchange(nullptr, std::memory_order_acquire);
        Node* oldest = nullptr;
        while (n) {
            Node* next = n->next;
            n->next = oldest;
            oldest = n;
            n = next;
        }
        while (oldest) {
            Node* next = oldest->next;
            if (oldest->action) oldest->action();
            delete oldest;
            oldest = next;
        }
    }

private:
    struct Node {
        std::function<void()> action;
        Node* next;
    };
    std::atomic<Node*> top_{nullptr};
};

// kThreads persistent posting threads; Round() has them post kPerRound actions between them,
// while the main thread drains as it goes when asked, then drains what is left.
class Posters {
public:
    explicit Posters(std::function<void()> post) : post_(std::move(post)), start_(kThreads + 1) {
        for (int t = 0; t < kThreads; ++t)
            threads_.emplace_back([this] {
                for (;;) {
                    start_.arrive_and_wait();
                    if (quit_.load()) return;
                    for (int i = 0; i < kPerRound / kThreads; ++i) post_();
                    done_.fetch_add(1);
                }
            });
    }
    ~Posters() {
        quit_ = true;
        start_.arrive_and_wait();
        for (auto& t : threads_) t.join();
    }
    // Seconds for one round, drains included.
    double Round(const std::function<void()>& drain, bool drainWhilePosting) {
        done_ = 0;
        const auto t0 = std::chrono::steady_clock::now();
        start_.arrive_and_wait();
        while (done_.load() < kThreads)
            if (drainWhilePosting)
                drain();
            else
                std::this_thread::yield();
        drain();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

private:
    std::function<void()> post_;
    std::barrier<> start_;
    std::atomic<bool> quit_{false};
    std::atomic<int> done_{0};
    std::vector<std::thread> threads_;
};

void BM_MutexVectorBaseline8Posters(benchmark::State& state) {
    MutexVectorQueue queue;
    Posters posters([&] { queue.Enqueue(&Work); });
    for (auto _ : state) posters.Round([&] { queue.Drain(); }, false);
    state.SetItemsProcessed(state.iterations() * kPerRound);
}
BENCHMARK(BM_MutexVectorBaseline8Posters)->UseRealTime();

void BM_Dispatcher8PostersThenDrain(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    Posters posters([] { game::ThreadDispatcher::Enqueue(&Work); });
    for (auto _ : state) posters.Round([&] { engine.StepFrame(); }, false);
    state.SetItemsProcessed(state.iterations() * kPerRound);
}
BENCHMARK(BM_Dispatcher8PostersThenDrain)->UseRealTime();

void BM_Dispatcher8PostersWhileDraining(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    Posters posters([] { game::ThreadDispatcher::Enqueue(&Work); });
    for (auto _ : state) posters.Round([&] { engine.StepFrame(); }, true);
    state.SetItemsProcessed(state.iterations() * kPerRound);
}
BENCHMARK(BM_Dispatcher8PostersWhileDraining)->UseRealTime();

// Interleaved rounds of the baseline and the dispatcher (8 posters, then one drain); medians.
void BM_DispatcherVsMutexVector(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    MutexVectorQueue queue;
    Posters baseline([&] { queue.Enqueue(&Work); });
    Posters dispatcher([] { game::ThreadDispatcher::Enqueue(&Work); });
    std::vector<double> base, ours;
    for (auto _ : state) {
        base.push_back(baseline.Round([&] { queue.Drain(); }, false));
        ours.push_back(dispatcher.Round([&] { engine.StepFrame(); }, false));
    }
    const double baseRate = kPerRound / Median(base), ourRate = kPerRound / Median(ours);
    state.counters["baseline_Mps"] = baseRate / 1e6;
    state.counters["dispatcher_Mps"] = ourRate / 1e6;
    state.counters["ratio"] = ourRate / baseRate;
}
BENCHMARK(BM_DispatcherVsMutexVector)->UseRealTime()->Iterations(31);

// Interleaved rounds of the plain lock-free list and the dispatcher (8 posters, then one drain).
void BM_DispatcherVsLockFreeList(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    LockFreeList list;
    Posters baseline([&] { list.Enqueue(&Work); });
    Posters dispatcher([] { game::ThreadDispatcher::Enqueue(&Work); });
    std::vector<double> base, ours;
    for (auto _ : state) {
        base.push_back(baseline.Round([&] { list.Drain(); }, false));
        ours.push_back(dispatcher.Round([&] { engine.StepFrame(); }, false));
    }
    const double baseRate = kPerRound / Median(base), ourRate = kPerRound / Median(ours);
    state.counters["baseline_Mps"] = baseRate / 1e6;
    state.counters["dispatcher_Mps"] = ourRate / 1e6;
    state.counters["ratio"] = ourRate / baseRate;
}
BENCHMARK(BM_DispatcherVsLockFreeList)->UseRealTime()->Iterations(31);

void BM_DispatcherMainThreadOnly(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    for (auto _ : state) {
        for (int i = 0; i < 8 * 1024; ++i) game::ThreadDispatcher::Enqueue(&Work);
        engine.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * 8 * 1024);
}
BENCHMARK(BM_DispatcherMainThreadOnly);

// An idle frame: the drain costs one atomic load when nothing was posted.
void BM_IdleFrameWithDispatcher(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    for (auto _ : state) engine.StepFrame();
}
BENCHMARK(BM_IdleFrameWithDispatcher);

// A frame that hands the clock to two simulated SDK workers, neither with anything due (a timer far
// ahead): what the city block's frame pays for the SDK stand-ins when they are idle.
void BM_IdleFrameHandsTheClockToTwoSdkWorkers(benchmark::State& state) {
    platform::SdkWorker ads("ads", platform::SdkWorker::TimeMode::Stepped);
    platform::SdkWorker mediation("mediation", platform::SdkWorker::TimeMode::Stepped);
    ads.PostAfter(std::chrono::hours(24), [] {});
    mediation.PostAfter(std::chrono::hours(24), [] {});
    platform::SteppedClock adsClock, mediationClock;
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        adsClock.AdvanceTo(now, ads);
        mediationClock.AdvanceTo(now, mediation);
    }
}
BENCHMARK(BM_IdleFrameHandsTheClockToTwoSdkWorkers);

}  // namespace
