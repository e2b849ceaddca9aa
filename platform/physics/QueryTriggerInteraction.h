#pragma once
// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
#include <cstdint>

namespace engine {

enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

}  // namespace engine
