/*
 * Counts the scene loads reported on the trace and keeps the first failure's message, which
 * ScriptPlayer polls to end a run. One mutex guards both fields, in the listener and in the
 * getters.
 */
#include "SceneWatch.h"

#include "engine/core/Trace.h"

namespace app {

SceneWatch::SceneWatch() {
    engine::trace::SetListener([this](const nlohmann::json& r) {
        const auto& kind = r["kind"];
        if (kind == "scene_loaded") {
            std::lock_guard lock(mutex_);
            ++loaded_;
        } else if (kind == "scene_load_failed") {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = "scene '" + r.value("name", std::string()) +
                           "' failed to load: " + r.value("error", std::string());
        }
    });
}

// The listener captured a raw this, so it must go before the members do.
SceneWatch::~SceneWatch() { engine::trace::SetListener({}); }

int SceneWatch::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

std::optional<std::string> SceneWatch::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

}  // namespace app
