#pragma once

// The one audio output of the game, opened on a thread of its own so that a
// slow or missing sound system never holds up the window. Effects and music
// check Ready() and stay silent until then, or for good when it failed.

#include <string>

namespace pelloria {

class AudioDevice {
public:
    // Frames per mixing buffer: 512 at 44.1 kHz is 11.6 ms, so an effect is
    // heard within about two buffers (23 ms) of being started.
    static constexpr int kBufferFrames = 512;
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32; // effect voices

    static AudioDevice& Instance();

    void OpenAsync(); // starts opening; later calls do nothing
    bool OpenNow();   // opens on this thread (tests, tools); true when ready
    bool Ready() const;
    // The General MIDI sound font the music plays with: the preferred one
    // when it is there, else the installed one; empty when there is none.
    static std::string SoundFont();
    static std::string SystemSoundFont();
    // The pack's own font, cut to the instruments its pieces play.
    static void PreferSoundFont(const std::string& path);
    bool Failed() const;
    // Gives up an opening that has not come back instead of waiting for it;
    // the output then stays silent for the rest of the run.
    void Close();

private:
    AudioDevice() = default;
    ~AudioDevice();
    bool Open();
};

} // namespace pelloria
