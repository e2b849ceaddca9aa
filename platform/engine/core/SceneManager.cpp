/*
 * Collects scene load requests and turns them into at most one switch at each end of frame.
 * LoadScene only records an index and LoadSceneAsync queues an operation; ProcessEndOfFrame
 * advances the operations, picks one target and hands it to the Engine. LoadNow skips this queue
 * and switches at once. The build list, progress model and outstanding requests live in one static
 * State, and a scene's index is its position in that list.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
struct State {
    std::vector<SceneEntry> build;
    std::function<float(int)> model;
    int pendingIndex = -1;  // plain load requested this frame
    std::vector<std::shared_ptr<AsyncOperation>> async;
};
State& S() {
    // Built on first use, so it is ready even when another static's initialiser calls in.
    static State s;
    return s;
}
// The request itself reads 0, and the first end of frame already gives 0.9, the ready mark.
float DefaultModel(int frames) { return frames == 0 ? 0.0f : 0.9f; }
}  // namespace

void SceneManager::Reset() {
    // Taken out first because the assignment below replaces the whole State, including the
    // progress model and the outstanding loads.
    auto build = std::move(S().build);
    S() = State{};
    S().build = std::move(build);  // the build list is configuration, not state
    activeSceneChanged.Clear();
    sceneLoaded.Clear();
}

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { S().build = std::move(entries); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

int SceneManager::GetBuildIndexByName(const std::string& name) {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < S().build.size(); ++i)
        if (S().build[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    if (index < 0 || index >= sceneCountInBuildSettings()) return "";
    return S().build[static_cast<size_t>(index)].name;
}

void SceneManager::SetAsyncProgressModel(std::function<float(int)> model) { S().model = std::move(model); }

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

bool SceneManager::LoadScene(const std::string& name) {
    int idx = GetBuildIndexByName(name);
    if (idx < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build list.");
        return false;
    }
    return LoadScene(idx);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list.");
        return false;
    }
    // A later call in the same frame overwrites this one, so the last valid request wins.
    S().pendingIndex = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int idx = GetBuildIndexByName(name);
    if (idx < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build list.");
        return nullptr;
    }
    return LoadSceneAsync(idx);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = buildIndex;
    float p = (S().model ? S().model : DefaultModel)(0);
    // Capped at 0.9 whatever the model returns, since 1 is reserved for a finished switch.
    op->progress_ = std::min(p, 0.9f);
    S().async.push_back(op);
    return op;
}

bool SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list.");
        return false;
    }
    auto& e = S().build[static_cast<size_t>(buildIndex)];
    return Engine::Current().SwitchToScene(buildIndex, e.name, e.populate);
}

void SceneManager::ProcessEndOfFrame() {
    State& st = S();
    // Async loads advance between frames; the first one ready and allowed switches.
    std::shared_ptr<AsyncOperation> activate;
    for (auto& op : st.async) {
        if (op->done_ || op->cancelled_) continue;
        // Counted before the model is asked, so the first end of frame after the request passes 1,
        // not 0.
        ++op->framesElapsed_;
        float p = (st.model ? st.model : DefaultModel)(op->framesElapsed_);
        // Progress never falls and never passes 0.9: model values 0.5, 0.3, 1.0 give 0.5, 0.5,
        // 0.9.
        op->progress_ = std::min(std::max(op->progress_, p), 0.9f);
        // The earliest request wins when several are ready, while the later ones still advance.
        // One held back by allowSceneActivation stays in the list and is tested again next frame.
        if (!activate && op->progress_ >= 0.9f && op->allowSceneActivation) activate = op;
    }
    int index = -1;
    // A plain load goes before a ready async one. The index is cleared before the switch, so a
    // LoadScene made during the switch is kept for the next end of frame.
    if (st.pendingIndex >= 0) {
        index = st.pendingIndex;
        st.pendingIndex = -1;
    } else if (activate) {
        index = activate->sceneIndex_;
    }
    if (index < 0) return;
    // A single-mode load supersedes every other load in flight.
    auto ops = std::move(st.async);
    // Emptied before the switch, so an operation requested while it runs enters a fresh list and
    // is not finished by the loop below.
    st.async.clear();
    auto& e = st.build[static_cast<size_t>(index)];
    bool ok = Engine::Current().SwitchToScene(index, e.name, e.populate);
    // The loads it supersedes end with it, so a sequence waiting on one of them goes on.
    for (auto& op : ops) {
        // Success finishes every operation taken from the list, whichever scene it asked for;
        // failure cancels them.
        if (ok) {
            op->progress_ = 1.0f;
            op->done_ = true;
        } else if (!op->done_) {
            op->cancelled_ = true;
        }
    }
}

}  // namespace engine
