// The phone: its screens, its home button and the reward screen's coins; the clock with date and weekday
// in the device's culture; the two button tints.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Trace.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/hud/MobileManager.h"
#include "gameplay/hud/RealTimeClockWithDate.h"
#include "gameplay/hud/UIButtonColor.h"
#include "shell/DataManager.h"

namespace gameplay_test {
namespace {

using engine::Color;
using engine::DeviceClock;
using engine::LocalDateTime;
using game::MobileManager;

// Drives MobileManager through direct calls on a phone built in code, without canvas or touches.
// PhoneContentTest covers the same phone through content and fingers.
class PhoneTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            GameObject* phone = Make("Phone");
            auto* m = Make("PhoneManager")->AddComponent<MobileManager>();
            m->m_ParentScreen.reset(phone);
            // Screens are children of the phone and start hidden. Hiding the phone therefore
            // leaves their own active flags alone, which is what lets it reopen on the screen it
            // was left on.
            auto screen = [phone](const char* name) {
                engine::Ref<GameObject> r(Make(name, {}, "Untagged", phone));
                r->SetActive(false);
                return r;
            };
            m->m_MainScreen = screen("Main");
            m->m_MainScreen->SetActive(true);
            m->m_CarScreen = screen("Cars");
            m->m_BikesScreen = screen("Bikes");
            m->m_HelicopterScreen = screen("Helicopter");
            m->m_RewardScreen = screen("Reward");
            m->m_MissionScreen = screen("Missions");
            // Panel and text sit under the hidden reward screen but are active themselves, so a
            // later activeSelf of false on the panel must come from AddCoinsAfterReward.
            m->m_RewardPanel.reset(Make("RewardPanel", {}, "Untagged", m->m_RewardScreen.get()));
            m->m_RewardText.reset(
                Make("RewardText", {}, "Untagged", m->m_RewardScreen.get())->AddComponent<engine::Text>());
            m->m_HomeBtn.reset(Make("HomeBtn", {}, "Untagged", phone)->AddComponent<engine::Button>());
        });
        // This is the fixture's member, a MobileManager; the `phone` inside the builder is the
        // GameObject that holds the screens.
        phone = engine::FindObjectOfType<MobileManager>();
        engine_.StepFrame();
    }
    // Gives the screens' own flags in a fixed order: main 0, cars 1, bikes 2, helicopter 3, reward
    // 4, missions 5. The tests compare against these positions, so a new screen belongs at the
    // end. As activeSelf is read, a closed phone does not change the result.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* s : {&phone->m_MainScreen, &phone->m_CarScreen, &phone->m_BikesScreen,
                        &phone->m_HelicopterScreen, &phone->m_RewardScreen, &phone->m_MissionScreen})
            out.push_back((*s)->activeSelf());
        return out;
    }
    MobileManager* phone = nullptr;
};

TEST_F(PhoneTest, EachScreenButtonShowsThatScreenAloneAndThePhoneStaysOpen) {
    struct Case {
        std::function<void(MobileManager*)> show;
        // Position of the expected screen in the vector that Shown returns.
        int index;
    };
    // The main screen comes last on purpose: it is already up after SetUp, so as the first case it
    // would pass even if ShowMainScreen did nothing. Here it has to replace the mission screen.
    const Case cases[] = {{[](MobileManager* m) { m->ShowCarsScreen(); }, 1},
                          {[](MobileManager* m) { m->ShowBikesScreen(); }, 2},
                          {[](MobileManager* m) { m->ShowHelicopterScreen(); }, 3},
                          {[](MobileManager* m) { m->ShowRewardScreen(); }, 4},
                          {[](MobileManager* m) { m->ShowMissionScreen(); }, 5},
                          {[](MobileManager* m) { m->ShowMainScreen(); }, 0}};
    ASSERT_NE(phone, nullptr);
    for (const Case& c : cases) {
        c.show(phone);
        // Comparing all six flags also catches a previous screen that was left on. For index 2 the
        // wanted vector is false, false, true, false, false, false.
        std::vector<bool> want(6, false);
        want[static_cast<size_t>(c.index)] = true;
        EXPECT_EQ(Shown(), want) << c.index;
        EXPECT_TRUE(phone->m_ParentScreen->activeSelf());
    }
}

