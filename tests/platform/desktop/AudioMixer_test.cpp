// Clips as heard: the content's files, and made-up sounds for the names the content has no file for.
#include "desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

float Peak(const desktop::AudioClipData& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

TEST(AudioMixerTest, AContentClipIsReadAtTheMixersRate) {
    const auto click = desktop::AudioMixer::MakeClip(CITYPATROL_CONTENT_DIR "/audio", "Click", 1.0f);
    ASSERT_FALSE(click.samples.empty());
    EXPECT_LT(click.samples.size(), static_cast<size_t>(desktop::AudioMixer::kRate * 5));
    EXPECT_GT(Peak(click), 0.0f);
}

TEST(AudioMixerTest, AClipTheContentLacksIsMadeAudibleForItsLength) {
    for (const char* name : {"PoliceSiren", "CarEngine", "Footsteps", "Whatever"}) {
        const auto clip = desktop::AudioMixer::MakeClip(CITYPATROL_CONTENT_DIR "/audio", name, 2.0f);
        EXPECT_EQ(clip.samples.size(), static_cast<size_t>(2 * desktop::AudioMixer::kRate)) << name;
        EXPECT_GT(Peak(clip), 0.05f) << name;
        EXPECT_LE(Peak(clip), 1.0f) << name;
    }
    // A clip of no stated length still sounds, for a second.
    EXPECT_EQ(desktop::AudioMixer::MakeClip("", "Beep", 0.0f).samples.size(),
              static_cast<size_t>(desktop::AudioMixer::kRate));
}

}  // namespace
