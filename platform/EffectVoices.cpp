#include "platform/EffectVoices.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

Mix_Chunk* ChunkOf(EffectSample* sample) { return reinterpret_cast<Mix_Chunk*>(sample); }

} // namespace

EffectSample* DecodeEffectSample(const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
    }
    return reinterpret_cast<EffectSample*>(chunk);
}

void FreeEffectSample(EffectSample* sample) {
    if (sample) {
        Mix_FreeChunk(ChunkOf(sample));
    }
}

void StopVoice(int voice) { Mix_HaltChannel(voice); }

bool VoicePlaying(int voice) { return Mix_Playing(voice) != 0; }

void SetVoiceGain(int voice, double gain) {
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void PlayOnVoice(int voice, EffectSample* sample) { Mix_PlayChannel(voice, ChunkOf(sample), 0); }

void SetMusicGain(double gain) { Mix_VolumeMusic(static_cast<int>(gain * MIX_MAX_VOLUME + 0.5)); }

} // namespace pelloria
