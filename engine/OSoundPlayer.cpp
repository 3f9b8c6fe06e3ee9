#include "engine/OSoundPlayer.h"

#include "engine/WavFile.h"
#include "platform/AudioDevice.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

constexpr std::uintmax_t kMaxSoundFileSize = 32u << 20;

bool ReadSoundFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    return ReadFileBytes(path, bytes, kMaxSoundFileSize) == FileRead::kOk;
}

} // namespace

OSoundPlayer::OSoundPlayer() = default;

OSoundPlayer::~OSoundPlayer() { FreeSamples(); }

OSoundPlayer& OSoundPlayer::Instance() {
    static OSoundPlayer player;
    return player;
}

void OSoundPlayer::FreeSamples() {
    if (AudioDevice::Instance().Ready()) {
        EffectVoices::Halt(EffectVoices::kEveryVoice);
    }
    warning_.sample.reset();
    for (auto& [number, sound] : sounds_) {
        sound.sample.reset();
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
        if (old->second.sample && AudioDevice::Instance().Ready()) {
            EffectVoices::Halt(old->second.voice);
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

const EffectSample* OSoundPlayer::SampleOf(Sound& sound) {
    if (!sound.sample && !sound.bytes.empty()) {
        std::string error;
        sound.sample = EffectSample::Decode(sound.bytes, error);
        if (!sound.sample) {
            Log("audio", LogLevel::kWarning, sound.path.string() + " does not play: " + error);
            sound.bytes.clear(); // damaged: the game goes on without it
        }
    }
    return sound.sample.get();
}

void OSoundPlayer::PlayShared(Sound& sound, bool restart) {
    if (!restart && EffectVoices::Playing(kSharedVoice)) {
        return; // a sound already playing is not cut
    }
    if (const EffectSample* sample = SampleOf(sound)) {
        EffectVoices::SetGain(kSharedVoice, mixer_.Gain());
        EffectVoices::Play(kSharedVoice, *sample);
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
    const EffectSample* sample = SampleOf(sound);
    if (!sample) {
        return;
    }
    // -3000..0 hundredths of a decibel, as a gain on the line's volume.
    const double hundredths = 3000.0 * (volume_ / 65535.0) - 3000.0;
    EffectVoices::SetGain(sound.voice, mixer_.Gain() * std::pow(10.0, hundredths / 2000.0));
    if (restart || !EffectVoices::Playing(sound.voice)) {
        EffectVoices::Play(sound.voice, *sample);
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
    if (warning_.bytes.empty() && !warning_.sample) {
        ReadSoundFile("bs.wav", warning_.bytes);
    }
    // Played while the game goes on: a warning must not stop the frame.
    PlayShared(warning_, true);
}

} // namespace pelloria
