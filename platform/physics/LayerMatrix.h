#pragma once
// Which of the 32 layers collide with which; symmetric, everything collides at first.
#include <array>
#include <cstdint>

#include "physics/PhysicsTypes.h"

namespace engine {

class LayerMatrix {
public:
    LayerMatrix() { rows_.fill(kAllLayers); }

    static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

    void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    bool Collides(int a, int b) const { return Valid(a) && Valid(b) && (rows_[a] >> b & 1u) != 0; }
    // Layers that layer collides with.
    std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }
    // True when some layer in bitsA collides with some layer in bitsB.
    bool AnyCollide(std::uint32_t bitsA, std::uint32_t bitsB) const {
        for (int l = 0; bitsA != 0; ++l, bitsA >>= 1)
            if ((bitsA & 1u) && (rows_[l] & bitsB)) return true;
        return false;
    }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine
