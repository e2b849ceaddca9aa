#pragma once
// Watches the trace for scene loads while it lives: how many scenes loaded, and the first one
// that failed, which ends the run.
#include <mutex>
#include <optional>
#include <string>

namespace app {

class SceneWatch {
public:
    SceneWatch();
    ~SceneWatch();
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

    int loaded() const;
    // "scene 'NAME' failed to load: why" for the first failure, if any.
    std::optional<std::string> failure() const;

private:
    mutable std::mutex mutex_;
    int loaded_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace app
