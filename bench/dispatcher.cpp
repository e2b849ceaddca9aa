// Throughput of the kit's dispatcher: actions posted and run per second. Baseline: a plain
// single-threaded queue with no lock. Then the dispatcher posted from the main thread alone, and
// from 8 threads at once (posting only, drained after; and posting while frames drain).
#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "monetization/ThreadDispatcher.h"

namespace {

constexpr int kPerIteration = 8 * 1024;

std::atomic<long long> g_sink{0};
void Work() { g_sink.fetch_add(1, std::memory_order_relaxed); }

void BootWithDispatcher(engine::Engine& engine) {
    engine::SceneManager::SetBuildList({{"Bench", [](engine::Scene&, std::string*) { return true; }}});
    engine.Boot(0);
    game::ThreadDispatcher::Initialize();
}

void BM_SingleThreadQueueBaseline(benchmark::State& state) {
    std::deque<std::function<void()>> queue;
    for (auto _ : state) {
        for (int i = 0; i < kPerIteration; ++i) queue.push_back(&Work);
        while (!queue.empty()) {
            auto a = std::move(queue.front());
            queue.pop_front();
            if (a) a();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerIteration);
}
BENCHMARK(BM_SingleThreadQueueBaseline);

void BM_DispatcherMainThreadOnly(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    for (auto _ : state) {
        for (int i = 0; i < kPerIteration; ++i) game::ThreadDispatcher::Enqueue(&Work);
        engine.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * kPerIteration);
}
BENCHMARK(BM_DispatcherMainThreadOnly);

// 8 persistent posting threads; each iteration they post kPerIteration actions between them.
// concurrentDrain: the main thread steps frames (drains) while they post.
void EightPosters(benchmark::State& state, bool concurrentDrain) {
    constexpr int kThreads = 8;
    engine::Engine engine;
    BootWithDispatcher(engine);
    std::atomic<bool> quit{false};
    std::atomic<int> done{0};
    std::barrier start(kThreads + 1);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (;;) {
                start.arrive_and_wait();
                if (quit.load()) return;
                for (int i = 0; i < kPerIteration / kThreads; ++i) game::ThreadDispatcher::Enqueue(&Work);
                done.fetch_add(1);
            }
        });
    }
    for (auto _ : state) {
        done = 0;
        start.arrive_and_wait();
        if (concurrentDrain)
            while (done.load() < kThreads) engine.StepFrame();
        else
            while (done.load() < kThreads) std::this_thread::yield();
        engine.StepFrame();
    }
    quit = true;
    start.arrive_and_wait();
    for (auto& p : posters) p.join();
    state.SetItemsProcessed(state.iterations() * kPerIteration);
}

void BM_Dispatcher8PostersThenDrain(benchmark::State& state) { EightPosters(state, false); }
BENCHMARK(BM_Dispatcher8PostersThenDrain)->UseRealTime();

void BM_Dispatcher8PostersWhileDraining(benchmark::State& state) { EightPosters(state, true); }
BENCHMARK(BM_Dispatcher8PostersWhileDraining)->UseRealTime();

// An idle frame: the drain costs one atomic load when nothing was posted.
void BM_IdleFrameWithDispatcher(benchmark::State& state) {
    engine::Engine engine;
    BootWithDispatcher(engine);
    for (auto _ : state) engine.StepFrame();
}
BENCHMARK(BM_IdleFrameWithDispatcher);

}  // namespace
