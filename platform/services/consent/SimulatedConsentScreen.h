#pragma once
// The consent module of a run of the game: the stand-in with the device's region, the default
// preferences kept in their own file in the data folder, and the consent form in the UI model. While
// the module waits for an answer, a "ConsentForm" object with the buttons "ConsentForm/AcceptBtn"
// and "ConsentForm/RefuseBtn" is on screen (a script taps one); the answer goes back to the module.
// Headless runs step the module's clock with the engine's.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "services/SdkWorker.h"
#include "services/consent/SimulatedUserConsent.h"

namespace engine {
class GameObject;
}

namespace platform {

class SimulatedConsentScreen final : public engine::EngineSystem {
public:
    struct Options {
        ConsentRegion region = ConsentRegion::NotEEA;
        // Where the default preferences are kept ("" keeps them in memory).
        std::string dataDir;
        bool headless = true;
        std::uint64_t seed = 1;
    };

    // Creates the module and the preferences, provides IUserConsent and IDefaultPreferences in the
    // service registry and adds this system to the engine. When the preferences file is unreadable,
    // *error names it and why; it is left as it is, and the run keeps the preferences in memory.
    static SimulatedConsentScreen* Install(engine::Engine& engine, const Options& options, std::string* error);

    // "eea" or "other" (the runner's --consent-region); false for anything else.
    static bool ParseRegion(const std::string& text, ConsentRegion* out);

    explicit SimulatedConsentScreen(std::shared_ptr<SimulatedUserConsent> module);
    ~SimulatedConsentScreen() override;

    void LateFrame() override;
    const std::shared_ptr<SimulatedUserConsent>& module() const { return module_; }

private:
    void ShowForm();
    void Answer(ConsentChoice choice);

    std::shared_ptr<SimulatedUserConsent> module_;
    SteppedClock clock_;
    bool stepped_ = false;
    engine::Ref<engine::GameObject> form_;
};

}  // namespace platform