// Two ways of closing: switching the parent off keeps the cars screen for the next opening, while
// the home button both closes the phone and puts the main screen back.
TEST_F(PhoneTest, HomeClosesThePhoneOnItsHomeScreenAndOtherwiseItReopensWhereItWasLeft) {
    phone->ShowCarsScreen();
    phone->m_ParentScreen->SetActive(false);  // closed by other means
    phone->m_ParentScreen->SetActive(true);
    EXPECT_TRUE(phone->m_CarScreen->activeSelf());
    // Click returns whether the press was taken, and the handler is the one MobileManager itself
    // put on the button: the scene builder adds none.
    ASSERT_TRUE(phone->m_HomeBtn->Click());
    EXPECT_FALSE(phone->m_ParentScreen->activeSelf());
    phone->m_ParentScreen->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(PhoneTest, ARewardPays150AndShowsTheBalanceWithTwoDecimals) {
    // Adds the difference, so the balance is exactly 100 whatever it was before: from 30 this adds
    // 70, from 400 it adds -300.
    game::DataManager::AddCoins(100 - game::DataManager::GetCoins());
    phone->ShowRewardScreen();
    phone->AddCoinsAfterReward();
    // 100 + 150 = 250. The second call below adds to that balance, which gives 400.
    EXPECT_EQ(game::DataManager::GetCoins(), 250);
    EXPECT_EQ(phone->m_RewardText->text, "250.00");
    EXPECT_FALSE(phone->m_RewardPanel->activeSelf());
    engine::Culture comma = engine::Culture::English();
    comma.decimalSeparator = ',';
    // Changed between two rewards on the same phone, so the separator has to be looked up when the
    // text is written and not kept from the start.
    DeviceClock::SetCulture(comma);
    phone->AddCoinsAfterReward();
    EXPECT_EQ(phone->m_RewardText->text, "400,00");
}

// ---------------------------------------------------------------- clock

class ClockTest : public SceneTest {
protected:
    // The device clock is set before the scene loads because date and weekday are written once at
    // the start; setting it later would leave them on another day. A culture has to be set before
    // this call for the same reason.
    void Open(const LocalDateTime& at) {
        DeviceClock::Set(at);
        Load([] {
            auto* clock = Make("Clock")->AddComponent<game::RealTimeClockWithDate>();
            clock->m_Time.reset(Make("Time")->AddComponent<engine::Text>());
            clock->m_Date.reset(Make("Date")->AddComponent<engine::Text>());
            clock->m_Day.reset(Make("Day")->AddComponent<engine::Text>());
        });
        clock = engine::FindObjectOfType<game::RealTimeClockWithDate>();
        engine_.StepFrame();
    }
    game::RealTimeClockWithDate* clock = nullptr;
};

// Calls the static formatter directly, so no scene is opened and `clock` stays null.
TEST_F(ClockTest, TheTimeReadsTwelveHourWithItsDesignator) {
    const engine::Culture& en = engine::Culture::English();
    struct Case {
        LocalDateTime at;
        const char* text;
    };
    // The cases sit at the edges of the twelve-hour clock: 13 becomes 01 PM, hour 0 reads 12 AM,
    // hour 12 stays 12 but is PM, and 23 becomes 11 PM. A plain hour modulo 12 would print 00 for
    // the second and third.
    const Case cases[] = {{{2027, 1, 2, 13, 5, 9}, "01:05:09 PM"},
                          {{2027, 1, 2, 0, 30, 0}, "12:30:00 AM"},
                          {{2027, 1, 2, 12, 0, 0}, "12:00:00 PM"},
                          {{2027, 1, 2, 23, 59, 59}, "11:59:59 PM"}};
    for (const Case& c : cases) EXPECT_EQ(game::RealTimeClockWithDate::FormatTime(c.at, en), c.text);
}

TEST_F(ClockTest, DateAndDayAreWrittenOnceAtTheStartAndTheTimeEveryFrame) {
    Open({2027, 1, 2, 23, 59, 58});
    EXPECT_EQ(clock->m_Date->text, "January 02, 2027");
    EXPECT_EQ(clock->m_Day->text, "Saturday");
    EXPECT_EQ(clock->m_Time->text, "11:59:58 PM");
    // The device clock moves on with the engine's frames: 23:59:58 plus 3 seconds is 00:00:01 on
    // January 3. The time follows, while date and weekday keep what was written on January 2.
    engine_.RunSeconds(3.0f);  // past midnight
    EXPECT_EQ(clock->m_Time->text, "12:00:01 AM");
    EXPECT_EQ(clock->m_Date->text, "January 02, 2027");
    EXPECT_EQ(clock->m_Day->text, "Saturday");
}

TEST_F(ClockTest, TextsFollowTheDevicesCulture) {
    // Month and weekday names are picked by position, and the weekday list begins with Sunday.
    // March 7, 2027 is a Sunday, so the test expects month entry 2, "März", and weekday entry 0,
    // "Sonntag".
    engine::Culture de{"de-DE",
                       {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                        "Oktober", "November", "Dezember"},
                       {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
                       "",
                       "",
                       ','};
    DeviceClock::SetCulture(de);
    Open({2027, 3, 7, 13, 5, 9});
    // The order of day, month and year stays as in English; just the names come from the culture.
    EXPECT_EQ(clock->m_Date->text, "März 07, 2027");
    EXPECT_EQ(clock->m_Day->text, "Sonntag");
    // The text must end with the seconds, without a blank left behind where a designator would
    // stand.
    EXPECT_EQ(clock->m_Time->text, "01:05:09");
}

// ---------------------------------------------------------------- tints

TEST_F(SceneTest, TheTintsFollowThePressAndTheToggleFlipsOnEachPress) {
    // No targetImage is assigned by hand: the components on Hold and Toggle have to pick up the
    // Image on their own object. Bare has no Image, so its target stays null.
    Load([] {
        GameObject* hold = Make("Hold");
        hold->AddComponent<engine::Image>();
        hold->AddComponent<game::UIButtonColor>();
        GameObject* toggle = Make("Toggle");
        toggle->AddComponent<engine::Image>();
        toggle->AddComponent<game::UIButtonColorToggle>();
        Make("Bare")->AddComponent<game::UIButtonColorToggle>();
    });
    auto* hold = engine::FindObjectOfType<game::UIButtonColor>();
    const Color pressed{0.5f, 0.5f, 0.5f, 1}, released{1, 1, 1, 1};
    ASSERT_NE(hold->targetImage.get(), nullptr);
    hold->OnPointerDown();
    EXPECT_EQ(hold->targetImage->color, pressed);
    hold->OnPointerUp();
    EXPECT_EQ(hold->targetImage->color, released);

    auto toggles = engine::FindObjectsOfType<game::UIButtonColorToggle>();
    // The order in which the two toggles are found is not relied on; the one with an image is the
    // working toggle, the other is Bare.
    game::UIButtonColorToggle* toggle = toggles[0]->targetImage ? toggles[0] : toggles[1];
    game::UIButtonColorToggle* bare = toggles[0]->targetImage ? toggles[1] : toggles[0];
    // Three presses go on, off, on, so an odd number ends in the pressed state. No OnPointerUp is
    // needed between them.
    for (int i = 0; i < 3; ++i) toggle->OnPointerDown();
    EXPECT_TRUE(toggle->IsPressed);
    EXPECT_EQ(toggle->targetImage->color, pressed);
    bare->OnPointerDown();
    // Without an image the press is dropped as a whole: the flag must not flip while there is
    // nothing to tint.
    EXPECT_FALSE(bare->IsPressed);
}

// ---------------------------------------------------------------- the phone as content writes it

// The city's phone in small: the HUD's phone button, the phone with two marked screens and its
// home button, each tinted while a finger is on it, and a tint toggle.
const char* kPhoneScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "Canvas"}], "children": [
    {"name": "PhoneButton", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
       {"type": "Image", "color": [0.2, 0.4, 0.8, 1]},
       {"type": "UIButtonColor", "releasedColor": [0.2, 0.4, 0.8, 1], "pressedColor": [0.1, 0.2, 0.4, 1]},
       {"type": "ObjectSwitch", "target": "Canvas/Phone"},
       {"type": "Button", "onClick": [{"target": "Canvas/PhoneButton", "method": "Show"}]}]},
    {"name": "Toggle", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 200], "sizeDelta": [100, 100]},
       {"type": "Image"}, {"type": "UIButtonColorToggle"}, {"type": "Button"}]},
    {"name": "Phone", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [500, 0], "sizeDelta": [400, 600]},
       {"type": "MobileManager", "m_ParentScreen": "Canvas/Phone", "m_MainScreen": "Canvas/Phone/MainScreen",
        "m_CarScreen": "Canvas/Phone/CarScreen", "m_HomeBtn": "Canvas/Phone/HomeBtn"}], "children": [
      {"name": "MainScreen", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "UIScreen"}], "children": [
        {"name": "CarsButton", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 300], "sizeDelta": [400, 100]},
           {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/Phone", "method": "ShowCarsScreen"}]}]}]},
      {"name": "CarScreen", "active": false, "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "UIScreen"}]},
      {"name": "HomeBtn", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [400, 100]},
         {"type": "Image"}, {"type": "UIButtonColor"}, {"type": "Button"}]}]}]}
]})";

