// Cost of one physics step on a city block: ground, ten buildings, five cars driving in circles on four
// wheels each, and a hundred loose crates. The step is the whole fixed-step work of the physics system:
// code changes into the world, Bullet's step with the wheels, poses back to Transforms, callbacks.
#include <benchmark/benchmark.h>

#include <string>

#include "CityBlock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "physics/PhysicsSystem.h"

namespace {

using namespace engine;
using bench::Build;
using bench::CityBlock;

template <bool kKeepAwake>
void StepCityBlock(benchmark::State& state) {
    Engine engine;
    CityBlock city;
    SceneManager::SetBuildList({{"Bench", [&city](Scene&, std::string*) {
                                     city = Build();
                                     return true;
                                 }}});
    engine.Boot(0);
    PhysicsSystem& physics = PhysicsSystem::Current();
    for (int i = 0; i < 100; ++i) physics.FixedStep(0.02f);  // cars rolling, crates settled
    for (auto _ : state) {
        if constexpr (kKeepAwake)
            for (Rigidbody* rb : city.crates) rb->WakeUp();
        physics.FixedStep(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(city.crates.size() + 5);
    state.counters["wheels"] = static_cast<double>(city.wheels.size());
}

void BM_PhysicsStepCityBlock(benchmark::State& s) { StepCityBlock<false>(s); }
void BM_PhysicsStepCityBlockAllAwake(benchmark::State& s) { StepCityBlock<true>(s); }

BENCHMARK(BM_PhysicsStepCityBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCityBlockAllAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
