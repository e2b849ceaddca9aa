/*
 * Boots a new engine with each starting scene name in turn and checks which clip the music
 * singleton has picked and is playing. It then loads a second scene that holds another copy and
 * checks that the first instance and its clip stay as they were. The populator gives the source a
 * clip of its own, so a scene name that matches nothing shows up as "ContentClip".
 */
#include "shell/MusicManagerNew.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using namespace engine;
using game::MusicManagerNew;

ScenePopulator WithPlayer() {
    return [](Scene&, std::string*) {
        auto* go = GameObject::Create("MusicNew");
        auto* source = go->AddComponent<AudioSource>();
        // With this off, the isPlaying check below passes only if something other than the source
        // itself starts playback.
        source->playOnAwake = false;
        source->clip = AudioClip{"ContentClip", 5.0f};
        auto* m = go->AddComponent<MusicManagerNew>();
        m->selectionMusic = AudioClip{"Selection", 30.0f};
        m->gamePlayMusic = AudioClip{"GamePlay", 30.0f};
        return true;
    };
}

TEST(MusicManagerNewTest, PicksTheClipOnceByTheSceneItIsCreatedIn) {
    struct Case {
        const char* scene;
        const char* clip;
    } cases[] = {{"Menu", "Selection"},
                 {"VehicleSelection", "Selection"},
                 {"New Environment", "GamePlay"},
                 {"new environment", "ContentClip"},
                 {"Splash", "ContentClip"}};
    // The match is exact: "new environment" differs from "New Environment" in case alone and keeps
    // the content clip.
    for (const auto& c : cases) {
        Engine engine;
        SceneManager::SetBuildList({{c.scene, WithPlayer()}, {"Menu", WithPlayer()}});
        ASSERT_TRUE(engine.Boot(0));
        ASSERT_TRUE(MusicManagerNew::instance) << c.scene;
        AudioSource* source = MusicManagerNew::instance->audioSource;
        EXPECT_EQ(source->clip.name, c.clip) << c.scene;
        EXPECT_TRUE(source->isPlaying()) << c.scene;
        // A later scene's copy goes; the first never chooses again.
        MusicManagerNew* first = MusicManagerNew::instance.get();
        SceneManager::LoadScene(1);
        engine.RunFrames(2);
        EXPECT_EQ(MusicManagerNew::instance.get(), first);
        EXPECT_EQ(source->clip.name, c.clip) << c.scene;
    }
}

}  // namespace
