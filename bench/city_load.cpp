// Loading the city, from process start to its first frame: the game run headless into the city for one
// frame, baking its navigation mesh (no cache) against reading it from a warm cache, in interleaved rounds.
// "ratio" is the cached load's median over the baking one's. The game is the citypatrol beside this
// benchmark in the build folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Timing.h"

namespace {

using bench::Median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_CityLoad(benchmark::State& state) {
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "citypatrol";
    if (!fs::exists(game)) {
        state.SkipWithError("no citypatrol beside the benchmark");
        return;
    }
    const fs::path cache = fs::temp_directory_path() / ("bench-navcache-" + std::to_string(::getpid()));
    std::string run = "'";
    run += game.string();
    run += "' --headless --scene 'New Environment' --seconds 0.02 --content '";
    run += CITYPATROL_CONTENT_DIR;
    run += "' >/dev/null 2>&1";
    const std::string baking = "CITYPATROL_NAVMESH_CACHE= " + run;
    std::string cached = "CITYPATROL_NAVMESH_CACHE='";
    cached += cache.string();
    cached += "' ";
    cached += run;
    auto millis = [](const std::string& command) {
        const auto start = Clock::now();
        const int rc = std::system(command.c_str());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return rc == 0 ? ms : -1.0;
    };
    if (millis(cached) < 0) {  // also fills the cache
        state.SkipWithError("the game did not load the city");
        return;
    }
    std::vector<double> bakes, loads;
    for (auto _ : state) {
        bakes.push_back(millis(baking));
        loads.push_back(millis(cached));
        state.SetIterationTime((bakes.back() + loads.back()) * 1e-3);
    }
    fs::remove_all(cache);
    const double b = Median(bakes), l = Median(loads);
    state.counters["baking_ms"] = b;
    state.counters["cached_ms"] = l;
    state.counters["ratio"] = b > 0 ? l / b : 0.0;
}

BENCHMARK(BM_CityLoad)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
