#pragma once
// Recast bake of source geometry into a Detour mesh, tile by tile. Internal to NavMeshData::Build.
#include <memory>
#include <string>
#include <vector>

#include "navigation/NavMeshBuildSettings.h"
#include "navigation/NavMeshSourceTriangles.h"

class dtNavMesh;

namespace engine {

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// A baked mesh as bytes: the mesh's parameters and each tile's data as Detour made it, in the order the
// tiles were added (which fixes their polygon references).
struct NavMeshBlob {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    int maxTiles = 0;
    int maxPolys = 0;
    std::vector<std::vector<unsigned char>> tiles;
};

class NavMeshBuilder {
public:
    // Returns nullptr with a readable reason in *error (when given) on failure. With blob, also keeps the
    // bytes that Load turns back into the same mesh.
    static DetourNavMeshPtr Build(const NavMeshSourceTriangles& source, const NavMeshBuildSettings& settings,
                                  std::string* error, NavMeshBlob* blob = nullptr);
    // The mesh a Build made, from its bytes; nullptr with the reason in *error when Detour refuses them.
    static DetourNavMeshPtr Load(const NavMeshBlob& blob, std::string* error);
};

}  // namespace engine
