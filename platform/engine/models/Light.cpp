/*
 * Maps the light's five fields to their content names and registers the component; the values are
 * plain data.
 */
#include "engine/models/Light.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("intensity", &Light::intensity)
        .Field("color", &Light::color)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}
ENGINE_REGISTER_COMPONENT(Light);

}  // namespace engine
