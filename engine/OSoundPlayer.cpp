/*
 * Keeps sound effects in memory by number as file bytes, decoded into samples the first time they
 * play. Each newly loaded number takes the next free voice from 1 upward; once the device's
 * channels run out, later numbers share voice 0. Play uses voice 0 unless per-sound mode is on and
 * the sound has its own voice. Volume goes through the mixer in single-voice mode and through a
 * per-voice gain in the other mode.
 */
#include "engine/OSoundPlayer.h"

#include "engine/WavFile.h"
#include "platform/AudioDevice.h"
#include "platform/EffectVoices.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

// A 32 MiB limit passed to ReadFileBytes; a larger file makes Load fail.
constexpr std::uintmax_t kMaxSoundFileSize = 32u << 20;

bool ReadSoundFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    return ReadFileBytes(path, bytes, kMaxSoundFileSize) == FileRead::kOk;
}

} // namespace

OSoundPlayer::OSoundPlayer() = default;

OSoundPlayer::~OSoundPlayer() { FreeChunks(); }

OSoundPlayer& OSoundPlayer::Instance() {
    static OSoundPlayer player;
    return player;
}

// Samples are freed even after the device has closed, so the order of
// shutting down does not matter.
void OSoundPlayer::FreeChunks() {
    // Voices are stopped only while the device is ready; samples are freed either way.
    if (AudioDevice::Instance().Ready()) {
        StopVoice(-1);
    }
    for (Sound* sound : {&warning_}) {
        if (sound->chunk) {
            FreeEffectSample(sound->chunk);
            sound->chunk = nullptr;
        }
    }
    for (auto& [number, sound] : sounds_) {
        if (sound.chunk) {
            FreeEffectSample(sound.chunk);
            sound.chunk = nullptr;
        }
    }
}

bool OSoundPlayer::Load(int number, const std::filesystem::path& path) {
    Sound sound;
    // On failure, any sound already under this number stays as it was.
    if (!ReadSoundFile(path, sound.bytes)) {
        return false;
    }
    sound.path = path;
    sound.canonical = ReadCanonicalWav(sound.bytes).has_value();
    auto old = sounds_.find(number);
    if (old != sounds_.end()) {
        // A reloaded number keeps its voice, so repeated loads do not use up voices.
        sound.voice = old->second.voice;
        if (old->second.chunk) {
            if (AudioDevice::Instance().Ready()) {
                StopVoice(old->second.voice);
            }
            FreeEffectSample(old->second.chunk);
        }
    } else {
        // Example: with four channels, the first three numbers get voices 1, 2 and 3, and every
        // later one gets 0.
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

EffectSample* OSoundPlayer::ChunkOf(Sound& sound) {
    if (!sound.chunk && !sound.bytes.empty()) {
        std::string error;
        sound.chunk = DecodeEffectSample(sound.bytes, error);
        if (!sound.chunk) {
            Log("audio", LogLevel::kWarning, sound.path.string() + " does not play: " + error);
            // With bytes empty and no chunk, later calls do not retry, so the warning is logged
            // once.
            sound.bytes.clear(); // damaged: the game goes on without it
        }
    }
    return sound.chunk;
}

void OSoundPlayer::PlayShared(Sound& sound, bool restart) {
    // With restart, PlayOnVoice replaces what the voice is playing.
    if (!restart && VoicePlaying(kSharedVoice)) {
        return; // a sound already playing is not cut
    }
    if (EffectSample* chunk = ChunkOf(sound)) {
        // The shared voice gets only the mixer's gain; in single-voice mode SetVolume sets that
        // mixer.
        SetVoiceGain(kSharedVoice, mixer_.Gain());
        PlayOnVoice(kSharedVoice, chunk);
    }
}

void OSoundPlayer::Play(int number, bool restart) {
    auto found = sounds_.find(number);
    // Returns silently for a disabled player, an unknown number or a device that is not ready,
    // without decoding.
    if (!enabled_ || found == sounds_.end() || !AudioDevice::Instance().Ready()) {
        return;
    }
    Sound& sound = found->second;
    if (mode_ != kVoicePerSound || !HasOwnVoice(number)) {
        PlayShared(sound, restart);
        return;
    }
    EffectSample* chunk = ChunkOf(sound);
    if (!chunk) {
        return;
    }
    // -3000..0 hundredths of a decibel, as a gain on the line's volume.
    const double hundredths = 3000.0 * (volume_ / 65535.0) - 3000.0;
    SetVoiceGain(sound.voice, mixer_.Gain() * std::pow(10.0, hundredths / 2000.0));
    // The gain is set even when the voice keeps playing, so a volume change reaches a sound
    // already under way.
    if (restart || !VoicePlaying(sound.voice)) {
        PlayOnVoice(sound.voice, chunk);
    }
}

void OSoundPlayer::SetVolume(int volume) {
    volume_ = volume;
    // In per-sound mode the mixer is left alone; each voice's gain is computed from volume_.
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
        // The relative path resolves against the working directory; after a failed read the bytes
        // stay empty and the next call tries again.
        ReadSoundFile("bs.wav", warning_.bytes);
    }
    // Played while the game goes on: a warning must not stop the frame.
    PlayShared(warning_, true);
}

} // namespace pelloria
