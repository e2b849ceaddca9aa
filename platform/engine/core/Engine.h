#pragma once
// The frame loop and the owner of scenes, per-callback lists, delayed calls and coroutines.
// One Engine at a time; the game's static APIs (Time, SceneManager, Destroy, ...) reach it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackLists.h"
#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class KeyValueStore;

// Per-engine subsystems that hook into the frame: physics, navigation, presentation.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void LateFrame() {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

class Engine {
public:
    struct Options {
        float frameTime = 1.0f / 60.0f;  // virtual clock step per frame
        std::unique_ptr<Clock> clock;    // default: a VirtualClock
        int seed = 0;
        KeyValueStore* store = nullptr;  // saved progress; default: a fresh in-memory store
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Opens build index 0 (or the given one) right away.
    bool Boot(int buildIndex = 0);

    // One frame, with the real time the clock reports since the last frame.
    void Frame();
    // Advances a virtual clock by one frame time, then runs the frame.
    void StepFrame();
    void RunFrames(int n);
    void RunSeconds(float seconds);
    // Steps until pred holds or maxFrames pass; returns whether pred held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 100000);

    float frameTime() const { return frameTime_; }
    void set_frameTime(float s) { frameTime_ = s; }
    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
    long long frameCount() const { return frameCount_; }
    double gameTime() const { return gameTime_; }
    double realTime() const;

    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    // Where GameObject::Create puts new objects.
    Scene* targetScene();

    // Systems keyed by type; created on first use by the layer that owns them.
    template <class T>
    T* GetSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T* AddSystem(std::unique_ptr<T> s) {
        T* p = s.get();
        systemOrder_.push_back(p);
        systems_[std::type_index(typeid(T))] = std::move(s);
        return p;
    }

    // Desktop front end: called once a frame before end-of-frame coroutines.
    std::function<void()> presentHook;
    bool quitRequested = false;

    // --- object lifecycle (used by GameObject, Component and the content loader) ---
    void Destroy(Object* obj, float delay = 0.0f);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* go);
    // Moves ownership of go's hierarchy to another scene (reparenting across scenes).
    void MoveToScene(GameObject* go, Scene* scene);
    // While constructing, new objects and components get no callbacks; Activate runs them after.
    void BeginConstruction() { ++constructing_; }
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool constructing() const { return constructing_ > 0; }

    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* go, bool nowActive);
    void OnEnabledChanged(Component* c, bool enabled);

    // --- delayed calls ---
    void Invoke(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(Component* owner, std::string_view name, bool all);
    bool IsInvoking(const Component* owner, std::string_view name, bool any) const;

    // --- coroutines ---
    CoroutineHandle StartCoroutine(Component* owner, Coroutine co);
    void StopCoroutine(const CoroutineHandle& h);
    void StopAllCoroutines(Component* owner);
    bool StartNested(CoroutineState* parent, Coroutine::Handle child);
    void SetWait(CoroutineState* s, WaitKind kind, double value, std::function<bool()> pred,
                 std::shared_ptr<AsyncOperation> op);
    void WaitOnHandle(CoroutineState* s, std::weak_ptr<CoroutineState> target);

    // --- scene switching (SceneManager) ---
    bool SwitchToScene(int buildIndex, const std::string& name, const ScenePopulator& populate);
    std::vector<Scene*> loadedScenes() const;

private:
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool stopCoroutines);
    WaitClock waitClock() const { return {frameCount_, gameTime_, realTime()}; }
    void ProcessDestroys();
    void DestroyNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroySceneObjects(Scene& scene);
    void FixedSteps();

    float frameTime_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<KeyValueStore> ownedStore_;
    double lastReal_ = 0;
    double startReal_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double levelLoadTime_ = 0;
    long long frameCount_ = 0;
    int constructing_ = 0;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> limbo_;  // objects created with no scene loaded yet
    Scene* constructionScene_ = nullptr;  // where a loading scene's objects go

    CallbackLists lists_;
    DelayedCalls invokes_;
    CoroutineScheduler coroutines_;
    DestroyQueue destroys_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;

    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
};

// The engine's free functions, as the game calls them.
void Destroy(Object* obj, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
    Destroy(static_cast<Object*>(r.get()), delay);
}
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : Engine::Current().loadedScenes()) {
        for (auto& g : s->objects()) {
            if (g->IsDestroyRequested()) continue;
            if (!includeInactive && !g->activeInHierarchy()) continue;
            for (T* c : g->GetComponents<T>()) out.push_back(c);
        }
    }
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
}  // namespace engine
