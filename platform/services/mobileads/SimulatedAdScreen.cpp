/*
 * Once per frame this polls the two ad SDKs and makes the engine's UI match what they report,
 * instead of listening to their events. LateFrame first moves the SDK clocks, then builds or
 * removes the full-screen overlay, then does the same for the banner objects. The overlay's close
 * button goes back to the SDKs, and the overlay itself disappears once a later pass finds no open
 * ad. Either SDK pointer may be null, so each use is guarded. App-state changes take a separate
 * path, straight from the caller to the notifier and the scene components.
 */
#include "services/mobileads/SimulatedAdScreen.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "services/mobileads/SimulatedMobileAds.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace platform {
namespace {

// Banners use one less than this, 29999, so an open full-screen ad covers them.
constexpr int kOverlaySortingOrder = 30000;

// Anchors that make a rectangle of the SDK's screen (origin top left) cover the same share of the
// UI's screen (origin bottom left), whatever the two sizes are.
void Cover(engine::RectTransform* rt, const ScreenRect& r, int screenW, int screenH) {
    // A screen size of zero or less counts as 1, which keeps the divisions below defined.
    float w = static_cast<float>(screenW > 0 ? screenW : 1);
    float h = static_cast<float>(screenH > 0 ? screenH : 1);
    // The y axis flips, so the rectangle's bottom edge gives the lower anchor. On a 392 by 850
    // screen, a 320 by 50 banner at (36, 800) spans x from 36/392 = 0.092 to 356/392 = 0.908, and
    // y from 1 - 850/850 = 0 to 1 - 800/850 = 0.059.
    rt->anchorMin = {static_cast<float>(r.x) / w, 1.0f - static_cast<float>(r.y + r.height) / h};
    rt->anchorMax = {static_cast<float>(r.x + r.width) / w, 1.0f - static_cast<float>(r.y) / h};
    // With no extra size or offset, the anchors alone decide the rectangle.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

void Stretch(engine::RectTransform* rt) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
}

// An empty result means that no full-screen ad is open. Mobile ads are asked before mediation, the
// same order as in CloseFullScreenAd, so the name shown and the ad closed belong together.
std::string OverlayKind(const SimulatedMobileAds* ads, const SimulatedMediationSdk* mediation) {
    if (ads)
        if (auto f = ads->OpenAdFormat()) return MobileAdFormatName(*f);
    // This call tells that an ad is open but not which kind; if the rewarded format is not the one
    // showing, the ad is named an interstitial.
    if (mediation && mediation->IsFullScreenAdOpen())
        return mediation->State(MediationAdFormat::RewardedVideo) == MediationAdState::Showing
                   ? "RewardedVideo"
                   : "Interstitial";
    return {};
}

}  // namespace

SimulatedAdScreen* SimulatedAdScreen::Install(engine::Engine& engine,
                                              std::shared_ptr<SimulatedMobileAds> mobileAds,
                                              std::shared_ptr<SimulatedMediationSdk> mediation) {
    // A second call returns the first screen and ignores the SDKs passed with it.
    if (auto* existing = engine.GetSystem<SimulatedAdScreen>()) return existing;
    auto* screen =
        engine.AddSystem(std::make_unique<SimulatedAdScreen>(std::move(mobileAds), std::move(mediation)));
    // Both clocks start at the engine's present time, so time that passed before installation is
    // not played into the SDKs.
    screen->mobileAdsClock_.Start(engine.realTime());
    screen->mediationClock_.Start(engine.realTime());
    return screen;
}

SimulatedAdScreen::SimulatedAdScreen(std::shared_ptr<SimulatedMobileAds> mobileAds,
                                     std::shared_ptr<SimulatedMediationSdk> mediation)
    : mobileAds_(std::move(mobileAds)), mediation_(std::move(mediation)) {}

// The clocks go first so that, on stepped time, an ad that opens, loads or closes in this frame is
// already reflected by the two sync steps.
void SimulatedAdScreen::LateFrame() {
    AdvanceClocks();
    SyncOverlay();
    SyncBanners();
}

void SimulatedAdScreen::AdvanceClocks() {
    const double now = engine::Engine::Current().realTime();
    if (mobileAds_) mobileAdsClock_.AdvanceTo(now, mobileAds_->Worker());
    if (mediation_) mediationClock_.AdvanceTo(now, mediation_->Worker());
}

void SimulatedAdScreen::CloseFullScreenAd() {
    // The user skips: a rewarded ad closed this way earns nothing.
    bool closed = mobileAds_ && mobileAds_->CloseOpenAd(false);
    // Mediation is asked only if mobile ads had nothing to close, so one press closes at most one
    // ad.
    if (!closed && mediation_) closed = mediation_->CloseOpenAd(false);
    if (closed) engine::trace::Emit("ad_overlay_closed", {{"by", "close_button"}});
}

