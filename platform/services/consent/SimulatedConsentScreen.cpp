/*
 * Puts the consent module's waiting form on screen as UI objects and passes the tapped answer
 * back. Install sets the module to leave forms unanswered, so each one shown waits for a button.
 * LateFrame then compares the module's pending state with the form it holds, and creates or
 * destroys the objects to match. In headless runs it also drives the module's clock.
 */
#include "services/consent/SimulatedConsentScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"
#include "services/ServiceRegistry.h"
#include "services/connectivity/IConnectivity.h"

namespace platform {

// The match is exact and case-sensitive; *out is left alone when the text is not recognised.
bool SimulatedConsentScreen::ParseRegion(const std::string& text, ConsentRegion* out) {
    if (text == "eea") {
        *out = ConsentRegion::EEA;
        return true;
    }
    if (text == "other") {
        *out = ConsentRegion::NotEEA;
        return true;
    }
    return false;
}

SimulatedConsentScreen* SimulatedConsentScreen::Install(engine::Engine& engine, const Options& options,
                                                        std::string* error) {
    auto preferences = std::make_shared<SimulatedDefaultPreferences>();
    bool ok = true;
    if (!options.dataDir.empty()) ok = preferences->PersistTo(options.dataDir + "/default_preferences.json", error);
    UserConsentSettings settings;
    settings.seed = options.seed;
    settings.time = options.headless ? SdkWorker::TimeMode::Stepped : SdkWorker::TimeMode::Real;
    settings.region = options.region;
    settings.preferences = preferences;
    // Looked up once, so the connectivity service has to be registered before Install for the
    // module to use it.
    settings.connectivity = ServiceRegistry::Get<IConnectivity>();
    auto module = std::make_shared<SimulatedUserConsent>(settings);
    // The user answers on the form, not by a rule.
    module->SetUserChoice(ConsentChoice::NoAnswer());
    ServiceRegistry::Provide<IUserConsent>(module);
    ServiceRegistry::Provide<IDefaultPreferences>(preferences);
    auto* screen = engine.AddSystem(std::make_unique<SimulatedConsentScreen>(module));
    screen->stepped_ = options.headless;
    screen->clock_.Start(engine.realTime());
    (void)ok;  // unreadable preferences: *error says why; the run goes on with them in memory
    return screen;
}

SimulatedConsentScreen::SimulatedConsentScreen(std::shared_ptr<SimulatedUserConsent> module)
    : module_(std::move(module)) {}

// The service registry was given the module too and may keep it alive longer than this screen, so
// its thread is stopped here explicitly.
SimulatedConsentScreen::~SimulatedConsentScreen() {
    if (module_) module_->Worker().Stop();
}

void SimulatedConsentScreen::LateFrame() {
    if (!module_) return;
    // The clock moves before the pending check, so that the check sees the module's state after
    // this frame's step.
    if (stepped_) clock_.AdvanceTo(engine::Engine::Current().realTime(), module_->Worker());
    const bool pending = module_->HasPendingForm();
    if (pending && !form_) ShowForm();
    // The module can also drop its form without a tap, for example through Reset; the objects must
    // then go as well.
    if (!pending && form_) {
        engine::Destroy(form_.get());
        form_.reset();
    }
}

void SimulatedConsentScreen::ShowForm() {
    auto* root = engine::GameObject::Create("ConsentForm");
    // Keeps the form up across a scene load, since the module would still be waiting for its
    // answer.
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>();
    auto button = [&](const char* name, ConsentChoice choice) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->AddComponent<engine::RectTransform>();
        auto* b = go->AddComponent<engine::Button>();
        b->onClick.AddListener([this, choice] { Answer(choice); });
    };
    auto* text = engine::GameObject::Create("Message");
    text->transform()->SetParent(root->transform());
    text->AddComponent<engine::Text>()->text =
        "We and our partners use your data to show personalised ads. Do you consent?";
    button("AcceptBtn", ConsentChoice::AcceptAll());
    button("RefuseBtn", ConsentChoice::RejectAll());
    form_.reset(root);
}

// The form is removed right away instead of at the next LateFrame, so its buttons do not linger
// after the answer.
void SimulatedConsentScreen::Answer(ConsentChoice choice) {
    if (module_) module_->AnswerPendingForm(std::move(choice));
    if (form_) {
        engine::Destroy(form_.get());
        form_.reset();
    }
}

}  // namespace platform
