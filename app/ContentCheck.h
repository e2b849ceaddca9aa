#pragma once
// --check: every scene of the build and every prefab under prefabs/ is built once, its objects
// made without waking them, so a content error is found before a run reaches it.
#include <ostream>

namespace app {

// The content root and project are loaded. Writes one line per broken file to `err` and a
// closing count; returns 0 when all build, 2 otherwise.
int CheckContent(std::ostream& err);

}  // namespace app
