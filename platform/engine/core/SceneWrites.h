#pragma once
// A running count of the writes that can move or re-layer scene objects: one for each transform a change
// marks (see Transform.h) and one for each layer set. Scene objects live on the main thread, and so does the
// count. A system that mirrors scene objects keeps the count it last looked at all of them at; while the
// count stays, no object has moved, changed parent or layer, or been destroyed, so it need not look again.
#include <cstdint>

namespace engine {

class SceneWrites {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline std::uint64_t count_ = 0;
};

}  // namespace engine
