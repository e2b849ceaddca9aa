#pragma once
// The settings panels' option images: the chosen one tinted, the others in the default colour;
// and the check that keeps a button's option index inside the options it offers.
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"

namespace game::settings {

inline bool InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Tints image `index` only; a saved index outside the array tints nothing.
inline void TintSaved(const std::vector<engine::Ref<engine::Image>>& images, int index,
                      engine::Color chosen) {
    if (!InRange(index, images.size())) return;
    if (engine::Image* img = images[static_cast<size_t>(index)].get()) img->color = chosen;
}

// Every image in the default colour, then image `index` in the chosen one.
inline void TintChoice(const std::vector<engine::Ref<engine::Image>>& images, int index, engine::Color chosen,
                       engine::Color other) {
    for (const auto& img : images)
        if (img) img->color = other;
    TintSaved(images, index, chosen);
}

// False, with an error naming what and the value, for an index outside 0..count-1.
inline bool IsOption(int index, int count, const std::string& what) {
    if (index >= 0 && index < count) return true;
    engine::Debug::LogError(what + " " + std::to_string(index) + " is not one of the options 0.." +
                            std::to_string(count - 1) + "; nothing changed.");
    return false;
}

}  // namespace game::settings
