#pragma once
// A timeline of changes made to a scene at given steps, and the check that two runs through it (one world
// skipping work, one doing all of it) recorded the same words on every step.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using StepRecords = std::vector<std::vector<std::uint32_t>>;

template <class Scene>
struct Change {
    int step;
    const char* what;
    std::function<void(Scene&)> apply;
};

// Makes the changes due at this step, in their order; next is where the run stands in the list.
template <class Scene>
void ApplyDue(const std::vector<Change<Scene>>& changes, std::size_t& next, int step, Scene& scene) {
    while (next < changes.size() && changes[next].step == step) changes[next++].apply(scene);
}

// A difference names its step and the last change made before it.
template <class Scene>
void ExpectSameSteps(const StepRecords& a, const StepRecords& b, const std::vector<Change<Scene>>& changes) {
    ASSERT_EQ(a.size(), b.size());
    std::size_t next = 0;
    std::string last = "none yet";
    for (std::size_t step = 0; step < a.size(); ++step) {
        while (next < changes.size() && changes[next].step == static_cast<int>(step)) last = changes[next++].what;
        ASSERT_EQ(a[step], b[step]) << "step " << step << ", last change: " << last;
    }
}

}  // namespace physics_test
