#pragma once
// Settings of the consent-module stand-in.
#include <chrono>
#include <memory>
#include <string>

#include "services/connectivity/IConnectivity.h"
#include "services/LatencyRange.h"
#include "services/SdkWorker.h"
#include "services/mobileads/SimulatedDefaultPreferences.h"

namespace platform {

enum class ConsentRegion { EEA, NotEEA };

struct UserConsentSettings {
    std::uint64_t seed = 1;
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;
    LatencyRange updateLatency = LatencyRange::Fixed(std::chrono::milliseconds(300));
    LatencyRange formLoadLatency = LatencyRange::Fixed(std::chrono::milliseconds(200));
    // How long the simulated user takes to answer a form once it is on screen.
    std::chrono::milliseconds userAnswersAfter{1500};
    // Where the device really is.
    ConsentRegion region = ConsentRegion::NotEEA;
    // This device's hashed id: debug settings apply only when their test-device list holds it.
    std::string deviceHashedId = "0123456789ABCDEF0123456789ABCDEF";
    // Where the standard consent keys are written (one is made when none is given).
    std::shared_ptr<SimulatedDefaultPreferences> preferences;
    // When set and not reachable, updates fail with an internet error.
    std::shared_ptr<IConnectivity> connectivity;
};

}  // namespace platform
