/*
 * Turns a scene and a UI list into GL calls, scene first and UI on top. Init builds the three
 * programs, the unit meshes, the vertex layouts, a white texture and a first font, and must
 * succeed before Draw. Draw refills the stream buffers each frame, then walks the UI items,
 * gathering quads in uiBatch_ until a text forces FlushUi to send them. Text rasterizes strings
 * through SDL_ttf and caches the textures by string, size and wrap width; Draw drops the ones long
 * unused. All of it, the destructor included, needs the same GL context current.
 */
#include "desktop/GlRenderer.h"

#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <cmath>

namespace desktop {
namespace {

// A mat4 attribute fills four locations, 2 to 5, which is why the color sits at 6. BuildMesh binds
// the same numbers, so the two must change together.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * w;
})";
// Ambient plus one directional light, then fog toward the sky color by distance from the eye: none
// up to 120 units, half at 320, and at most 0.8 from 440 on, so far things keep a fifth of their
// own color.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uSky;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, normalize(uToLight)), 0.0);
    vec3 c = vColor.rgb * (uAmbient + uLight * d * 0.75);
    float fog = clamp((length(vWorld - uEye) - 120.0) / 400.0, 0.0, 0.8);
    oColor = vec4(mix(c, uSky, fog), vColor.a);
})";
// Strip vertices are already in world space, so there is no model matrix.
const char* kStripVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";
const char* kStripFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); })";
// One shader serves both plain quads and text: quads sample the white texture, which leaves the
// vertex color as it is, and text is rendered white so that the same color tints it.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; })";

// Returns 0 with the driver's log in why when the source is rejected; otherwise the caller owns
// the shader.
unsigned Compile(GLenum type, const char* src, std::string* why) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *why = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Program(const char* vs, const char* fs, std::string* why) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, why);
    if (!v) return 0;
    unsigned f = Compile(GL_FRAGMENT_SHADER, fs, why);
    if (!f) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        *why = std::string("shaders do not link: ") + log;
        return 0;
    }
    return p;
}

// Appends a cube of side 1 about the origin, six floats a vertex: position, then normal. Corners
// are not shared between faces because each face needs its own normal, which makes 24 vertices and
// 36 indices. The winding is not uniform: y cross z points along +x, so the +x face winds outward
// and the -x face, with the same axes, inward. Draw therefore has to keep face culling off.
void CubeGeometry(std::vector<float>& v, std::vector<unsigned>& idx) {
    // Each face: its normal and two unit axes across it.
    const float faces[6][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 0, 1, 0, 0, 0, 1},
                               {0, 1, 0, 1, 0, 0, 0, 0, 1}, {0, -1, 0, 1, 0, 0, 0, 0, 1},
                               {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, -1, 1, 0, 0, 0, 1, 0}};
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& f : faces) {
        const unsigned base = static_cast<unsigned>(v.size() / 6);
        for (auto& c : corners) {
            for (int k = 0; k < 3; ++k) v.push_back(f[k] * 0.5f + f[3 + k] * c[0] + f[6 + k] * c[1]);
            v.insert(v.end(), {f[0], f[1], f[2]});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Appends a cylinder of diameter 1 and height 1 along y. The side is 21 columns of a bottom and a
// top vertex; the last column repeats the first, so the last segment, k = 19, can use indices 38
// to 41 without wrapping round.
void CylinderGeometry(std::vector<float>& v, std::vector<unsigned>& idx) {
    const int n = 20;
    for (int k = 0; k <= n; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / n, c = std::cos(a), s = std::sin(a);
        v.insert(v.end(), {c * 0.5f, -0.5f, s * 0.5f, c, 0, s, c * 0.5f, 0.5f, s * 0.5f, c, 0, s});
    }
    for (unsigned k = 0; k < n; ++k)
        idx.insert(idx.end(), {2 * k, 2 * k + 1, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 2});
    // The caps get vertices of their own, since their normals point along y while the side's point
    // outward; y * 2 turns -0.5 and 0.5 into -1 and 1.
    for (float y : {-0.5f, 0.5f}) {
        const unsigned centre = static_cast<unsigned>(v.size() / 6);
        v.insert(v.end(), {0, y, 0, 0, y * 2, 0});
        for (int k = 0; k <= n; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / n;
            v.insert(v.end(), {std::cos(a) * 0.5f, y, std::sin(a) * 0.5f, 0, y * 2, 0});
        }
        for (unsigned k = 0; k < n; ++k) idx.insert(idx.end(), {centre, centre + 1 + k, centre + 2 + k});
    }
}

// Appends a sphere of diameter 1 as a grid of 13 rings by 19 columns, the last column repeating
// the first. On a sphere about the origin the normal is the direction of the position, so x, y, z
// serve for both.
void SphereGeometry(std::vector<float>& v, std::vector<unsigned>& idx) {
    const int rings = 12, segs = 18;
    for (int r = 0; r <= rings; ++r) {
        const float phi = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segs; ++s) {
            const float th = 6.2831853f * static_cast<float>(s) / segs;
            const float x = std::sin(phi) * std::cos(th), y = std::cos(phi), z = std::sin(phi) * std::sin(th);
            v.insert(v.end(), {x * 0.5f, y * 0.5f, z * 0.5f, x, y, z});
        }
    }
    for (unsigned r = 0; r < rings; ++r)
        for (unsigned s = 0; s < segs; ++s) {
            // a is a grid point and b the one a ring further on: r = 1, s = 2 gives a = 21 and b =
            // 40.
            const unsigned a = r * (segs + 1) + s, b = a + segs + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

}  // namespace

// The GL delete calls ignore the name 0, so objects that an early failure in Init left unmade need
// no check. Fonts are closed before TTF_Quit, which takes down the library they belong to.
GlRenderer::~GlRenderer() {
    for (auto& [k, t] : texts_) glDeleteTextures(1, &t.id);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteBuffers(1, &m.instances);
    }
    glDeleteVertexArrays(1, &stripVao_);
    glDeleteBuffers(1, &stripVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteTextures(1, &white_);
    for (unsigned p : {meshProgram_, stripProgram_, uiProgram_})
        if (p) glDeleteProgram(p);
}

// Records the whole layout in the mesh's vertex array, so Draw only has to bind that, fill the
// instance buffer and issue the call.
void GlRenderer::BuildMesh(Mesh& m, const std::vector<float>& vertices,
                           const std::vector<unsigned>& indices) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.ebo);
    // The vertex array remembers this binding, so it must be made while m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(indices.size());
    glGenBuffers(1, &m.instances);
    // Attribute pointers set from here on read from the instance buffer, because each takes the
    // array buffer bound at the time of the call. The buffer has no storage until Draw fills it.
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    const GLsizei stride = sizeof(MeshInstance);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
        glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshInstance, model) +
                                                      sizeof(float) * 4 * static_cast<size_t>(c)));
        // Divisor 1 moves the attribute on once per instance instead of once per vertex. Column 2
        // of the matrix, for one, is location 4, 32 bytes into model.
        glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
}

