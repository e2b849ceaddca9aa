#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// Fills a freshly created scene with its objects; returns false with an error naming file,
// object path and field when the content is broken.
using ScenePopulator = std::function<bool(Scene& scene, std::string* error)>;

struct SceneEntry {
    std::string name;
    ScenePopulator populate;
};

class AsyncOperation {
public:
    // Stops at exactly 0.9f while activation is held; 1 once the scene is switched.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    struct Awaiter {
        std::shared_ptr<AsyncOperation> op;
        bool await_ready() const noexcept { return op->done_; }
        void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::Async, 0, {}, op); }
        void await_resume() const noexcept {}
    };

private:
    friend class SceneManager;
    int sceneIndex_ = -1;
    int framesElapsed_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool cancelled_ = false;
};

inline AsyncOperation::Awaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    return AsyncOperation::Awaiter{op};
}

class SceneManager {
public:
    // The build list: index 0 is opened at boot.
    static void SetBuildList(std::vector<SceneEntry> entries);
    static int sceneCountInBuildSettings();
    static int GetBuildIndexByName(const std::string& name);  // -1 when not in the build
    static std::string GetSceneNameByBuildIndex(int index);

    // Single mode: the old scene goes at the end of this frame, before the new scene's Awake.
    // Unknown names and indices are logged and ignored; returns false for them.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    // Returns none for a scene that is not in the build.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();

    // Progress of async loads by frames since the request (0 = at the request). The default
    // finishes loading by the end of the requesting frame.
    static void SetAsyncProgressModel(std::function<float(int framesElapsed)> model);

    // (previous, next)
    static inline Event<SceneInfo, SceneInfo> activeSceneChanged;
    static inline Event<SceneInfo> sceneLoaded;

    // Engine side.
    static void ProcessEndOfFrame();
    static void Reset();
    static bool LoadNow(int buildIndex);  // immediate load (boot)
};

}  // namespace engine
