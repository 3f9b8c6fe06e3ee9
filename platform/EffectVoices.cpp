/*
 * Decodes WAV bytes through SDL into 16-bit stereo at the device's rate, and passes voice commands
 * on to AudioMixer, turning 0..1 gains into mixer levels.
 */
#include "platform/EffectVoices.h"

#include "platform/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelloria {

namespace {

int MixerLevel(double gain) {
    // Gains are clamped first: 0.5 gives half of kFullLevel, rounded, and 1.7 gives all of it.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * AudioMixer::kFullLevel));
}

} // namespace

std::unique_ptr<EffectSample> EffectSample::Decode(const std::vector<std::uint8_t>& bytes,
                                                   std::string& error) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec stored; // the file's own format
    Uint8* wav = nullptr;
    Uint32 length = 0;
    // With freesrc set to 1, SDL_LoadWAV_RW closes `memory` itself, whether it succeeds or fails.
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &stored, &wav, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // To the device's format, by SDL's own converter.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, stored.format, stored.channels, stored.freq, AUDIO_S16SYS, 2,
                          AudioDevice::kFrequency) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(wav);
        return nullptr;
    }
    // SDL converts in place and may need len_mult times the input length, so the buffer is sized
    // for that before the WAV data is copied in and freed.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, convert.len_mult));
    std::memcpy(work.data(), wav, length);
    SDL_FreeWAV(wav);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // len_cvt bytes hold len_cvt / 2 sixteen-bit values, rounded down to an even count so every
    // stereo frame keeps both channels: 10 bytes give 4 values.
    AudioMixer::Samples samples(static_cast<std::size_t>(convert.len_cvt) / 2 & ~std::size_t{1});
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
    return std::unique_ptr<EffectSample>(new EffectSample(std::move(samples)));
}

EffectSample::~EffectSample() { AudioMixer::Forget(samples_); }

void EffectVoices::Play(int voice, const EffectSample& sample) {
    AudioMixer::Play(voice, sample.samples_);
}

void EffectVoices::SetGain(int voice, double gain) {
    AudioMixer::SetLevel(voice, MixerLevel(gain));
}

bool EffectVoices::Playing(int voice) { return AudioMixer::Playing(voice); }

void EffectVoices::Halt(int voice) { AudioMixer::Halt(voice); }

void EffectVoices::SetMusicGain(double gain) { AudioMixer::SetMusicLevel(MixerLevel(gain)); }

} // namespace pelloria
