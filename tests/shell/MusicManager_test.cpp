/*
 * Drives the music singleton through scene loads, volume delegates and play or stop calls, and
 * reads the outcome from its AudioSource and from the captured "audio" trace. The fixture
 * registers the scenes and starts the capture but leaves booting to each test, so that a test can
 * save a volume factor first. Expected volumes are the base volume 0.8 times the factor. Restarts
 * are counted by "play" records, because a playing source looks the same whether it was restarted
 * or played on.
 */
#include "shell/MusicManager.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/DataManager.h"
#include "shell/HudVolumeDelegates.h"
#include "shell/MenuManager.h"
#include "shell/VehicleSelection.h"

namespace {

using namespace engine;
using game::HudVolumeDelegates;
using game::MenuManager;
using game::MusicManager;
using game::VehicleSelection;
using shell_test::AddMusic;
using shell_test::kGameplayClip;
using shell_test::kMenuClip;

// "Menu" holds the music singleton, "Second" a copy of it, "Plain" nothing.
class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto menu = [](Scene&, std::string*) {
            AddMusic();
            return true;
        };
        auto second = [](Scene&, std::string*) {
            // The copy has its own object name and menu clip, so a test can look for it and tell
            // it from the first.
            AddMusic("SecondMusic", 0.2f)->menuMusic = AudioClip{"OtherMusic", 10.0f};
            return true;
        };
        auto plain = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"Menu", menu}, {"Second", second}, {"Plain", plain}});
        // Capturing starts before any test boots, so the volume record written at start-up is in
        // the trace too; the last test expects it as the first entry.
        trace::StartCapture();
    }
    void TearDown() override { trace::StopCapture(); }
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. The extra
    // frame makes sure the saved factor has been applied before a test reads the volume.
    void Boot() {
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();  // Start
        ASSERT_TRUE(MusicManager::Instance);
    }
    AudioSource* Source() const { return MusicManager::Instance->GetComponent<AudioSource>(); }
    // Each comparison adds 0 or 1, so the result is the number of music starts since the capture
    // began, not since the last call.
    int Plays() const {
        int n = 0;
        for (auto& r : trace::Captured("audio")) n += r["source"] == "music" && r["event"] == "play";
        return n;
    }

    Engine engine;
};

TEST_F(MusicManagerTest, StartScalesTheContentVolumeByTheSavedFactor) {
    // Saved before Boot because the factor is applied at start: 0.8 * 0.5 = 0.4, while the base
    // volume itself stays 0.8.
    game::DataManager::SetMusicVolume(0.5f);
    Boot();
    EXPECT_FLOAT_EQ(Source()->volume, 0.4f);
    EXPECT_FLOAT_EQ(MusicManager::Instance->baseVolume(), 0.8f);
}

// The handler sits on all three scenes' music delegates, so every settings slider moves the music.
TEST_F(MusicManagerTest, EveryMusicDelegateSetsBaseTimesFactor) {
    Boot();
    EXPECT_EQ(MenuManager::OnMusicChange.count(), 1u);
    EXPECT_EQ(HudVolumeDelegates::OnMusicChange.count(), 1u);
    EXPECT_EQ(VehicleSelection::OnMusicChange.count(), 1u);
    struct Case {
        MenuManager::OnChangeAudioSetting* delegate;
        float factor, expected;
    } cases[] = {{&MenuManager::OnMusicChange, 0.3f, 0.24f},
                 {&HudVolumeDelegates::OnMusicChange, 0.0f, 0.0f},
                 {&VehicleSelection::OnMusicChange, 1.0f, 0.8f}};
    // The order of the cases matters. The factor 0 silences the source, and the next case still
    // has to reach 0.8, which works only if each factor is applied to the base volume and not to
    // the current one.
    for (auto& c : cases) {
        c.delegate->Invoke(c.factor);
        EXPECT_FLOAT_EQ(Source()->volume, c.expected);
    }
    // The sound delegates are not the music's.
    MenuManager::OnSoundChange.Invoke(0.1f);
    EXPECT_FLOAT_EQ(Source()->volume, 0.8f);
}

