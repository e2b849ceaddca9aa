#pragma once
// Destroy requests waiting for the end of the frame, and those waiting for a game time.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class DestroyQueue {
public:
    void Request(Object* obj) { pending_.emplace_back(obj); }
    void RequestAt(Object* obj, double due) { timed_.push_back({Ref<Object>(obj), due}); }

    // The timed requests due by gameTime, in request order; those whose target is gone are dropped.
    std::vector<Ref<Object>> TakeDue(double gameTime);
    // Requests made so far; a destroy may request more, so callers drain until empty.
    std::vector<Ref<Object>> TakePending();
    bool hasPending() const { return !pending_.empty(); }

private:
    struct Timed {
        Ref<Object> target;
        double due;
    };
    std::vector<Ref<Object>> pending_;
    std::vector<Timed> timed_;
};

}  // namespace engine
