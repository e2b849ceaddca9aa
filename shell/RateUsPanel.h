#pragma once
// A star-rating panel, one button per star. A tap lights that many stars and closes the panel;
// above 3 stars it starts the store's in-app review flow, which runs on after the panel is hidden.
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "packages/InAppReview.h"

namespace game {

class RateUsPanel final : public engine::Component {
    ENGINE_COMPONENT(RateUsPanel)
public:
    engine::Ref<engine::GameObject> panel;
    // Entry i lights for star i + 1; at least as many as there are buttons.
    std::vector<engine::Ref<engine::GameObject>> selectedStarsImages;
    // Entry i rates i + 1 stars.
    std::vector<engine::Ref<engine::Button>> emptyStarButtons;

    void ShowPanel();
    // A rating outside 1..the number of star buttons is refused with an error log.
    void SelectStars(int stars);
    void SubmitRating();
    engine::Coroutine RequestReviewFlow();

    void Start() override;
    void OnDestroy() override;

    int stars() const { return selectedStars; }

private:
    int selectedStars = 0;
    std::unique_ptr<platform::ReviewManager> reviewManager;
    std::optional<platform::ReviewInfo> playReviewInfo;
    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
};

}  // namespace game
