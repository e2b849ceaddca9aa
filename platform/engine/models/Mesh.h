#pragma once
// A mesh built at run time (skid marks and the like), in the coordinates of its object, and the component
// that holds it. Renderers read the arrays as they are: triangles index the vertices, three to a
// triangle; normals, tangents, colours and uvs are per vertex when given.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Empties every array, keeping their storage for the next build.
    void Clear();
    // A triangle list whose length is not a multiple of three, or that names a vertex the mesh lacks, is
    // refused: false, and the old triangles stay.
    bool SetTriangles(std::vector<int> indices);
};

class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    Mesh* mesh() const { return mesh_.get(); }
    void set_mesh(std::unique_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::unique_ptr<Mesh> mesh_;
};

}  // namespace engine
