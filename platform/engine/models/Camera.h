#pragma once
// A perspective camera looking along its Transform's forward axis. No image is made headless; the camera
// serves viewport mapping and visibility (Renderer::isVisible).
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;

    // The first enabled camera, on an active object, tagged "MainCamera" (in the order cameras were
    // enabled); nullptr when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Screen width over height unless set; ResetAspect goes back to following the screen.
    float aspect() const;
    void set_aspect(float a);
    void ResetAspect() { aspectSet_ = false; }

    // (0,0) bottom left to (1,1) top right; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToViewportPoint(Vector3 position) const;
    // In pixels of the screen (Screen::width x Screen::height); z as above.
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector3 position) const;

    // Planes facing inwards: left, right, bottom, top, near, far.
    std::array<Plane, 6> FrustumPlanes() const;
    // Whether any part of the box lies inside the frustum (conservative near the corners).
    bool InFrustum(const Bounds& bounds) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
};

}  // namespace engine
