// Per-frame cost of the engine loop with many objects. The Update work (one component whose Update adds
// the frame's delta time to a float field) is timed next to a plain virtual call over an array of
// objects doing the same, in interleaved rounds of the same run; the counters give both per object and
// their ratio. Idle components must cost next to nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "Timing.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

using bench::Median;

class Idle final : public engine::Component {};

class Adder final : public engine::Component {
public:
    void Update() override { value += engine::Time::deltaTime; }
    float value = 0.0f;
};

// The baseline: objects as large as the component with the field at their end as in the component, each
// on its own allocation, one virtual call each.
class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
class PlainAdder final : public Updatable {
public:
    void Update() override { value += engine::Time::deltaTime; }
    char padding[sizeof(Adder) - sizeof(void*) - sizeof(float)];
    float value = 0.0f;
};
static_assert(sizeof(PlainAdder) == sizeof(Adder));
// The same without the padding: what a walk over packed objects costs.
class PackedAdder final : public Updatable {
public:
    void Update() override { value += engine::Time::deltaTime; }
    float value = 0.0f;
};

bool BootWith(engine::Engine& engine, int idle, int updating, std::vector<Adder*>* adders = nullptr) {
    engine::SceneManager::SetBuildList(
        {{"Bench", [idle, updating, adders](engine::Scene&, std::string*) {
              for (int i = 0; i < idle; ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
              for (int i = 0; i < updating; ++i) {
                  auto* a = engine::GameObject::Create("Adder")->AddComponent<Adder>();
                  if (adders) adders->push_back(a);
              }
              return true;
          }}});
    if (!engine.Boot(0)) return false;
    engine.RunFrames(2);  // Start, and the first pass that drops unused callbacks
    return true;
}

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class T>
std::vector<std::unique_ptr<Updatable>> MakeObjects(int n) {
    std::vector<std::unique_ptr<Updatable>> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<T>());
    return v;
}

void Walk(const std::vector<std::unique_ptr<Updatable>>& objects) {
    for (const auto& o : objects) o->Update();
}

// One engine frame against one baseline walk per round; per object times are medians over rounds. With a
// second argument of 1 the objects are called in a shuffled order, not the order they were made in: the
// engine's by enabling them again in that order, the baselines by walking their arrays in it.
void BM_UpdateVsVirtualCall(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool shuffled = state.range(1) != 0;
    engine::Engine engine;
    std::vector<Adder*> adders;
    if (!BootWith(engine, 0, n, &adders)) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    auto plain = MakeObjects<PlainAdder>(n);
    auto packed = MakeObjects<PackedAdder>(n);
    if (shuffled) {
        std::vector<size_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), size_t{0});
        std::shuffle(order.begin(), order.end(), std::mt19937(23));
        for (size_t i : order) {
            adders[i]->set_enabled(false);
            adders[i]->set_enabled(true);
        }
        engine.StepFrame();  // the lists close their gaps at the frame's end
        auto reorder = [&order](std::vector<std::unique_ptr<Updatable>>& v) {
            std::vector<std::unique_ptr<Updatable>> out;
            out.reserve(v.size());
            for (size_t i : order) out.push_back(std::move(v[i]));
            v = std::move(out);
        };
        reorder(plain);
        reorder(packed);
    }
    std::vector<double> frame, sized, compact;
    for (auto _ : state) {
        frame.push_back(Seconds([&] { engine.StepFrame(); }));
        sized.push_back(Seconds([&] { Walk(plain); }));
        compact.push_back(Seconds([&] { Walk(packed); }));
    }
    const double perObject = 1e9 / n;
    const double f = Median(frame) * perObject, s = Median(sized) * perObject, c = Median(compact) * perObject;
    state.counters["engine_ns"] = f;
    state.counters["virtual_ns"] = s;
    state.counters["ratio"] = s > 0 ? f / s : 0;
    state.counters["packed_ns"] = c;
    state.counters["ratio_packed"] = c > 0 ? f / c : 0;
}

// `idle` objects with an idle component and `ticking` objects with an Update; time per whole frame.
void RunFrames(benchmark::State& state, int idle, int ticking) {
    engine::Engine engine;
    if (!BootWith(engine, idle, ticking)) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    for (auto _ : state) engine.StepFrame();
    state.counters["objects"] = idle + ticking;
}

void BM_FrameIdleComponents(benchmark::State& s) { RunFrames(s, static_cast<int>(s.range(0)), 0); }
void BM_FrameIdleAndUpdating(benchmark::State& s) {
    RunFrames(s, static_cast<int>(s.range(0)), static_cast<int>(s.range(0)));
}

BENCHMARK(BM_UpdateVsVirtualCall)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"objects", "shuffled"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleAndUpdating)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
