/*
 * Builds a rating panel by hand and checks what a tapped star leads to: which images light up,
 * whether the panel closes and whether a review is requested. Taps go through the buttons' own
 * Click, so the component's wiring is tested along with its logic. The review's outcome is set
 * through ReviewManager and read back from the "review_flow" trace and the log, after engine time
 * has run.
 */
#include "shell/RateUsPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;
using game::RateUsPanel;
using platform::ReviewErrorCode;
using platform::ReviewManager;

// The rating component sits beside its panel, which holds five star buttons and five lit images.
class RateUsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for every test, because the failure tests change this static configuration.
        ReviewManager::Configure({0.2, ReviewErrorCode::NoError, ReviewErrorCode::NoError});
        auto scene = [this](Scene&, std::string*) {
            auto* root = GameObject::Create("RateUs");
            // The component goes on the parent and not on the panel, so hiding the panel leaves
            // its object active and a review under way can finish.
            rate = root->AddComponent<RateUsPanel>();
            auto* p = GameObject::Create("Panel");
            p->transform()->SetParent(root->transform());
            rate->panel.reset(p);
            // Both lists are filled in star order: index i belongs to star i + 1, and a rating of
            // n lights the first n images.
            for (int i = 0; i < 5; ++i) {
                auto* b = GameObject::Create("Star" + std::to_string(i + 1));
                b->transform()->SetParent(p->transform());
                rate->emptyStarButtons.emplace_back(b->AddComponent<Button>());
                auto* lit = GameObject::Create("Lit" + std::to_string(i + 1));
                lit->transform()->SetParent(b->transform());
                rate->selectedStarsImages.emplace_back(lit);
            }
            return true;
        };
        SceneManager::SetBuildList({{"Menu", scene}});
        trace::StartCapture();
        Debug::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
    }
    // Reads each image's own flag. The images are below the panel, which is hidden after a tap, so
    // their state in the hierarchy would be inactive whether lit or not.
    std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (auto& img : rate->selectedStarsImages) out.push_back(img->activeSelf());
        return out;
    }
    // Shows the panel first, since the previous tap hid it. Stars count from 1 and the list from
    // 0, so Tap(3) clicks emptyStarButtons[2].
    bool Tap(int star) {
        rate->ShowPanel();
        return rate->emptyStarButtons[star - 1]->Click();
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (auto& r : trace::Captured("review_flow"))
            out.push_back(r["step"].get<std::string>() + ":" + r["result"].get<std::string>());
        return out;
    }

    Engine engine;
    RateUsPanel* rate = nullptr;
};

TEST_F(RateUsPanelTest, StarsStartUnlit) { EXPECT_EQ(Lit(), std::vector<bool>(5, false)); }

TEST_F(RateUsPanelTest, ThreeStarsLightThreeHideThePanelAndStartNoReview) {
    ASSERT_TRUE(Tap(3));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(rate->panel->activeSelf());
    EXPECT_TRUE(Debug::Contains("Selected Stars: 3"));
    EXPECT_TRUE(Debug::Contains("User gave 3 or fewer stars \u2192 do nothing"));
    // Gives a wrongly started review time to leave a record before the list is checked for being
    // empty.
    engine.RunSeconds(2);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(RateUsPanelTest, FourOrFiveStartExactlyOneReviewThatOutlivesTheHiddenPanel) {
    for (int stars : {4, 5}) {
        // Drops the records of the round before, so the exact comparison below means one request
        // and one launch for this rating alone.
        trace::ClearCaptured();
        ASSERT_TRUE(Tap(stars));
        EXPECT_FALSE(rate->panel->activeSelf());
        EXPECT_TRUE(Debug::Contains("Requesting in-app review..."));
        engine.RunSeconds(2);
        EXPECT_EQ(Steps(), (std::vector<std::string>{"request:NoError", "launch:NoError"})) << stars;
    }
}

TEST_F(RateUsPanelTest, ALowerStarUnlightsTheOnesAbove) {
    Tap(5);
    Tap(2);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(rate->stars(), 2);
}

TEST_F(RateUsPanelTest, AFailedRequestNeverLaunches) {
    // Changing the outcome after boot is early enough, as the request is made only by the tap. The
    // launch is set to succeed, so a launch record would show that the failed request had not
    // ended the flow.
    ReviewManager::Configure({0.2, ReviewErrorCode::StoreNotFound, ReviewErrorCode::NoError});
    Tap(5);
    engine.RunSeconds(2);
    EXPECT_EQ(Steps(), std::vector<std::string>{"request:StoreNotFound"});
    EXPECT_TRUE(Debug::Contains("RequestReviewFlow failed: StoreNotFound"));
}

TEST_F(RateUsPanelTest, AFailedLaunchIsLogged) {
    ReviewManager::Configure({0.2, ReviewErrorCode::NoError, ReviewErrorCode::ApiNotAvailable});
    Tap(4);
    engine.RunSeconds(2);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"request:NoError", "launch:ApiNotAvailable"}));
    EXPECT_TRUE(Debug::Contains("LaunchReviewFlow failed: ApiNotAvailable"));
}

TEST_F(RateUsPanelTest, RatingsOutsideTheStarsAreRefused) {
    rate->ShowPanel();
    // Values just below and above 1 to 5, and a negative one. No button stands for them, so the
    // method is called directly; the panel has to stay open and the rating at 0.
    for (int bad : {0, -3, 6}) {
        rate->SelectStars(bad);
        EXPECT_TRUE(rate->panel->activeSelf()) << bad;
        EXPECT_EQ(rate->stars(), 0) << bad;
    }
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    EXPECT_TRUE(Debug::Contains("6 stars is not a rating of this panel"));
}

// Content with fewer lit images than star buttons lights what it has.
TEST_F(RateUsPanelTest, FewerImagesThanButtonsLightWhatThereIs) {
    // Star 4 now asks for more images than the list holds, so the lighting has to stop at the end
    // of the list.
    rate->selectedStarsImages.resize(2);
    Tap(4);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true}));
}

}  // namespace
