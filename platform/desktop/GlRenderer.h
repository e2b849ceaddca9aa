#pragma once
// Draws a SceneFrame and a UiFrame with OpenGL 3.3 core into the current context: one instanced
// call per mesh kind, one call for all strips, one per run of UI quads sharing a texture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/SceneFrame.h"
#include "desktop/UiFrame.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 context. False with the reason (a shader that does not compile, no font).
    bool Init(const std::string& fontPath, std::string* why);
    // The whole frame at the drawable's size in pixels; the UI maps the engine's screen onto it.
    void Draw(const SceneFrame& scene, const UiFrame& ui, int pixelWidth, int pixelHeight, int screenWidth,
              int screenHeight);
    int drawCalls() const { return drawCalls_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0, instances = 0;
        int indexCount = 0;
    };
    struct TextTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };
    void BuildMesh(Mesh& m, const std::vector<float>& vertices, const std::vector<unsigned>& indices);
    const TextTexture* Text(const std::string& text, int pixelSize, int wrapPixels);
    void FlushUi(unsigned texture);

    unsigned meshProgram_ = 0, stripProgram_ = 0, uiProgram_ = 0;
    Mesh meshes_[kMeshKinds];
    unsigned stripVao_ = 0, stripVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, white_ = 0;
    std::vector<float> uiBatch_;
    std::map<int, TTF_Font*> fonts_;
    std::string fontPath_;
    std::map<std::tuple<std::string, int, int>, TextTexture> texts_;
    long long frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace desktop