// Builds the phone from kPhoneScene and works it with screen touches, so the wiring written in
// content is tested too: hit areas, onClick targets and component fields. Coordinates in the tests
// follow from the anchored positions and sizes in that text.
class PhoneContentTest : public SceneTest {
protected:
    void SetUp() override {
        Load([] {
            std::string error;
            // ASSERT leaves just this lambda, not SetUp, so the frame below still runs after a
            // failed build; the loader's error text is printed with the failure.
            ASSERT_TRUE(
                engine::Content::BuildScene(nlohmann::json::parse(kPhoneScene), "scenes/test.json", &error))
                << error;
        });
        engine_.StepFrame();
    }
    // Takes the full path from the root object. The tests also use it on hidden objects, such as
    // CarScreen before it is opened and the phone after Home.
    GameObject* Find(const char* path) { return engine_.activeScene()->FindPath(path); }
    engine::Color Tint(const char* path) { return Find(path)->GetComponent<engine::Image>()->color; }
    // One frame with finger 0 at the screen point in that phase.
    void Touch(engine::Vector2 p, engine::TouchPhase phase) {
        engine::Touch t;
        // The finger keeps id 0 through Began, Moved and Ended, which makes successive calls one
        // press.
        t.fingerId = 0;
        t.position = p;
        t.phase = phase;
        // Replaces the whole list of touches, so there is one finger at most, and it must be set
        // before the frame that is to see it.
        engine::Input::SetTouches({t});
        engine_.StepFrame();
    }
    // Put down, one frame, then lifted there, one frame.
    void Tap(engine::Vector2 p) {
        Touch(p, engine::TouchPhase::Began);
        Touch(p, engine::TouchPhase::Ended);
    }
};

