#pragma once
// Per-engine owner of the scene's navigation mesh. Each loaded scene's mesh is baked from every active,
// enabled NavMeshSurfaceSource of the loaded scenes before any Awake of the scene runs; unloading drops it.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "navigation/NavMeshBuildSettings.h"

namespace engine {

class NavMeshData;
struct NavMeshSourceTriangles;

class NavigationSystem final : public EngineSystem {
public:
    // The engine's system, created on first use (and then built from the scene already loaded, if any).
    // Every NavMeshSurfaceSource asks for it when it wakes, so a scene with navigation has it from its load.
    static NavigationSystem& Of(Engine& engine);
    // Of the current engine, without creating it (queries may come from inside the engine's loop over
    // its systems); nullptr when there is none, and then there is no mesh either.
    static NavigationSystem* Current();

    NavigationSystem();
    ~NavigationSystem() override;

    // Used by the next build.
    NavMeshBuildSettings settings;

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // Bakes again from the sources now present (for sources added or moved by code). False, without a mesh
    // and with the reason in lastError(), when there are sources but the bake fails; false without error when
    // there are none.
    bool Rebuild();
    // Gathers the source geometry of the loaded scenes; returns how many sources contributed.
    static int CollectSources(NavMeshSourceTriangles& out);

    const NavMeshData* mesh() const { return mesh_.get(); }
    const std::string& lastError() const { return lastError_; }
    // Changes whenever the mesh is replaced or dropped: agents re-place themselves on the new one.
    int meshVersion() const { return version_; }

private:
    std::unique_ptr<NavMeshData> mesh_;
    std::string lastError_;
    int version_ = 0;
};

}  // namespace engine
