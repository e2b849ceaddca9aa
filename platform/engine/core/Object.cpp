/*
 * Gives each object a process-wide unique id and an anchor whose pointer the destructor clears, so
 * handles read null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::int64_t> g_nextId{1};
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(g_nextId.fetch_add(1)) {
    anchor_->object = this;
}

Object::~Object() { anchor_->object = nullptr; }

}  // namespace engine
