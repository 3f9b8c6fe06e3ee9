#pragma once

// What the audio device plays: the music, then the effect voices added over
// it one after the other with SDL's saturating mix, as 16-bit stereo at the
// device's rate. Every call may come from any thread.

#include "platform/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace pelloria {

class AudioMixer {
public:
    static constexpr int kFullLevel = 128; // a voice's or the music's level at full volume
    static constexpr int kVoices = AudioDevice::kChannels;

    // Writes the music into a silent buffer; called on the audio thread.
    using MusicSource = void (*)(void* user, std::int16_t* stereo, int frames);
    // Sees what goes out (benchmarks and tests).
    using Tap = void (*)(void* user, const std::int16_t* stereo, int frames);
    // Samples are 16-bit stereo at the device's rate, kept alive by their
    // owner until Forget.
    using Samples = std::vector<std::int16_t>;

    // The audio callback.
    static void Mix(std::int16_t* stereo, int frames);

    static void Play(int voice, const Samples& samples); // from the start, cutting what it played
    static void Halt(int voice);                         // -1: every voice
    static bool Playing(int voice);
    // What the voice plays now, or nothing.
    static const Samples* Sounding(int voice);
    static void SetLevel(int voice, int level); // 0..kFullLevel
    static int Level(int voice);
    // Stops every voice that plays these samples, before they go.
    static void Forget(const Samples& samples);

    static void SetMusicLevel(int level);
    static int MusicLevel();
    static void SetMusic(MusicSource source, void* user); // nullptr: none
    static void SetTap(Tap tap, void* user);

    // Whether the music sounds now (playing, not paused), told by its player.
    static void SetMusicSounding(bool sounding);
    // Called with true once nothing has sounded for kQuietFrames (on the
    // audio thread), and with false when something is to sound again (on
    // the thread that starts it): the device rests its output meanwhile.
    // nullptr: never.
    using QuietSwitch = void (*)(bool quiet);
    static void SetQuietSwitch(QuietSwitch quietSwitch);
    static constexpr int kQuietFrames = 5 * AudioDevice::kFrequency; // five seconds

private:
    static void NoteQuiet(int frames);
    static void Wake();
};

} // namespace pelloria
