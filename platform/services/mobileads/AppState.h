#pragma once
// Whether the app is in front of the user.
namespace platform {

enum class AppState { Foreground, Background };

inline const char* AppStateName(AppState s) { return s == AppState::Foreground ? "Foreground" : "Background"; }

}  // namespace platform
