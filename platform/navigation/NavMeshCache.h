#pragma once
// Baked navigation meshes kept on disk, one file per source: loading a scene whose sources were baked
// before reads the bake instead of doing it again. A file is named by a hash of its source and holds the
// source itself, so a changed source never finds an old mesh: a different hash finds no file, and a file
// whose source differs, is cut short or fails its checksum is ignored and baked over.
#include <string>

#include "navigation/NavMeshBuilder.h"

namespace engine {

class NavMeshCache {
public:
    // The folder of the cache files; empty keeps no cache. At first: $CITYPATROL_NAVMESH_CACHE when set
    // (empty turns the cache off), else $XDG_CACHE_HOME/citypatrol/navmesh, else ~/.cache/citypatrol/navmesh.
    static void SetDirectory(std::string directory);
    static const std::string& Directory();

    // Every input of a bake, as bytes: the settings and the source geometry, bit for bit.
    static std::string Key(const NavMeshSourceTriangles& source, const NavMeshBuildSettings& settings);
    // The file that holds key's bake in directory.
    static std::string PathFor(const std::string& directory, const std::string& key);

    // True with blob filled when the directory holds a sound bake of exactly this key. A file that exists
    // but cannot be used leaves its reason in *problem (when given).
    static bool Load(const std::string& directory, const std::string& key, NavMeshBlob& blob,
                     std::string* problem = nullptr);
    // Writes the bake through a fresh temporary file renamed into place, so readers see a whole file or
    // none. False with the reason in *error.
    static bool Store(const std::string& directory, const std::string& key, const NavMeshBlob& blob,
                      std::string* error = nullptr);
};

}  // namespace engine
