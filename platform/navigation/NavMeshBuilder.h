#pragma once
// Recast bake of source geometry into a Detour mesh, tile by tile. Internal to NavMeshData::Build.
#include <memory>
#include <string>

#include "navigation/NavMeshBuildSettings.h"
#include "navigation/NavMeshSourceTriangles.h"

class dtNavMesh;

namespace engine {

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

class NavMeshBuilder {
public:
    // Returns nullptr with a readable reason in *error (when given) on failure.
    static DetourNavMeshPtr Build(const NavMeshSourceTriangles& source, const NavMeshBuildSettings& settings,
                                  std::string* error);
};

}  // namespace engine
