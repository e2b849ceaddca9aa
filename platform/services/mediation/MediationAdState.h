#pragma once
// The state of the mediation SDK's interstitial or rewarded video, sent with its status-change events.
namespace platform {

enum class MediationAdState : int { Idle = 0, Loading = 1, Ready = 2, Showing = 3, Failed = 4 };

inline const char* MediationAdStateName(MediationAdState s) {
    switch (s) {
        case MediationAdState::Idle:
            return "Idle";
        case MediationAdState::Loading:
            return "Loading";
        case MediationAdState::Ready:
            return "Ready";
        case MediationAdState::Showing:
            return "Showing";
        case MediationAdState::Failed:
            return "Failed";
    }
    return "Unknown";
}

}  // namespace platform