void SimulatedAdScreen::SyncOverlay() {
    std::string kind = OverlayKind(mobileAds_.get(), mediation_.get());
    // The ad takes the screen: the game beneath reads no input until it closes.
    engine::Input::SetBlocked(!kind.empty());
    if (kind.empty()) {
        if (engine::GameObject* o = overlay_.get()) engine::Destroy(o);
        overlay_.reset();
        return;
    }
    // An overlay that still exists is kept, so its objects are not rebuilt and the trace event is
    // not repeated on each frame.
    if (overlay_) return;
    engine::GameObject* root = engine::GameObject::Create("AdOverlay");
    // The ad may stay open across a scene change, so its root must not go down with the old scene.
    engine::DontDestroyOnLoad(root);
    Stretch(root->AddComponent<engine::RectTransform>());
    root->AddComponent<engine::Canvas>()->sortingOrder = kOverlaySortingOrder;
    root->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.9f};

    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->SetParent(root->transform());
    Stretch(label->AddComponent<engine::RectTransform>());
    label->AddComponent<engine::Text>()->text = kind + " ad";

    engine::GameObject* close = engine::GameObject::Create("CloseButton");
    close->transform()->SetParent(root->transform());
    auto* rt = close->AddComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top right, which puts the 96 by 96 button flush in that
    // corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {96, 96};
    close->AddComponent<engine::Image>();
    // The listener holds a plain pointer to this screen, so the screen has to outlive the button.
    close->AddComponent<engine::Button>()->onClick.AddListener([this] { CloseFullScreenAd(); });
    overlay_.reset(root);
    engine::trace::Emit("ad_overlay_shown", {{"format", kind}});
}

// Collects the visible banners first, then matches them by index to the children of one shared
// root. Going from three banners to one renames and moves child 0 and destroys children 1 and 2.
void SimulatedAdScreen::SyncBanners() {
    struct Shown {
        ScreenRect rect;
        std::string name;
    };
    std::vector<Shown> shown;
    int w = 0, h = 0;
    if (mobileAds_) {
        for (const auto& b : mobileAds_->Banners())
            if (auto r = b->Rect(); !r.Empty())
                shown.push_back({r, b->Size() == AdSize::MediumRectangle() ? "Mrec" : "Banner"});
        auto size = mobileAds_->ScreenSize();
        w = size.first;
        h = size.second;
    }
    if (mediation_)
        if (auto r = mediation_->BannerRect(); !r.Empty()) shown.push_back({r, "MediationBanner"});

    engine::GameObject* root = banners_.get();
    if (shown.empty()) {
        if (root) engine::Destroy(root);
        banners_.reset();
        return;
    }
    if (!root) {
        root = engine::GameObject::Create("AdBanners");
        engine::DontDestroyOnLoad(root);
        Stretch(root->AddComponent<engine::RectTransform>());
        root->AddComponent<engine::Canvas>()->sortingOrder = kOverlaySortingOrder - 1;
        banners_.reset(root);
    }
    // Taken before new children are added, so the last loop sees just the objects left over from
    // earlier frames.
    std::vector<engine::GameObject*> children = root->ChildObjects();
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::GameObject* child;
        if (i < children.size()) {
            child = children[i];
        } else {
            child = engine::GameObject::Create("Banner");
            child->transform()->SetParent(root->transform());
            child->AddComponent<engine::RectTransform>();
            child->AddComponent<engine::Image>();
        }
        child->set_name(shown[i].name);
        // A reused child relies on the RectTransform it was given at creation. Without mobile ads
        // no screen size is known, and the fallback equals the default size in MobileAdsSettings.
        Cover(child->GetComponent<engine::RectTransform>(), shown[i].rect, w ? w : 392, h ? h : 850);
    }
    for (size_t i = shown.size(); i < children.size(); ++i) engine::Destroy(children[i]);
}

// A repeated state is not filtered here, so components get their callback again even if nothing
// changed.
void SimulatedAdScreen::SetAppState(AppState state) {
    if (mobileAds_) mobileAds_->AppStates().SetAppState(state);
    bool paused = state == AppState::Background;
    for (engine::Scene* scene : engine::Engine::Current().loadedScenes()) {
        // Handles first: a callback may destroy other objects.
        std::vector<engine::Ref<engine::Component>> components;
        for (auto& g : scene->objects()) {
            // Inactive objects and those already due for destruction get no callback.
            if (g->IsDestroyRequested() || !g->activeInHierarchy()) continue;
            for (auto& c : g->components()) components.emplace_back(c.get());
        }
        for (auto& c : components)
            if (c) c->OnApplicationPause(paused);
    }
    engine::trace::Emit("app_state", {{"state", AppStateName(state)}});
}

}  // namespace platform
