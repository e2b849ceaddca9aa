// The UI frame as read from the UI model: drawing order, what is left out, fills and fades, labels.
#include "desktop/UiFrame.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace {

using engine::Color;
using engine::GameObject;

// Checks the list of items that CollectUi draws up from the canvases, images, buttons and texts of
// a live scene. Load boots the engine with the test's objects, steps one frame and collects into
// frame_, so a test can look at frame_.items at once. The items are a snapshot: a test that
// changes the model afterwards has to call CollectUi again. LabelFromName, which turns object
// names into words, is tested on its own without an engine.
class UiFrameTest : public ::testing::Test {
protected:
    void Load(std::function<void()> build) {
        engine::SceneManager::SetBuildList({{"Test", [build](engine::Scene&, std::string*) {
                                                 build();
                                                 return true;
                                             }}});
        ASSERT_TRUE(engine_.Boot(0));
        engine_.StepFrame();
        desktop::CollectUi(frame_, nullptr);
    }
    static GameObject* Canvas(const char* name, int order) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<engine::Canvas>()->sortingOrder = order;
        return g;
    }
    // The colour also serves as the image's identity, since the tests recognise an item by it.
    static engine::Image* ImageIn(GameObject* parent, const char* name, Color c) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        g->AddComponent<engine::RectTransform>();
        auto* img = g->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }
    engine::Engine engine_;
    desktop::UiFrame frame_;
};

TEST_F(UiFrameTest, CanvasesGoBySortingOrderAndChildrenAfterTheirParents) {
    Load([] {
        // Made first but sorted last, so the order of creation cannot pass for the sorting order.
        GameObject* top = Canvas("Top", 5);
        GameObject* low = Canvas("Low", -1);
        ImageIn(top, "T", {1, 0, 0, 1});
        engine::Image* parent = ImageIn(low, "P", {0, 1, 0, 1});
        ImageIn(parent->gameObject(), "C", {0, 0, 1, 1});
    });
    ASSERT_EQ(frame_.items.size(), 3u);
    // Back to front: Low's parent, then its child, then Top's image over both.
    EXPECT_EQ(frame_.items[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(frame_.items[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(frame_.items[2].color, (Color{1, 0, 0, 1}));
}

TEST_F(UiFrameTest, InactiveHiddenAndClearGraphicsAreLeftOutAndGroupsFade) {
    Load([] {
        GameObject* c = Canvas("Canvas", 0);
        ImageIn(c, "Off", {1, 1, 1, 1})->gameObject()->SetActive(false);
        ImageIn(c, "Disabled", {1, 1, 1, 1})->set_enabled(false);
        // Alpha 0 in the image's own colour is enough to leave it out, with no group involved.
        ImageIn(c, "Clear", {0, 0, 0, 0});
        engine::Image* faded = ImageIn(c, "Faded", {1, 1, 1, 1});
        faded->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.25f;
        engine::Image* gone = ImageIn(c, "Gone", {1, 1, 1, 1});
        // A group at 0 drops its image altogether, where one at 0.25 only fades it.
        gone->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    });
    ASSERT_EQ(frame_.items.size(), 1u);
    // The group's alpha multiplies the image's own: 1 * 0.25.
    EXPECT_FLOAT_EQ(frame_.items[0].color.a, 0.25f);
}

TEST_F(UiFrameTest, AFilledImageShowsItsFillFromTheLeft) {
    engine::Image* bar = nullptr;
    Load([&] {
        bar = ImageIn(Canvas("Canvas", 0), "Bar", {1, 1, 1, 1});
        bar->type = engine::ImageType::Filled;
        bar->fillAmount = 0.25f;
    });
    ASSERT_EQ(frame_.items.size(), 1u);
    // The full rect is read from the model, so the checks hold whatever size a new RectTransform
    // has.
    const engine::Rect full = bar->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(frame_.items[0].rect.x, full.x);
    // The left edge stays and only the width shrinks: a bar 100 wide would show 25.
    EXPECT_FLOAT_EQ(frame_.items[0].rect.width, full.width * 0.25f);
    // A simple image with a fill below one, as content gives it, fills the same way; an empty one is not
    // drawn.
    bar->type = engine::ImageType::Simple;
    bar->fillAmount = 0.5f;
    // The changes above are only in the model until this call reads them.
    desktop::CollectUi(frame_, nullptr);
    ASSERT_EQ(frame_.items.size(), 1u);
    EXPECT_FLOAT_EQ(frame_.items[0].rect.width, full.width * 0.5f);
    bar->fillAmount = 0.0f;
    desktop::CollectUi(frame_, nullptr);
    EXPECT_TRUE(frame_.items.empty());
}

TEST_F(UiFrameTest, AButtonWithoutTextIsLabelledByItsNameAndATextIsDrawnAsItSays) {
    Load([] {
        GameObject* c = Canvas("Canvas", 0);
        // No Text below this button, so its label has to come from its name.
        ImageIn(c, "RateUsButton", {0.1f, 0.1f, 0.5f, 1})->gameObject()->AddComponent<engine::Button>();
        engine::Image* titled = ImageIn(c, "OkButton", {0.1f, 0.1f, 0.5f, 1});
        titled->gameObject()->AddComponent<engine::Button>();
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(titled->transform(), false);
        label->AddComponent<engine::RectTransform>();
        // This text takes the place of the name, so "Ok" must not turn up beside "Fine".
        label->AddComponent<engine::Text>()->text = "Fine";
    });
    std::vector<std::string> texts;
    // The buttons' images are items too and are skipped; the texts keep their drawing order.
    for (auto& i : frame_.items)
        if (i.kind == desktop::UiItem::Kind::Text) texts.push_back(i.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Rate Us", "Fine"}));
}

// A trailing "Button" is dropped unless it is the whole name, a capital or a digit inside the name
// starts a new word, and an underscore becomes a space.
TEST(UiLabelTest, NamesBecomeWords) {
    struct Case {
        const char* name;
        const char* label;
    } cases[] = {{"PlayButton", "Play"},
                 {"MissionReportToOffice", "Mission Report To Office"},
                 {"Quality3", "Quality 3"},
                 {"Button", "Button"},
                 {"Call_Suv", "Call Suv"}};
    for (const Case& c : cases) EXPECT_EQ(desktop::LabelFromName(c.name), c.label) << c.name;
}

}  // namespace
