#include "monetization/FirebaseManager.h"

#include "engine/Trace.h"

namespace game {

// Until the platform bridge is wired in, the request is only recorded.
void FirebaseManager::AskPermission() {
    engine::trace::Emit("permission_request", {{"permission", "android.permission.POST_NOTIFICATIONS"}});
}

}  // namespace game
