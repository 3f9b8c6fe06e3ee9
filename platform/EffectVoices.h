#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelloria {

// A sound effect decoded for the audio device from a WAV file's bytes.
class EffectSample {
public:
    // Nothing when the bytes do not decode; `error` then says why.
    static std::unique_ptr<EffectSample> Decode(const std::vector<std::uint8_t>& bytes,
                                                std::string& error);
    // Free also after the device has closed, so shutting down in any order is safe.
    ~EffectSample();
    EffectSample(const EffectSample&) = delete;
    EffectSample& operator=(const EffectSample&) = delete;

private:
    explicit EffectSample(AudioMixer::Samples samples) : samples_(std::move(samples)) {}
    friend class EffectVoices;
    AudioMixer::Samples samples_; // 16-bit stereo at the device's rate
};

// The audio device's effect voices (0 .. AudioDevice::kChannels - 1): each
// plays one sample at a time at a level of its own. Call only while the
// device is ready.
class EffectVoices {
public:
    static constexpr int kEveryVoice = -1;

    // Starts `sample` on `voice`, cutting what it played.
    static void Play(int voice, const EffectSample& sample);
    // The voice's level (0..1), also for what it plays now.
    static void SetGain(int voice, double gain);
    static bool Playing(int voice);
    static void Halt(int voice);
    // The level music plays at (0..1), which the music players follow.
    static void SetMusicGain(double gain);
};

} // namespace pelloria