TEST_F(PhoneContentTest, ATintShowsWhileAFingerIsOnItsButtonAndTheToggleFlipsOnEachPress) {
    const Color blue{0.2f, 0.4f, 0.8f, 1}, darkBlue{0.1f, 0.2f, 0.4f, 1};
    const Color pressed{0.5f, 0.5f, 0.5f, 1}, released{1, 1, 1, 1};
    EXPECT_EQ(Tint("Canvas/PhoneButton"), blue);
    // The button covers 0 to 100 on both axes, so this point and the move to (60, 60) lie on it,
    // while (300, 300) lies outside the button, the toggle and the phone.
    Touch({50, 50}, engine::TouchPhase::Began);
    EXPECT_EQ(Tint("Canvas/PhoneButton"), darkBlue);
    Touch({60, 60}, engine::TouchPhase::Moved);
    EXPECT_EQ(Tint("Canvas/PhoneButton"), darkBlue);
    Touch({300, 300}, engine::TouchPhase::Ended);  // lifted off the button: no click, tint released
    EXPECT_EQ(Tint("Canvas/PhoneButton"), blue);

    // The phone starts at x 500 and its home button is 400 by 100 at the phone's lower left
    // corner, so it covers x 500 to 900 and y 0 to 100. Its content gives no colours, so the
    // default grey and white are expected.
    Touch({550, 50}, engine::TouchPhase::Began);  // the home button, under its own tint
    EXPECT_EQ(Tint("Canvas/Phone/HomeBtn"), pressed);
    // This lift is also a click on Home and hides the phone. The tint must be back to released all
    // the same, or the button would still look pressed when the phone is next opened.
    Touch({550, 50}, engine::TouchPhase::Ended);
    EXPECT_EQ(Tint("Canvas/Phone/HomeBtn"), released);

    auto* toggle = Find("Canvas/Toggle")->GetComponent<game::UIButtonColorToggle>();
    // The toggle covers x 0 to 100 and y 200 to 300. This is press 1 and the two taps further down
    // are presses 2 and 3, so it ends pressed; the last tap is press 4 and releases it.
    Touch({50, 250}, engine::TouchPhase::Began);
    EXPECT_TRUE(toggle->IsPressed);
    EXPECT_EQ(Tint("Canvas/Toggle"), pressed);
    Touch({50, 250}, engine::TouchPhase::Ended);  // lifting changes nothing
    EXPECT_EQ(Tint("Canvas/Toggle"), pressed);
    Tap({50, 250});
    Tap({50, 250});
    EXPECT_TRUE(toggle->IsPressed);
    EXPECT_EQ(Tint("Canvas/Toggle"), pressed);
    Tap({50, 250});
    EXPECT_FALSE(toggle->IsPressed);
    EXPECT_EQ(Tint("Canvas/Toggle"), released);
}