// Stops at the first failure with the reason in why; what was made by then is left to the
// destructor.
bool GlRenderer::Init(const std::string& fontPath, std::string* why) {
    if (!(meshProgram_ = Program(kMeshVs, kMeshFs, why))) return false;
    if (!(stripProgram_ = Program(kStripVs, kStripFs, why))) return false;
    if (!(uiProgram_ = Program(kUiVs, kUiFs, why))) return false;
    std::vector<float> v;
    std::vector<unsigned> i;
    CubeGeometry(v, i);
    BuildMesh(meshes_[0], v, i);
    // The geometry functions append, so without clearing both lists the cylinder's mesh would hold
    // the cube as well. The order of the meshes must match that of scene.instances, since Draw
    // uses one index for both.
    v.clear(), i.clear();
    CylinderGeometry(v, i);
    BuildMesh(meshes_[1], v, i);
    v.clear(), i.clear();
    SphereGeometry(v, i);
    BuildMesh(meshes_[2], v, i);

    glGenVertexArrays(1, &stripVao_);
    glBindVertexArray(stripVao_);
    glGenBuffers(1, &stripVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, stripVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // A UI vertex is eight floats: position, texture coordinates, color. FlushUi divides by the
    // same 8 to count vertices.
    for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (!TTF_WasInit() && TTF_Init() != 0) {
        *why = std::string("font library: ") + TTF_GetError();
        return false;
    }
    fontPath_ = fontPath;
    // Opening one size now makes a bad path fail here rather than at the first text; the font is
    // kept as the entry for size 16.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (!probe) {
        *why = "font '" + fontPath + "': " + TTF_GetError();
        return false;
    }
    fonts_[16] = probe;
    return true;
}

// Returns the cached texture, making it on first use, or null when the font or the rendering
// fails. The pointer leads into the map and holds until Draw's sweep erases the entry. Color is
// not part of the key, as it is applied when drawing.
const GlRenderer::TextTexture* GlRenderer::Text(const std::string& text, int px, int wrap) {
    // Clamped before the key is made, so sizes 3 and 6 share one texture. A negative wrap must
    // become 0, since SDL_ttf takes it unsigned and -1 would turn into a huge width.
    px = px < 6 ? 6 : (px > 160 ? 160 : px);
    wrap = wrap < 0 ? 0 : wrap;
    auto key = std::make_tuple(text, px, wrap);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font*& font = fonts_[px];
    if (!font) font = TTF_OpenFont(fontPath_.c_str(), px);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order the
    // GL_RGBA upload reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Surface rows can be padded, so GL is told the true row length in pixels; it is set back to 0
    // after the upload because the setting would affect later ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &(texts_[key] = t);
}

// Draws the gathered vertices with one texture and empties the batch. An empty batch costs no draw
// call, so callers flush without checking.
void GlRenderer::FlushUi(unsigned texture) {
    if (uiBatch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch_.size() * sizeof(float)), uiBatch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiBatch_.size() / 8));
    ++drawCalls_;
    uiBatch_.clear();
}

