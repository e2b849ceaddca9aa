#pragma once
// The two durations of an Android toast, with the platform's own values.
namespace platform {

enum class ToastLength { Short = 0, Long = 1 };

}  // namespace platform
