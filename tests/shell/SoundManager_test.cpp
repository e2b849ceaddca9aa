/*
 * Checks the sound manager from both of its ends: clicks going out as one-shots on its
 * AudioSource, and volume factors coming in through three sound delegates. SetUp only registers
 * the scenes and starts the trace capture; a test has to boot or load a scene before Source() has
 * an Instance to read. The volumes expected below are the factor times 0.5, the volume seen with
 * no saved factor, so 0.4 gives 0.2.
 */
#include "shell/SoundManager.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "shell/DataManager.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/MenuManager.h"
#include "shell/VehicleSelection.h"

namespace {

using namespace engine;
using game::SoundManager;
using shell_test::AddSound;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto one = [](Scene&, std::string*) {
            AddSound();
            return true;
        };
        auto two = [](Scene&, std::string*) {
            AddSound("Old");
            AddSound("New", 1.0f);
            return true;
        };
        SceneManager::SetBuildList({{"One", one}, {"Two", two}});
        trace::StartCapture();
    }
    void TearDown() override { trace::StopCapture(); }
    // Looks the source up through Instance on each call, so it follows whichever manager is
    // current and needs one to be alive.
    AudioSource* Source() const { return SoundManager::Instance->GetComponent<AudioSource>(); }
    Engine engine;
};

TEST_F(SoundManagerTest, ClickPlaysTheClipOnceAtTheGivenScale) {
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    SoundManager::Click(0.65f);
    SoundManager::Click(0.65f);  // overlapping clicks mix
    ASSERT_EQ(Source()->oneShots().size(), 2u);
    EXPECT_EQ(Source()->oneShots()[0].clip.name, "Click");
    EXPECT_FLOAT_EQ(Source()->oneShots()[0].volumeScale, 0.65f);
    EXPECT_FLOAT_EQ(Source()->oneShots()[0].volume, 0.5f);
    EXPECT_EQ(trace::Captured("one_shot").size(), 2u);
}

TEST_F(SoundManagerTest, ASavedFactorOfZeroSilencesClicksUntilASliderMoves) {
    // Saved before Boot, because the manager picks the factor up when the scene starts.
    game::DataManager::SetSoundVolume(0.0f);
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    SoundManager::Click(0.65f);
    EXPECT_EQ(Source()->oneShots().back().volume, 0.0f);
    game::VehicleSelection::OnSoundChange.Invoke(0.5f);
    SoundManager::Click(0.65f);
    EXPECT_FLOAT_EQ(Source()->oneShots().back().volume, 0.25f);
}

TEST_F(SoundManagerTest, EverySoundDelegateReachesTheSourceAndDestroyRemovesTheHandler) {
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    for (auto* d : {&game::MenuManager::OnSoundChange, &game::HudVolumeDelegates::OnSoundChange,
                    &game::VehicleSelection::OnSoundChange}) {
        ASSERT_EQ(d->count(), 1u);
        // Cleared before each Invoke, so the 0.2 must come from this delegate and not from the one
        // before it.
        Source()->volume = 0;
        d->Invoke(0.4f);
        EXPECT_FLOAT_EQ(Source()->volume, 0.2f);
    }
    // A subscribed source would go to 0.5 here; staying at 0.2 shows the music delegate is not
    // wired to it.
    game::MenuManager::OnMusicChange.Invoke(1.0f);
    EXPECT_FLOAT_EQ(Source()->volume, 0.2f);
    SceneManager::LoadScene("Two");
    engine.RunFrames(2);
    // The old scene's manager left all three; the new scene's two joined them.
    EXPECT_EQ(game::MenuManager::OnSoundChange.count(), 2u);
    // One handler left and two joined, 1 - 1 + 2 = 2; a handler outliving its scene would make it
    // 3.
    EXPECT_EQ(game::HudVolumeDelegates::OnSoundChange.count(), 2u);
    EXPECT_EQ(game::VehicleSelection::OnSoundChange.count(), 2u);
}

TEST_F(SoundManagerTest, TheLatestCreatedIsTheInstance) {
    SceneManager::LoadNow(1);
    engine.StepFrame();
    EXPECT_EQ(SoundManager::Instance->gameObject()->name(), "New");
}

// A click with no live sound manager plays nothing, and the button's action goes on.
TEST_F(SoundManagerTest, ClickWithoutALiveManagerPlaysNothing) {
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    Destroy(SoundManager::Instance->gameObject());
    engine.StepFrame();
    EXPECT_FALSE(SoundManager::Instance);
    SoundManager::Click(0.65f);
    EXPECT_TRUE(trace::Captured("one_shot").empty());
}

}  // namespace
