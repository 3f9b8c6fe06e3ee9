#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace pelloria;

namespace {

void Music(void* level, std::int16_t* stereo, int frames) {
    for (int i = 0; i < 2 * frames; ++i) {
        stereo[i] = static_cast<std::int16_t>(*static_cast<int*>(level));
    }
}

std::vector<std::int16_t> Mixed(int frames) {
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 1234);
    AudioMixer::Mix(out.data(), frames);
    return out;
}

} // namespace

// The music first, then each voice at its level added with saturation, as the
// effects have always been mixed; a voice ends with its samples.
TEST(AudioMixer, VoicesAddOverTheMusicAtTheirLevelAndEnd) {
    int music = 1000;
    AudioMixer::SetMusic(Music, &music);
    const AudioMixer::Samples loud(2 * 3, 32000), quiet(2 * 6, -2000);
    AudioMixer::SetLevel(3, AudioMixer::kFullLevel);
    AudioMixer::SetLevel(5, AudioMixer::kFullLevel / 4);
    AudioMixer::Play(3, loud);
    AudioMixer::Play(5, quiet);
    std::vector<std::int16_t> out = Mixed(4);
    EXPECT_EQ(out[0], 32767 - 500); // 1000 + 32000 clipped, then - 500
    EXPECT_EQ(out[5], 32767 - 500); // both channels alike
    EXPECT_EQ(out[6], 1000 - 500);  // the loud one has ended
    EXPECT_FALSE(AudioMixer::Playing(3));
    EXPECT_TRUE(AudioMixer::Playing(5));
    EXPECT_EQ(AudioMixer::Sounding(5), &quiet);

    AudioMixer::SetMusic(nullptr, nullptr);
    out = Mixed(4);
    EXPECT_EQ(out[0], -500);
    EXPECT_EQ(out[3], -500);
    EXPECT_EQ(out[4], 0); // the quiet one ended too
    EXPECT_FALSE(AudioMixer::Playing(5));

    // Samples about to go stop every voice playing them; a voice out of range plays nothing.
    AudioMixer::Play(1, quiet);
    AudioMixer::Play(2, quiet);
    AudioMixer::Play(AudioMixer::kVoices, quiet);
    AudioMixer::Forget(quiet);
    EXPECT_FALSE(AudioMixer::Playing(1) || AudioMixer::Playing(2));
    EXPECT_EQ(Mixed(2), std::vector<std::int16_t>(4, 0));
}

namespace {
std::vector<bool> switched;
void NoteSwitch(bool quiet) { switched.push_back(quiet); }
} // namespace

// A while with nothing to play rests the output; an effect or the music
// starting wakes it, and sounding music never lets it pause.
TEST(AudioMixer, TheOutputRestsOnlyWhileNothingSounds) {
    switched.clear();
    AudioMixer::SetQuietSwitch(NoteSwitch);
    const int buffer = (AudioMixer::kQuietFrames + 3) / 4; // four buffers make it
    for (int i = 0; i < 3; ++i) {
        Mixed(buffer);
    }
    EXPECT_TRUE(switched.empty());
    Mixed(buffer);
    EXPECT_EQ(switched, std::vector<bool>{true});

    const AudioMixer::Samples effect(2 * 8, 100);
    AudioMixer::Play(0, effect);
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));

    // The effect ends at once, but the music sounds on: never quiet.
    AudioMixer::SetMusicSounding(true);
    for (int i = 0; i < 8; ++i) {
        Mixed(buffer);
    }
    EXPECT_EQ(switched.size(), 2u);
    AudioMixer::SetMusicSounding(false); // paused
    for (int i = 0; i < 4; ++i) {
        Mixed(buffer);
    }
    EXPECT_EQ(switched, (std::vector<bool>{true, false, true}));
    AudioMixer::SetMusicSounding(true); // resumed
    EXPECT_EQ(switched, (std::vector<bool>{true, false, true, false}));
    AudioMixer::SetMusicSounding(false);
    AudioMixer::SetQuietSwitch(nullptr);
}
