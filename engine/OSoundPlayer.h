#pragma once

#include "engine/OVolumeOut.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace pelloria {

struct EffectSample;

// Short sound effects by number, held in memory. Two modes, as the options
// choose: mode 0 has one voice, which a new sound cuts (or, without restart,
// leaves alone while it plays); mode 1 gives every sound a voice of its own
// whose volume follows the player's volume from -30 dB to 0 dB.
class OSoundPlayer {
public:
    enum Mode { kSingleVoice = 0, kVoicePerSound = 1 };

    OSoundPlayer();
    ~OSoundPlayer();
    OSoundPlayer(const OSoundPlayer&) = delete;
    OSoundPlayer& operator=(const OSoundPlayer&) = delete;

    static OSoundPlayer& Instance();

    // Replaces sound `number` with the file's contents; false when it does not open.
    bool Load(int number, const std::filesystem::path& path);
    // Mode 1 on or off; false (staying in mode 0) when there is no sound output.
    bool SetDirectSound(bool on);
    void Play(int number, bool restart);
    void SetVolume(int volume); // 0..65535
    void Enable(bool on);
    // The edit fields' warning, "bs.wav" beside the game, on the single voice.
    void PlayWarning();

    int GetMode() const { return mode_; }
    int GetVolume() const { return volume_; }
    bool IsEnabled() const { return enabled_; }
    bool HasSound(int number) const { return sounds_.count(number) > 0; }
    // Whether the sound has a voice of its own (a canonical WAV header).
    bool HasOwnVoice(int number) const;
    OVolumeOut& Mixer() { return mixer_; }

    // The voice the single-voice mode plays on.
    static constexpr int kSharedVoice = 0;

private:
    struct Sound {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        bool canonical = false; // may have a voice of its own
        int voice = 0;
        EffectSample* chunk = nullptr; // made once the device is ready
    };

    EffectSample* ChunkOf(Sound& sound);
    void PlayShared(Sound& sound, bool restart);
    void FreeChunks();

    bool enabled_ = true;
    OVolumeOut mixer_{OVolumeOut::kWaveOut};
    int volume_ = 32768;
    int mode_ = kSingleVoice;
    std::map<int, Sound> sounds_;
    Sound warning_;
    int nextVoice_ = 1;
};

} // namespace pelloria
