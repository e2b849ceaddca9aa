// Cost of a frame of the shipped city with its street life on: fifty pedestrians walking the loop round
// the central block and the vehicle culling making its pass once a second, against the same city frame
// with the pedestrians put away and the culling switched off. One engine plays the first half of the
// frames with the street life and, after a settling pause, the second half without.
//
// The reported time is the mean of all frames; "with_us" and "without_us" are the two medians
// and "ratio" the first over the second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Timing.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "gameplay/world/Pedestrian.h"
#include "gameplay/world/PedestrianSpawner.h"
#include "gameplay/world/PedestrianSystemManager.h"
#include "gameplay/world/VehicleVisibilityManager.h"
#include "gameplay/world/Waypoint.h"

namespace {

using bench::Median;
using bench::Micros;

using namespace engine;
using game::PedestrianSystem::Pedestrian;

void BM_CityPedestrians(benchmark::State& state) {
    Content::SetRoot(CITYPATROL_CONTENT_DIR);
    std::string error;
    if (!Content::LoadProject(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::Options options;
    options.frameTime = 0.02f;
    Engine engine(std::move(options));
    if (!engine.Boot(SceneManager::GetBuildIndexByName("New Environment"))) {
        state.SkipWithError("the city did not load");
        return;
    }
    engine.RunFrames(10);
    // The street's own spawner would remove walkers leaving its zone: these fifty stay.
    if (auto* spawner = game::PedestrianSystem::PedestrianSpawner::Instance.get())
        spawner->destroyPediOnExit = false;
    auto* culling = FindObjectOfType<game::VehicleVisibilityManager>();
    auto* loop = FindObjectOfType<game::PedestrianSystem::PedestrianSystemManager>();
    auto walker = Resources::Load("Prefabs/Pedestrians/Walker");
    if (!culling || !loop || !walker || loop->waypointObjects.empty()) {
        state.SkipWithError("the city has no culling, pedestrian loop or walker");
        return;
    }
    std::vector<GameObject*> people;
    // Spread evenly round the loop, each heading for the waypoint ahead of it.
    const std::size_t n = loop->waypointObjects.size();
    for (int i = 0; i < 50; ++i) {
        const float along = static_cast<float>(i) * static_cast<float>(n) / 50.0f;
        const auto leg = static_cast<std::size_t>(along);
        auto* from = loop->waypointObjects[leg % n]->GetComponent<game::PedestrianSystem::Waypoint>();
        Transform* to = from->GetNextWaypoint();
        const Vector3 a = from->transform()->position(), b = to->position();
        GameObject* p = Instantiate(walker, Vector3::Lerp(a, b, along - static_cast<float>(leg)),
                                    Quaternion::LookRotation(b - a));
        p->GetComponent<Pedestrian>()->target.reset(to);
        people.push_back(p);
    }
    auto street = [&](bool on) {
        for (GameObject* p : people) p->SetActive(on);
        culling->set_enabled(on);
    };
    street(true);
    for (int i = 0; i < 100; ++i) engine.StepFrame();
    std::vector<double> with, without;
    const auto half = static_cast<std::size_t>(state.max_iterations / 2);
    for (auto _ : state) {
        if (with.size() < half) {
            with.push_back(Micros([&] { engine.StepFrame(); }));
            state.SetIterationTime(with.back() * 1e-6);
            if (with.size() == half) {
                street(false);
                for (int i = 0; i < 50; ++i) engine.StepFrame();
            }
        } else {
            without.push_back(Micros([&] { engine.StepFrame(); }));
            state.SetIterationTime(without.back() * 1e-6);
        }
    }
    const double w = Median(with), wo = Median(without);
    state.counters["with_us"] = w;
    state.counters["without_us"] = wo;
    state.counters["ratio"] = wo > 0 ? w / wo : 0.0;
}

BENCHMARK(BM_CityPedestrians)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
