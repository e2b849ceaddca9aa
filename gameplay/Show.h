#pragma once
// Shows or hides an object a component may or may not have been given.
#include "engine/core/GameObject.h"

namespace game {

inline void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace game
