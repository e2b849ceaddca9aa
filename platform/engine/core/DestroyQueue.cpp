/*
 * Hands out destroy requests in batches, the timed ones once their game time has come and the
 * others all together.
 */
#include "engine/core/DestroyQueue.h"

#include <utility>

#include "engine/core/Time.h"

namespace engine {

std::vector<Ref<Object>> DestroyQueue::TakeDue(double gameTime) {
    std::vector<Ref<Object>> due;
    if (timed_.empty()) return due;
    std::vector<Timed> keep;
    for (auto& t : timed_) {
        if (!t.target) continue;
        if (t.due <= gameTime + kTimeEpsilon)
            due.push_back(t.target);
        else
            keep.push_back(t);
    }
    timed_ = std::move(keep);
    return due;
}

std::vector<Ref<Object>> DestroyQueue::TakePending() {
    auto batch = std::move(pending_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    pending_.clear();
    return batch;
}

}  // namespace engine
