/*
 * Drives the game: it holds the scenes, callback lists, delayed calls, sequences and destroy
 * requests, and takes them through each frame in a fixed order. StepFrame advances a virtual clock
 * and calls Frame, which publishes the times, runs the callbacks and waits, and leaves destroys
 * and scene switches for the end. Activation pairs Awake and OnEnable with a place in the callback
 * lists, and destroying undoes that before memory is freed. While a scene is under construction
 * these callbacks are held back. One engine exists at a time, reached through Current().
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// An inactive child is left out with everything below it, because switching an ancestor does not
// change whether that part is active. The object passed in is taken without a check, so this
// serves switching off as well.
void CollectActiveSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children())
        if (c->gameObject()->activeSelf()) CollectActiveSubtree(c->gameObject(), out);
}
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : frameTime_(options.frameTime), clock_(std::move(options.clock)) {
    assert(!g_current && "one Engine at a time");
    g_current = this;
    if (!clock_) clock_ = std::make_unique<VirtualClock>();
    ResetStatics();
    Time::Reset();
    SceneManager::Reset();
    Random::InitState(options.seed);
    // PlayerPrefs works on a plain pointer, so the engine keeps the fallback store itself; what is
    // saved there lasts only as long as the engine.
    if (!options.store) {
        ownedStore_ = std::make_unique<MemoryKeyValueStore>();
        options.store = ownedStore_.get();
    }
    PlayerPrefs::SetStore(options.store);
    // Both start at the same reading, so the first frame's delta runs from the construction of the
    // engine.
    startReal_ = lastReal_ = clock_->Now();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->loaded_ = true;
    trace::SetClock(0.0f, 0);
}

Engine::~Engine() {
    // Objects go first, while the sequences, delayed calls and systems their callbacks may use
    // still exist.
    for (Scene* s : loadedScenes()) DestroySceneObjects(*s);
    coroutines_.Clear();
    invokes_.Clear();
    active_.reset();
    persistent_.reset();
    limbo_.reset();
    systemOrder_.clear();
    systems_.clear();
    ResetStatics();
    SceneManager::Reset();
    PlayerPrefs::SetStore(nullptr);
    // Cleared last, so callbacks that run during the teardown can still call Current().
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine");
    return *g_current;
}
Engine* Engine::TryCurrent() { return g_current; }

double Engine::realTime() const { return clock_->Now() - startReal_; }

// New objects go to the scene under construction, else to the active one. Before there is either,
// they go to a nameless scene made on demand, which the next successful switch destroys.
Scene* Engine::targetScene() {
    if (constructionScene_) return constructionScene_;
    if (active_) return active_.get();
    if (!limbo_) {
        limbo_ = std::make_unique<Scene>("", -1);
        limbo_->loaded_ = true;
    }
    return limbo_.get();
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (persistent_) out.push_back(persistent_.get());
    if (limbo_) out.push_back(limbo_.get());
    return out;
}

bool Engine::Boot(int buildIndex) { return SceneManager::LoadNow(buildIndex); }

// ---------------------------------------------------------------- frame loop

void Engine::StepFrame() {
    if (auto* vc = virtualClock()) vc->Advance(frameTime_);
    Frame();
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) StepFrame();
}

void Engine::RunSeconds(float seconds) {
    // The small allowance keeps rounding from adding a frame: with a virtual clock and a frame
    // time of 0.25, one second takes four frames.
    double end = realTime() + seconds - kTimeEpsilon;
    while (realTime() < end && !quitRequested) StepFrame();
}

// The predicate is tested before each frame and once more after the last, so no frame runs if it
// holds from the start.
bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        StepFrame();
    }
    return pred();
}

void Engine::Frame() {
    double now = clock_->Now();
    // A clock that steps back counts as no time passed, so game time does not run backwards
    // through it.
    double realDt = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    ++frameCount_;
    float unscaledDt = static_cast<float>(realDt);
    // The cap comes before the scale: with a maximum of 0.1 and a scale of 2, a real gap of 0.5
    // gives 0.2. The unscaled delta keeps the full 0.5.
    float dt = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale;
    // Summed in double and narrowed to float only when published, so small deltas are not lost in
    // a long run.
    gameTime_ += dt;
    unscaledTime_ += unscaledDt;
    Time::frameCount = static_cast<int>(frameCount_);
    Time::unscaledDeltaTime = unscaledDt;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(gameTime_);
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    Time::realtimeSinceStartup = static_cast<float>(realTime());
    Time::timeSinceLevelLoad = static_cast<float>(gameTime_ - levelLoadTime_);
    // At a time scale of 0 game time stands still, so the trace gets the real time as well; -1 is
    // passed otherwise.
    trace::SetClock(Time::time, frameCount_, Time::timeScale == 0.0f ? realTime() : -1.0);

    // 1. fixed steps
    lists_.RunStarts();
    FixedSteps();
    // 2. Start, then the touches' presses, then Update
    lists_.RunStarts();
    // Starts were run a second time just above because a fixed step may have enabled further
    // components.
    ProcessTouches();
    lists_.Run(CallbackLists::kUpdate);
    // 3. delayed calls, then coroutines waiting on the frame or on seconds
    invokes_.RunDue(gameTime_);
    coroutines_.ResumeFrameWaits(waitClock());
    // 4. LateUpdate
    lists_.Run(CallbackLists::kLate);
    for (EngineSystem* s : systemOrder_) s->LateFrame();
    // 5. presentation, end of frame, destroys, scene switches
    if (presentHook) presentHook();
    coroutines_.ResumeWaiting(WaitKind::EndOfFrame);
    // Destroys come before the scene switch, so objects already asked to go are handled while
    // their own scene is still active.
    ProcessDestroys();
    SceneManager::ProcessEndOfFrame();
    Input::EndFrame();
    // The frame's walks over the lists and sequences are over, so removing entries disturbs none
    // of them.
    lists_.Compact();
    coroutines_.DropFinished();
}

void Engine::FixedSteps() {
    const float frameDt = Time::deltaTime;
    // Runs as many whole steps as fit and carries the rest over. With a step of 0.02, fixed time
    // 1.00 and game time 1.05, it steps to 1.02 and 1.04, and 0.01 is left for a later frame.
    while (fixedTime_ + Time::fixedDeltaTime <= gameTime_ + kTimeEpsilon) {
        fixedTime_ += Time::fixedDeltaTime;
        Time::fixedTime = static_cast<float>(fixedTime_);
        // Callbacks in a step see the step's time and length; the frame's own values are put back
        // after the loop, for Update.
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        lists_.Run(CallbackLists::kFixed);
        for (EngineSystem* s : systemOrder_) s->FixedStep(Time::fixedDeltaTime);
        coroutines_.ResumeWaiting(WaitKind::FixedStep);
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDt;
    Time::time = static_cast<float>(gameTime_);
}

// ---------------------------------------------------------------- activation

void Engine::OnComponentAttached(Component* c) {
    // During construction nothing is called yet: the finished tree is activated as a whole
    // afterwards.
    if (constructing()) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    // Set before the call, so an activation triggered from inside Awake does not run it a second
    // time.
    c->awoken_ = true;
    CallGuarded(go, "Awake", [c] { c->Awake(); });
    // Everything is checked again, because Awake may have disabled the component, switched its
    // object off or asked for its destruction.
    if (c->enabled_ && !c->onEnableCalled_ && go->activeInHierarchy() && !c->IsDestroyRequested())
        EnableComponent(c);
}

void Engine::OnActiveChanged(GameObject* go, bool nowActive) {
    // Collected before any callback runs, since callbacks may rearrange the children being walked.
    std::vector<GameObject*> objs;
    CollectActiveSubtree(go, objs);
    for (GameObject* g : objs) {
        if (nowActive)
            Activate(g);
        else
            Deactivate(g);
    }
}

void Engine::Activate(GameObject* go) {
    go->everActivated_ = true;
    // Walked by index with the size read anew, because Awake and OnEnable may add components and
    // move the vector's storage.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->IsDestroyRequested()) continue;
        // An earlier callback switched the object off; the remaining components wait for the next
        // activation.
        if (!go->activeInHierarchy()) return;
        if (!c->awoken_) {
            c->awoken_ = true;
            CallGuarded(go, "Awake", [c] { c->Awake(); });
        }
        if (c->enabled_ && !c->onEnableCalled_ && go->activeInHierarchy()) EnableComponent(c);
    }
}

void Engine::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->onEnableCalled_) DisableComponent(c, false);
        // Switching an object off ends its sequences, even those of disabled components. Disabling
        // just a component, as OnEnabledChanged does, leaves them running.
        StopAllCoroutines(c);
    }
}

void Engine::EnableComponent(Component* c) {
    // Marks that an OnDisable is owed, and is set before the callback so that a nested switch does
    // not enable twice.
    c->onEnableCalled_ = true;
    lists_.Register(c);
    lists_.QueueStart(c);
    CallGuarded(c->gameObject(), "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c, bool stopCoroutines) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    lists_.Unregister(c);
    CallGuarded(c->gameObject(), "OnDisable", [c] { c->OnDisable(); });
    if (stopCoroutines) StopAllCoroutines(c);
}

void Engine::OnEnabledChanged(Component* c, bool enabled) {
    GameObject* go = c->gameObject();
    // On an inactive object, or before Awake, the change has no effect yet; Activate reads
    // enabled_ when the time comes.
    if (!go || !c->awoken_ || !go->activeInHierarchy() || constructing()) return;
    if (enabled && !c->onEnableCalled_)
        EnableComponent(c);
    else if (!enabled)
        DisableComponent(c, false);
}

void Engine::EndConstruction(const std::vector<GameObject*>& roots) {
    assert(constructing_ > 0);
    --constructing_;
    // Constructions may nest, and only the end of the outermost one activates its roots.
    if (constructing_ > 0) return;
    for (GameObject* r : roots)
        if (r && r->activeInHierarchy()) OnActiveChanged(r, true);
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // A delayed request does not mark the object, which counts as alive until its time comes. A
    // delay of zero or less goes the direct way.
    if (delay > 0.0f) {
        destroys_.RequestAt(obj, gameTime_ + delay);
        return;
    }
    // An object already marked is not queued twice.
    if (obj->IsDestroyRequested()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the Transform component is not allowed: destroy the GameObject instead.");
        return;
    }
    obj->MarkDestroyRequested();
    destroys_.Request(obj);
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (dynamic_cast<Transform*>(obj)) return;
    obj->MarkDestroyRequested();
    DestroyNow(obj);
}

void Engine::ProcessDestroys() {
    // Due requests pass through Destroy to get its checks and mark, then join the batch drained
    // below. A target that is gone by now is ignored there.
    for (auto& r : destroys_.TakeDue(gameTime_)) Destroy(r.get(), 0.0f);
    while (destroys_.hasPending())
        for (auto& r : destroys_.TakePending())
            if (Object* o = r.get()) DestroyNow(o);
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

// Goes from the callbacks to the memory: OnDisable, the end of sequences and delayed calls, then
// OnDestroy, which only a component that had its Awake receives. The component is freed last, when
// its entry is erased from the object.
void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c->onEnableCalled_) DisableComponent(c, false);
    StopAllCoroutines(c);
    CancelInvoke(c, "", true);
    if (c->awoken_) CallGuarded(go, "OnDestroy", [c] { c->OnDestroy(); });
    lists_.Unregister(c);
    c->anchor()->object = nullptr;
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// Works in passes over the whole subtree: mark, call back, cut the anchors, unlink from the parent
// or scene, free. No object of the subtree is freed here before the callbacks of all have run, so
// OnDestroy can still reach parents and children.
void Engine::DestroyGameObjectNow(GameObject* root) {
    std::vector<GameObject*> objs;
    CollectSubtree(root, objs);
    for (GameObject* g : objs) g->MarkDestroyRequested();
    for (GameObject* g : objs) {
        // Each component of the object is disabled before the first OnDestroy on it runs.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->onEnableCalled_) DisableComponent(c, false);
            StopAllCoroutines(c);
            CancelInvoke(c, "", true);
        }
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) CallGuarded(g, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // The anchors are cleared only after the last callback, so references into the subtree hold
    // until then.
    for (GameObject* g : objs) {
        for (auto& c : g->components_) {
            lists_.Unregister(c.get());
            c->anchor()->object = nullptr;
        }
        g->anchor()->object = nullptr;
    }
    Scene* scene = root->scene();
    // A child is listed by its parent and a root by its scene, so just one of the two lists has to
    // forget it.
    if (Transform* p = root->transform()->parent())
        std::erase(p->children_, root->transform());
    else if (scene)
        scene->RemoveRoot(root);
    root->transform()->parent_ = nullptr;
    root->transform()->MarkChanged();
    // Children first, so no transform outlives the parent it points at.
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
        if (Scene* s = (*it)->scene()) s->TakeObject(*it).reset();
}

void Engine::DestroySceneObjects(Scene& scene) {
    // OnDisable/OnDestroy may make new objects in the dying scene (effects, lazy singletons): they go
    // too, with their callbacks. The passes are bounded in case every OnDestroy makes another object.
    for (int pass = 0; pass < 16 && !scene.roots().empty(); ++pass) {
        // A copy, because destroying a root takes it off the scene's own list.
        auto roots = scene.roots();
        for (GameObject* r : roots)
            if (r->anchor()->object) DestroyGameObjectNow(r);
    }
    // Whatever is left (made endlessly, or hung under a dying parent) must not stay in the frame lists.
    for (auto& g : scene.objects()) {
        for (auto& c : g->components_) {
            StopAllCoroutines(c.get());
            CancelInvoke(c.get(), "", true);
            lists_.Unregister(c.get());
        }
    }
    scene.Clear();
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    if (go->scene() != persistent_.get()) MoveToScene(go, persistent_.get());
}

void Engine::MoveToScene(GameObject* go, Scene* scene) {
    Scene* from = go->scene();
    if (from == scene || !scene) return;
    std::vector<GameObject*> objs;
    CollectSubtree(go, objs);
    // Only objects without a parent stand in a scene's root list, so a moved child changes its
    // owning scene but no root list.
    if (from && !go->transform()->parent()) from->RemoveRoot(go);
    for (GameObject* g : objs) {
        // Ownership passes from the old scene to the new one object by object, for the whole
        // subtree.
        if (Scene* s = g->scene())
            if (auto owned = s->TakeObject(g)) scene->AddObject(std::move(owned));
        g->scene_ = scene;
    }
    if (!go->transform()->parent()) scene->AddRoot(go);
}

// ---------------------------------------------------------------- scene switching

bool Engine::SwitchToScene(int buildIndex, const std::string& name, const ScenePopulator& populate) {
    // The new scene is built in full before the old one is touched, so a failed load leaves the
    // active scene in place.
    auto next = std::make_unique<Scene>(name, buildIndex);
    std::string error;
    bool ok = true;
    // Sends objects made by the builder to the new scene, through targetScene, while the old one
    // is still active.
    constructionScene_ = next.get();
    BeginConstruction();
    try {
        if (populate) ok = populate(*next, &error);
    } catch (const std::exception& e) {
        // The engine must come out of construction whatever the builder did.
        ok = false;
        error = e.what();
    } catch (...) {
        ok = false;
        error = "unknown exception";
    }
    // Ends the construction without activating anything: Awake in the new scene has to wait until
    // the old scene is gone.
    --constructing_;
    constructionScene_ = nullptr;
    if (!ok) {
        Debug::LogError("Scene '" + name + "' failed to load: " + error);
        trace::Emit("scene_load_failed", {{"name", name}, {"index", buildIndex}, {"error", error}});
        next.reset();
        return false;
    }
    SceneInfo prev;
    if (active_) {
        prev = {active_->name(), active_->buildIndex()};
        // Systems hear of the unloading while the scene's objects still exist.
        for (EngineSystem* s : systemOrder_) s->OnSceneUnloading(*active_);
        DestroySceneObjects(*active_);
        active_.reset();
    }
    if (limbo_) {
        DestroySceneObjects(*limbo_);
        limbo_.reset();
    }
    active_ = std::move(next);
    // Restarts the level clock: after a load at game time 12.0, a frame at 12.5 reports 0.5 since
    // the load.
    levelLoadTime_ = gameTime_;
    Time::timeSinceLevelLoad = 0.0f;
    for (EngineSystem* s : systemOrder_) s->OnSceneLoaded(*active_);
    // A copy, since Awake and OnEnable may add or remove roots during the walk.
    auto roots = active_->roots();
    for (GameObject* r : roots)
        if (r->anchor()->object && r->activeSelf()) OnActiveChanged(r, true);
    active_->loaded_ = true;
    trace::Emit("scene_loaded", {{"name", name}, {"index", buildIndex}});
    SceneInfo info{name, buildIndex};
    // Listeners are told after activation, so they find the new scene's active objects awake.
    // Without an earlier active scene, prev keeps its default values.
    SceneManager::activeSceneChanged.Invoke(prev, info);
    SceneManager::sceneLoaded.Invoke(info);
    return true;
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn) {
    // The delay becomes a fixed point in game time: 2 seconds asked for at 5.0 fall due at 7.0,
    // however long a pause at time scale 0 lasts in between.
    invokes_.Add(owner, name, gameTime_ + delay, rate, std::move(fn));
}

void Engine::CancelInvoke(Component* owner, std::string_view name, bool all) { invokes_.Cancel(owner, name, all); }

bool Engine::IsInvoking(const Component* owner, std::string_view name, bool any) const {
    return invokes_.IsPending(owner, name, any);
}

// ---------------------------------------------------------------- coroutines

CoroutineHandle Engine::StartCoroutine(Component* owner, Coroutine co) {
    // The empty handle returned on refusal reads as done, so code awaiting it goes straight on.
    if (!co.valid()) return {};
    // Checked here because the first segment would run at once. A refused sequence has run none of
    // its body, and its frame is freed with co.
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner && owner->gameObject() ? owner->gameObject()->name() : std::string("?")) +
                        "' is inactive!");
        return {};
    }
    return coroutines_.Start(owner, std::move(co));
}

bool Engine::StartNested(CoroutineState* parent, Coroutine::Handle child) {
    return coroutines_.StartNested(parent, child);
}

void Engine::SetWait(CoroutineState* s, WaitKind kind, double value, std::function<bool()> pred,
                     std::shared_ptr<AsyncOperation> op) {
    // The scheduler keeps no time of its own, so the current clocks are passed along to turn a
    // duration into an end time.
    coroutines_.SetWait(s, kind, value, std::move(pred), std::move(op), waitClock());
}

void Engine::WaitOnHandle(CoroutineState* s, std::weak_ptr<CoroutineState> target) {
    coroutines_.WaitOnHandle(s, std::move(target));
}

void Engine::StopCoroutine(const CoroutineHandle& h) { coroutines_.Stop(h); }

void Engine::StopAllCoroutines(Component* owner) { coroutines_.StopAll(owner); }

}  // namespace engine
