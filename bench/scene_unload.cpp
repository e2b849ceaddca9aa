// Building a scene of N objects and unloading it again (a single-mode load of an empty scene), in
// interleaved rounds; the counters give both times and unload/build, which must stay flat as N grows.
// A single Destroy of one object in a scene of N is timed too: its cost must not grow with N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Timing.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace {

using bench::Median;

class Part final : public engine::Component {
public:
    void OnDestroy() override { ++destroyed; }
    static inline long long destroyed = 0;
};

// n objects: roots with nine children each, every object with one component.
engine::ScenePopulator Populate(int n) {
    return [n](engine::Scene&, std::string*) {
        engine::GameObject* root = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* g = engine::GameObject::Create("Part");
            g->AddComponent<Part>();
            if (i % 10 == 0)
                root = g;
            else
                g->transform()->SetParent(root->transform());
        }
        return true;
    };
}

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SceneBuildAndUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::SceneManager::SetBuildList({{"Full", Populate(n)}, {"Empty", {}}});
    std::vector<double> build, unload;
    for (auto _ : state) {
        build.push_back(Seconds([&] { engine::SceneManager::LoadNow(0); }));
        unload.push_back(Seconds([&] { engine::SceneManager::LoadNow(1); }));
    }
    const double b = Median(build), u = Median(unload);
    state.counters["build_ms"] = b * 1e3;
    state.counters["unload_ms"] = u * 1e3;
    state.counters["unload_per_build"] = b > 0 ? u / b : 0;
}

// Destroying one root (and its nine children) out of a scene of n objects, then the end of the frame.
void BM_DestroyOneInSceneOf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::SceneManager::SetBuildList({{"Full", Populate(n)}});
    engine::SceneManager::LoadNow(0);
    engine.RunFrames(2);  // past the first pass that drops unused callbacks
    std::vector<engine::GameObject*> roots = engine.activeScene()->GetRootGameObjects();
    size_t next = roots.size() / 2;
    std::vector<double> times;
    for (auto _ : state) {
        if (next >= roots.size()) {
            state.PauseTiming();
            engine::SceneManager::LoadNow(0);
            engine.RunFrames(2);
            roots = engine.activeScene()->GetRootGameObjects();
            next = roots.size() / 2;
            state.ResumeTiming();
        }
        engine::GameObject* victim = roots[next++];
        times.push_back(Seconds([&] {
            engine::Destroy(victim);
            engine.StepFrame();
        }));
    }
    state.counters["destroy_us"] = Median(times) * 1e6;
}

BENCHMARK(BM_SceneBuildAndUnload)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyOneInSceneOf)->Arg(1000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
