#pragma once
// The contact kinds of each collider that no component hears: none on its object, none on its body's object.
// A collider's id names one collider on one body for its whole life (a new body means a new id), so what was
// found stays true until a component is attached somewhere (GameObject::ListenerEpoch).
#include <cstdint>
#include <vector>

#include "physics/PhysicsId.h"

namespace engine {

class SilentColliders {
public:
    // bit: Component's contact bit of the kind.
    bool Silent(ColliderId id, std::uint8_t bit, std::uint64_t epoch) const {
        return id.value < entries_.size() && entries_[id.value].epoch == epoch &&
               (entries_[id.value].bits & bit);
    }
    void MarkSilent(ColliderId id, std::uint8_t bit, std::uint64_t epoch) {
        if (id.value >= entries_.size()) entries_.resize(id.value + 1);
        Entry& e = entries_[id.value];
        if (e.epoch != epoch) e = {epoch, 0};
        e.bits |= bit;
    }

private:
    struct Entry {
        std::uint64_t epoch = 0;  // the epoch starts above 0: a fresh entry says nothing
        std::uint8_t bits = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
