#include "engine/OSoundPlayer.h"

#include "engine/WavFile.h"
#include "platform/AudioDevice.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

constexpr std::uintmax_t kMaxSoundFileSize = 32u << 20;

bool ReadSoundFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    return ReadFileBytes(path, bytes, kMaxSoundFileSize) == FileRead::kOk;
}

int MixerLevel(double gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

} // namespace

OSoundPlayer::OSoundPlayer() = default;

OSoundPlayer::~OSoundPlayer() { FreeChunks(); }

OSoundPlayer& OSoundPlayer::Instance() {
    static OSoundPlayer player;
    return player;
}

// Chunks are freed even after the device has closed (SDL_mixer allows it),
// so the order of shutting down does not matter.
void OSoundPlayer::FreeChunks() {
    if (AudioDevice::Instance().Ready()) {
        Mix_HaltChannel(-1);
    }
    for (Sound* sound : {&warning_}) {
        if (sound->chunk) {
            Mix_FreeChunk(sound->chunk);
            sound->chunk = nullptr;
        }
    }
    for (auto& [number, sound] : sounds_) {
        if (sound.chunk) {
            Mix_FreeChunk(sound.chunk);
            sound.chunk = nullptr;
        }
    }
}

bool OSoundPlayer::Load(int number, const std::filesystem::path& path) {
    Sound sound;
    if (!ReadSoundFile(path, sound.bytes)) {
        return false;
    }
    sound.path = path;
    sound.canonical = ReadCanonicalWav(sound.bytes).has_value();
    auto old = sounds_.find(number);
    if (old != sounds_.end()) {
        sound.voice = old->second.voice;
        if (old->second.chunk) {
            if (AudioDevice::Instance().Ready()) {
                Mix_HaltChannel(old->second.voice);
            }
            Mix_FreeChunk(old->second.chunk);
        }
    } else {
        sound.voice = nextVoice_ < AudioDevice::kChannels ? nextVoice_++ : kSharedVoice;
    }
    sounds_[number] = std::move(sound);
    return true;
}

bool OSoundPlayer::HasOwnVoice(int number) const {
    auto found = sounds_.find(number);
    return found != sounds_.end() && found->second.canonical && found->second.voice != kSharedVoice;
}

bool OSoundPlayer::SetDirectSound(bool on) {
    const int wanted = on ? kVoicePerSound : kSingleVoice;
    if (wanted == mode_) {
        return true;
    }
    // The device may still be opening: only a device that failed says no.
    if (on && AudioDevice::Instance().Failed()) {
        return false;
    }
    mode_ = wanted;
    return true;
}

Mix_Chunk* OSoundPlayer::ChunkOf(Sound& sound) {
    if (!sound.chunk && !sound.bytes.empty()) {
        SDL_RWops* memory =
            SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
        sound.chunk = memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
        if (!sound.chunk) {
            Log("audio", LogLevel::kWarning,
                sound.path.string() + " does not play: " + Mix_GetError());
            sound.bytes.clear(); // damaged: the game goes on without it
        }
    }
    return sound.chunk;
}

void OSoundPlayer::PlayShared(Sound& sound, bool restart) {
    if (!restart && Mix_Playing(kSharedVoice)) {
        return; // a sound already playing is not cut
    }
    if (Mix_Chunk* chunk = ChunkOf(sound)) {
        Mix_Volume(kSharedVoice, MixerLevel(mixer_.Gain()));
        Mix_PlayChannel(kSharedVoice, chunk, 0);
    }
}

void OSoundPlayer::Play(int number, bool restart) {
    auto found = sounds_.find(number);
    if (!enabled_ || found == sounds_.end() || !AudioDevice::Instance().Ready()) {
        return;
    }
    Sound& sound = found->second;
    if (mode_ != kVoicePerSound || !HasOwnVoice(number)) {
        PlayShared(sound, restart);
        return;
    }
    Mix_Chunk* chunk = ChunkOf(sound);
    if (!chunk) {
        return;
    }
    // -3000..0 hundredths of a decibel, as a gain on the line's volume.
    const double hundredths = 3000.0 * (volume_ / 65535.0) - 3000.0;
    Mix_Volume(sound.voice, MixerLevel(mixer_.Gain() * std::pow(10.0, hundredths / 2000.0)));
    if (restart || !Mix_Playing(sound.voice)) {
        Mix_PlayChannel(sound.voice, chunk, 0);
    }
}

void OSoundPlayer::SetVolume(int volume) {
    volume_ = volume;
    if (mode_ == kSingleVoice) {
        mixer_.SetVolume(volume);
    }
}

void OSoundPlayer::Enable(bool on) { enabled_ = on; }

void OSoundPlayer::PlayWarning() {
    if (!AudioDevice::Instance().Ready()) {
        return;
    }
    if (warning_.bytes.empty() && !warning_.chunk) {
        ReadSoundFile("bs.wav", warning_.bytes);
    }
    // Played while the game goes on: a warning must not stop the frame.
    PlayShared(warning_, true);
}

} // namespace pelloria
