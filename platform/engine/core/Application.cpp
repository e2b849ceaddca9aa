/*
 * Carries out the application calls that do more than read a setting, and registers
 * Application::Reset with the static reset mechanism.
 */
#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
    if (openUrlHandler)
        openUrlHandler(url);
    else
        trace::Emit("open_url", {{"url", url}});
}

void Application::Quit() {
    if (Engine* e = Engine::TryCurrent()) e->quitRequested = true;
}

void Application::Reset() {
    isPlaying = true;
    isFocused = true;
    openUrlHandler = nullptr;
    QualitySettings::level_ = 2;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    // With the six default names, 9 becomes 5 and -1 becomes 0. The list must not be empty, since
    // clamp needs an upper bound no lower than 0.
    level_ = std::clamp(index, 0, static_cast<int>(names.size()) - 1);
    trace::Emit("quality_level", {{"level", level_}, {"expensive", applyExpensiveChanges}});
}

namespace {
StaticReset g_reset([] { Application::Reset(); });
}

}  // namespace engine
