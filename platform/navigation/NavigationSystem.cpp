/*
 * Owns the baked mesh and replaces it as a whole. Creating the system with a scene active, loading
 * a scene or calling Rebuild gathers the box sources of the loaded scenes and bakes them in one
 * go; unloading drops the result. The version goes up on each of these, so a holder can tell that
 * its mesh pointer is out of date.
 */
#include "navigation/NavigationSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "navigation/NavMeshAreas.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavMeshSourceTriangles.h"
#include "navigation/NavMeshSurfaceSource.h"

namespace engine {

// Defined here because the header only forward-declares NavMeshData, and unique_ptr needs the full
// type to delete it.
NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<NavigationSystem>()) return *s;
    auto* s = engine.AddSystem(std::make_unique<NavigationSystem>());
    // Created after the scene loaded: bake what it holds now.
    if (engine.activeScene()) s->Rebuild();
    return *s;
}

NavigationSystem* NavigationSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::OnSceneLoaded(Scene&) { Rebuild(); }

void NavigationSystem::OnSceneUnloading(Scene&) {
    mesh_.reset();
    lastError_.clear();
    ++version_;
}

int NavigationSystem::CollectSources(NavMeshSourceTriangles& out) {
    int count = 0;
    Engine* e = Engine::TryCurrent();
    if (!e) return 0;
    for (Scene* scene : e->loadedScenes()) {
        for (const auto& go : scene->objects()) {
            if (go->IsDestroyRequested() || !go->activeInHierarchy()) continue;
            for (NavMeshSurfaceSource* src : go->GetComponents<NavMeshSurfaceSource>()) {
                if (!src->enabled()) continue;
                // Checked only for walkable boxes, since AddBox ignores the area of the others. An
                // area of -1 would become code 0, which blocks.
                if (src->walkable && (src->area < 0 || src->area >= NavMeshAreas::kMaxAreas)) {
                    Debug::LogError("NavMeshSurfaceSource on '" + go->Path() + "': area " +
                                    std::to_string(src->area) + " is outside 0.." +
                                    std::to_string(NavMeshAreas::kMaxAreas - 1) + "; left out of the mesh");
                    continue;
                }
                src->AppendTo(out);
                ++count;
            }
        }
    }
    return count;
}

bool NavigationSystem::Rebuild() {
    // The old mesh goes first, so a failed bake or a scene without sources leaves no mesh rather
    // than an outdated one.
    mesh_.reset();
    lastError_.clear();
    ++version_;
    NavMeshSourceTriangles source;
    if (CollectSources(source) == 0) return false;
    mesh_ = NavMeshData::Build(source, settings, &lastError_);
    if (!mesh_) {
        Debug::LogError("Navigation mesh could not be built: " + lastError_);
        return false;
    }
    return true;
}

}  // namespace engine