TEST_F(MusicManagerTest, TheSameClipIsNotRestartedButAfterStopItIs) {
    Boot();
    MusicManager& m = *MusicManager::Instance;
    m.PlayMusic(kMenuClip);
    EXPECT_EQ(Source()->clip, kMenuClip);
    EXPECT_TRUE(Source()->loop);
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Plays(), 1);
    m.PlayMenuMusic();
    EXPECT_EQ(Plays(), 1);
    // Stopping also leaves the source with an unnamed clip, so asking for the same clip afterwards
    // counts as a change and adds a play record.
    m.StopMusic();
    EXPECT_FALSE(Source()->isPlaying());
    EXPECT_TRUE(Source()->clip.name.empty());
    m.PlayMenuMusic();
    EXPECT_EQ(Plays(), 2);
    EXPECT_TRUE(Source()->isPlaying());
    m.PlayGameplayMusic();
    EXPECT_EQ(Source()->clip, kGameplayClip);
    EXPECT_EQ(Plays(), 3);
}

TEST_F(MusicManagerTest, NoClipChangesNothing) {
    Boot();
    MusicManager::Instance->PlayMusic(kMenuClip);
    // The mute flag serves as a marker: a request with an unnamed clip must leave it set, along
    // with the clip and the play count.
    Source()->mute = true;
    MusicManager::Instance->PlayMusic(AudioClip{"", 0.0f});
    EXPECT_EQ(Source()->clip, kMenuClip);
    EXPECT_TRUE(Source()->mute);
    EXPECT_EQ(Plays(), 1);
}

TEST_F(MusicManagerTest, ASecondCopyRemovesItselfAndTheFirstPlaysOn) {
    Boot();
    MusicManager* first = MusicManager::Instance.get();
    first->PlayMenuMusic();
    SceneManager::LoadScene("Second");
    engine.RunFrames(3);
    EXPECT_EQ(MusicManager::Instance.get(), first);
    EXPECT_EQ(GameObject::Find("SecondMusic"), nullptr);
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Plays(), 1);
    EXPECT_FLOAT_EQ(Source()->volume, 0.8f);
    // A count of 1 shows that the copy left no handler behind; the next Invoke then has to reach
    // the first instance, giving 0.8 * 0.5 = 0.4.
    EXPECT_EQ(MenuManager::OnMusicChange.count(), 1u);
    MenuManager::OnMusicChange.Invoke(0.5f);
    EXPECT_FLOAT_EQ(Source()->volume, 0.4f);
}

TEST_F(MusicManagerTest, SurvivesSceneLoadsAndUnsubscribesWhenDestroyed) {
    Boot();
    SceneManager::LoadScene("Plain");
    engine.RunFrames(2);
    ASSERT_TRUE(MusicManager::Instance);
    VehicleSelection::OnMusicChange.Invoke(0.25f);
    EXPECT_FLOAT_EQ(Source()->volume, 0.2f);
    Destroy(MusicManager::Instance->gameObject());
    // The destruction is complete only after this frame. The delegates are static and outlive the
    // object, so a handler left on them would refer to a component that is gone.
    engine.StepFrame();
    EXPECT_FALSE(MusicManager::Instance);
    EXPECT_TRUE(MenuManager::OnMusicChange.empty());
    EXPECT_TRUE(HudVolumeDelegates::OnMusicChange.empty());
    EXPECT_TRUE(VehicleSelection::OnMusicChange.empty());
}

TEST_F(MusicManagerTest, TraceShowsEachSwitchWithItsVolume) {
    game::DataManager::SetMusicVolume(0.5f);
    Boot();
    MusicManager::Instance->PlayMenuMusic();
    MusicManager::Instance->StopMusic();
    MusicManager::Instance->PlayGameplayMusic();
    std::vector<std::pair<std::string, std::string>> seen;
    // A record without a clip gives an empty string, which is what the volume and stop entries are
    // compared with.
    for (auto& r : trace::Captured("audio"))
        if (r["source"] == "music") seen.emplace_back(r["event"], r.value("clip", ""));
    std::vector<std::pair<std::string, std::string>> want = {
        {"volume", ""}, {"play", "MenuMusic"}, {"stop", ""}, {"play", "GameplayMusic"}};
    EXPECT_EQ(seen, want);
    // The last record is the gameplay start, so the saved factor still holds after a stop and a
    // change of clip.
    EXPECT_FLOAT_EQ(trace::Captured("audio").back()["volume"].get<float>(), 0.4f);
}

}  // namespace
