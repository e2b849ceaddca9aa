/*
 * Turns a tap on a star button into a rating and, for a high one, a store review. Start gives each
 * button a listener that calls SelectStars, which lights the stars and goes straight on to
 * SubmitRating. That hides the panel and may leave RequestReviewFlow running as a coroutine, which
 * waits for two store operations in turn.
 */
#include "shell/RateUsPanel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace game {

using namespace engine;

void RateUsPanel::Reflect(TypeBuilder<RateUsPanel>& t) {
    t.Field("panel", &RateUsPanel::panel)
        .Field("selectedStarsImages", &RateUsPanel::selectedStarsImages)
        .Field("emptyStarButtons", &RateUsPanel::emptyStarButtons)
        .Method("ShowPanel", &RateUsPanel::ShowPanel)
        .Method("SelectStars", &RateUsPanel::SelectStars)
        .Method("SubmitRating", &RateUsPanel::SubmitRating);
}
ENGINE_REGISTER_COMPONENT(RateUsPanel);

void RateUsPanel::Start() {
    reviewManager = std::make_unique<platform::ReviewManager>();
    for (size_t i = 0; i < emptyStarButtons.size(); ++i) {
        Button* b = emptyStarButtons[i].get();
        if (!b) continue;
        // Captured by value, so each listener keeps its own rating: the button at index 0 gives 1
        // star. A missing button is skipped without shifting the ratings of those after it.
        const int stars = static_cast<int>(i) + 1;
        // The id is kept with its button because OnDestroy needs both to remove the listener,
        // which captures this and must not outlive the panel.
        listeners_.emplace_back(b, b->onClick.AddListener([this, stars] { SelectStars(stars); }));
    }
    for (auto& img : selectedStarsImages)
        if (img) img->SetActive(false);
}

void RateUsPanel::OnDestroy() {
    for (auto& [button, id] : listeners_)
        if (button) button->onClick.RemoveListener(id);
    listeners_.clear();
}

void RateUsPanel::ShowPanel() {
    if (panel) panel->SetActive(true);
}

void RateUsPanel::SelectStars(int stars) {
    if (stars < 1 || stars > static_cast<int>(emptyStarButtons.size())) {
        Debug::LogError("[RateUsPanel] " + std::to_string(stars) +
                        " stars is not a rating of this panel (1.." +
                        std::to_string(emptyStarButtons.size()) + "); ignored.");
        return;
    }
    selectedStars = stars;
    Debug::Log("Selected Stars: " + std::to_string(stars));
    // Stars above the rating are switched off too, so a lower choice after a higher one shows
    // correctly: with 5 stars and a rating of 3, entries 0 to 2 light and 3 and 4 go dark.
    for (size_t i = 0; i < emptyStarButtons.size(); ++i) {
        if (i >= selectedStarsImages.size()) break;  // content with fewer images than stars
        if (GameObject* img = selectedStarsImages[i].get())
            img->SetActive(static_cast<int>(i) < selectedStars);
    }
    SubmitRating();
}

void RateUsPanel::SubmitRating() {
    if (selectedStars > 3) {
        Debug::Log("Requesting in-app review...");
        StartCoroutine(RequestReviewFlow());
    } else {
        Debug::Log("User gave 3 or fewer stars \u2192 do nothing");
    }
    if (panel) panel->SetActive(false);
}

Coroutine RateUsPanel::RequestReviewFlow() {
    // Covers a call that comes before Start has created the manager.
    if (!reviewManager) reviewManager = std::make_unique<platform::ReviewManager>();
    std::shared_ptr<platform::ReviewOperation> request = reviewManager->RequestReviewFlow();
    WaitUntil requested{[request] { return request->IsDone(); }};
    co_await requested;
    // Checked before GetResult, so a failed request ends here and no review is launched.
    if (request->Error() != platform::ReviewErrorCode::NoError) {
        Debug::LogWarning(std::string("RequestReviewFlow failed: ") +
                          platform::ReviewErrorName(request->Error()));
        co_return;
    }
    playReviewInfo = request->GetResult();
    std::shared_ptr<platform::ReviewOperation> launch = reviewManager->LaunchReviewFlow(*playReviewInfo);
    WaitUntil launched{[launch] { return launch->IsDone(); }};
    co_await launched;
    // Dropped before the error check, so the info is released whether or not the launch succeeded;
    // the next review requests its own.
    playReviewInfo.reset();
    if (launch->Error() != platform::ReviewErrorCode::NoError)
        Debug::LogWarning(std::string("LaunchReviewFlow failed: ") +
                          platform::ReviewErrorName(launch->Error()));
}

}  // namespace game