// Closed with Home, the phone button opens it again on its home screen; the phone and its marked
// screens write their showing and hiding into the trace.
TEST_F(PhoneContentTest, ThePhoneButtonReopensThePhoneAfterHome) {
    // Capture begins after SetUp, so showing the panels at scene start is not among the records.
    engine::trace::StartCapture();
    // CarsButton lies 300 above the phone's lower edge and is 100 high, so on screen it covers x
    // 500 to 900 and y 300 to 400.
    Tap({550, 350});  // CarsButton
    EXPECT_TRUE(Find("Canvas/Phone/CarScreen")->activeSelf());
    Tap({550, 50});  // Home
    EXPECT_FALSE(Find("Canvas/Phone")->activeSelf());
    // The button's onClick calls Show on its own object, where the ObjectSwitch names the phone as
    // its target.
    Tap({50, 50});  // PhoneButton
    engine::trace::StopCapture();
    EXPECT_TRUE(Find("Canvas/Phone")->activeInHierarchy());
    EXPECT_TRUE(Find("Canvas/Phone/MainScreen")->activeInHierarchy());
    EXPECT_FALSE(Find("Canvas/Phone/CarScreen")->activeSelf());

    // Keeps panel and state in the order written, so the comparison fails on a missing record, an
    // extra one or a changed order.
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& r : engine::trace::Captured("ui"))
        got.emplace_back(r["panel"].get<std::string>(), r["state"].get<std::string>());
    // Home shows the home screen while the phone is already hidden: nothing shows, nothing is written.
    const std::vector<std::pair<std::string, std::string>> want{{"Canvas/Phone/MainScreen", "hidden"},
                                                                {"Canvas/Phone/CarScreen", "shown"},
                                                                {"Canvas/Phone/CarScreen", "hidden"},
                                                                {"Canvas/Phone", "hidden"},
                                                                {"Canvas/Phone", "shown"}};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace gameplay_test
