#pragma once
// What the mission actors ask of the scene: whose contact this is, and whether their own mission runs.
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {
class Collider;
}

namespace game {

// A collider counts as tagged when its own object or the body it moves with carries the tag: a car's
// colliders sit on child objects of the tagged root.
bool ContactTagged(const engine::Collider* other, std::string_view tag);
// The object a contact belongs to: the attached body's object, else the collider's own.
engine::GameObject* ContactObject(const engine::Collider* other);
// The running mission is the one whose target object holds `actor`.
bool RunsMissionOf(const engine::GameObject* actor);

}  // namespace game
