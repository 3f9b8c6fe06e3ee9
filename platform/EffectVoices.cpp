#include "platform/EffectVoices.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

int MixerLevel(double gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<EffectSample> EffectSample::Decode(const std::vector<std::uint8_t>& bytes,
                                                   std::string& error) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    return std::unique_ptr<EffectSample>(new EffectSample(chunk));
}

EffectSample::~EffectSample() { Mix_FreeChunk(chunk_); }

void EffectVoices::Play(int voice, const EffectSample& sample) {
    Mix_PlayChannel(voice, sample.chunk_, 0);
}

void EffectVoices::SetGain(int voice, double gain) { Mix_Volume(voice, MixerLevel(gain)); }

bool EffectVoices::Playing(int voice) { return Mix_Playing(voice) != 0; }

void EffectVoices::Halt(int voice) { Mix_HaltChannel(voice); }

void EffectVoices::SetMusicGain(double gain) { Mix_VolumeMusic(MixerLevel(gain)); }

} // namespace pelloria
