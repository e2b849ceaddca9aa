/*
 * Runs the action inside a catch-all and picks one place to report a failure: analytics while the
 * kit's logs are off, the engine's error log while they are on.
 */
#include "monetization/SafeCallback.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "monetization/AdConstants.h"
#include "monetization/AnalyticsManager.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAppAnalytics.h"

namespace game {

void SafeCallback::Execute(const std::function<void()>& action) {
    // Calling an empty std::function would throw std::bad_function_call and be reported as a
    // failure.
    if (!action) return;
    try {
        action();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (!AdConstants::UseLogs()) {
            if (auto analytics = platform::ServiceRegistry::Get<platform::IAppAnalytics>())
                analytics->ReportError(error, "Dispatcher");
            // Leaves even when no analytics service is installed; the error is then dropped.
            return;
        }
        const std::string what = engine::Debug::Describe(error);
        // There may be no active scene; its name is then logged as empty.
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        engine::Debug::LogError("Dispatcher : Message = " + what +
                                ", Scene = " + (scene ? scene->name() : std::string()) +
                                ", AdPlacement = " + AnalyticsManager::PlacementName + ".\n");
        engine::Debug::LogException(what);
    }
}

}  // namespace game
