/*
 * Keeps the control scheme and preset choice in one shared state behind static accessors. The
 * preset is held as an index into a constant table and checked when set, so the car's physics step
 * can look it up without checking again.
 */
#include "packages/CarControllerSettings.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {

struct State {
    MobileControlScheme scheme = MobileControlScheme::TouchScreen;
    int preset = 0;
};
// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
State& S() {
    static State s;
    return s;
}
engine::StaticReset g_reset([] { S() = State{}; });

}  // namespace

MobileControlScheme CarControllerSettings::mobileControlScheme() { return S().scheme; }
void CarControllerSettings::SetMobileControlScheme(MobileControlScheme scheme) { S().scheme = scheme; }

// A preset's position here is its index, so reordering the rows changes what callers' numbers
// select.
const std::vector<DrivingBehaviourPreset>& CarControllerSettings::BehaviourPresets() {
    // The drift preset trades rear grip for a looser tail and a weaker pull toward the heading.
    static const std::vector<DrivingBehaviourPreset> presets = {
        {"Normal", 1.0f, 1.0f, 1.0f, 0.5f},
        {"Sport", 1.2f, 1.15f, 1.25f, 0.6f},
        {"Drift", 1.0f, 0.45f, 1.1f, 0.1f},
    };
    return presets;
}

int CarControllerSettings::behaviourPresetIndex() { return S().preset; }

bool CarControllerSettings::SetBehaviourPresetIndex(int index) {
    const int count = static_cast<int>(BehaviourPresets().size());
    if (index < 0 || index >= count) {
        engine::Debug::LogError(
            "CarControllerSettings.SetBehaviourPresetIndex: no driving-behaviour preset " +
            std::to_string(index) + " (0.." + std::to_string(count - 1) + ")");
        return false;
    }
    S().preset = index;
    return true;
}

// The index starts at 0 and the setter stores only 0 to 2, so this lookup stays in range.
const DrivingBehaviourPreset& CarControllerSettings::SelectedBehaviour() {
    return BehaviourPresets()[static_cast<size_t>(S().preset)];
}

}  // namespace platform
