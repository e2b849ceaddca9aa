#pragma once
// A light as data: the desktop renderer reads it; the game switches and dims it.
#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    float intensity = 1.0f;
    Color color = Color::white();
    float range = 10.0f;
    float spotAngle = 30.0f;
};

}  // namespace engine
