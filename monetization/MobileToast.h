#pragma once
// An Android toast. A toast that cannot be shown (no activity, a bridge error) is dropped silently.
#include <memory>
#include <string_view>

#include "services/android/AndroidActivity.h"

namespace game {

class MobileToast {
public:
    MobileToast() = delete;

    static void Show(std::string_view message, bool isLong);
    // The engine player's current activity; null when there is none. Bridge errors reach the caller.
    static std::shared_ptr<platform::AndroidActivity> GetCurrentActivity();
};

}  // namespace game