void GlRenderer::Draw(const SceneFrame& scene, const UiFrame& ui, int pw, int ph, int sw, int sh) {
    ++frame_;
    drawCalls_ = 0;
    glViewport(0, 0, pw, ph);
    glClearColor(scene.hasCamera ? scene.sky.r : 0.0f, scene.hasCamera ? scene.sky.g : 0.0f,
                 scene.hasCamera ? scene.sky.b : 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (scene.hasCamera) {
        const Mat4 vp = scene.projection * scene.view;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // The uniform calls below write to the program in use, so this has to come first.
        glUseProgram(meshProgram_);
        glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, vp.m.data());
        glUniform3f(glGetUniformLocation(meshProgram_, "uToLight"), scene.toLight.x, scene.toLight.y,
                    scene.toLight.z);
        glUniform3f(glGetUniformLocation(meshProgram_, "uLight"), scene.lightColor.r, scene.lightColor.g,
                    scene.lightColor.b);
        glUniform3f(glGetUniformLocation(meshProgram_, "uAmbient"), scene.ambient.r, scene.ambient.g,
                    scene.ambient.b);
        glUniform3f(glGetUniformLocation(meshProgram_, "uEye"), scene.cameraPosition.x,
                    scene.cameraPosition.y, scene.cameraPosition.z);
        glUniform3f(glGetUniformLocation(meshProgram_, "uSky"), scene.sky.r, scene.sky.g, scene.sky.b);
        for (int k = 0; k < kMeshKinds; ++k) {
            const auto& list = scene.instances[static_cast<size_t>(k)];
            if (list.empty()) continue;
            Mesh& m = meshes_[k];
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)),
                         list.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(list.size()));
            ++drawCalls_;
        }
        if (!scene.strips.empty()) {
            glUseProgram(stripProgram_);
            glUniformMatrix4fv(glGetUniformLocation(stripProgram_, "uViewProj"), 1, GL_FALSE, vp.m.data());
            glBindVertexArray(stripVao_);
            glBindBuffer(GL_ARRAY_BUFFER, stripVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.strips.size() * sizeof(ColorVertex)),
                         scene.strips.data(), GL_STREAM_DRAW);
            // Strips are still hidden by meshes in front of them but write no depth, so
            // translucent ones do not cut each other off. The mask must go back on, or the next
            // frame's glClear would leave the depth buffer as it is.
            glDepthMask(GL_FALSE);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.strips.size()));
            glDepthMask(GL_TRUE);
            ++drawCalls_;
        }
    }

    // Without the depth test, what is drawn later covers what came before, so the order of
    // ui.items decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(uiProgram_);
    const Mat4 proj = Mat4::Ortho(0, static_cast<float>(sw), 0, static_cast<float>(sh));
    glUniformMatrix4fv(glGetUniformLocation(uiProgram_, "uProj"), 1, GL_FALSE, proj.m.data());
    glUniform1i(glGetUniformLocation(uiProgram_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    // Pixels per screen unit, from the heights: 1440 pixels for a 720 unit screen gives 2. A size
    // 20 text is then rasterized at 40 pixels and its quad divided by 2 again, which keeps it
    // sharp at the right size.
    const float toPixels = sh > 0 ? static_cast<float>(ph) / static_cast<float>(sh) : 1.0f;
    auto quad = [&](float x, float y, float w, float h, const engine::Color& c) {
        // The texture's v runs from 1 at y to 0 at y + h, since the first row uploaded is the top
        // of the text; it stands upright with y going up.
        const float v[6][4] = {{x, y, 0, 1}, {x + w, y, 1, 1},     {x + w, y + h, 1, 0},
                               {x, y, 0, 1}, {x + w, y + h, 1, 0}, {x, y + h, 0, 0}};
        for (auto& p : v) uiBatch_.insert(uiBatch_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
    };
    for (const UiItem& it : ui.items) {
        if (it.kind == UiItem::Kind::Quad) {
            quad(it.rect.x, it.rect.y, it.rect.width, it.rect.height, it.color);
            continue;
        }
        // Quads gathered so far go out before the text, both to keep the item order and because
        // the text needs another texture.
        FlushUi(white_);
        // Long texts wrap at their rect's width.
        const TextTexture* t =
            Text(it.text, static_cast<int>(std::lround(static_cast<float>(it.fontSize) * toPixels)),
                 static_cast<int>(it.rect.width * toPixels));
        if (!t) continue;
        const float w = static_cast<float>(t->width) / toPixels, h = static_cast<float>(t->height) / toPixels;
        quad(it.rect.x + (it.rect.width - w) * 0.5f, it.rect.y + (it.rect.height - h) * 0.5f, w, h, it.color);
        FlushUi(t->id);
    }
    // Sends the quads that follow the last text.
    FlushUi(white_);
    glBindVertexArray(0);

    // Texts not drawn for a while (a counter's old values) give their textures back.
    if (frame_ % 120 == 0) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // The sweep runs every 120 frames, so a text last drawn in frame 100 survives the one
            // at 120 and goes at 240, having been idle for 140 frames.
            if (frame_ - it->second.lastUsed > 120) {
                glDeleteTextures(1, &it->second.id);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace desktop
