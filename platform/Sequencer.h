#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace pelloria {

// The MIDI sequencer the music thread drives: one piece at a time.
class Sequencer {
public:
    enum class Mode { kNotReady, kStopped, kPlaying, kPaused };

    virtual ~Sequencer() = default;
    virtual bool Open(const std::filesystem::path& midiFile) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
    virtual Mode Status() = 0;
};

// General MIDI through SDL_mixer and FluidSynth; silent without a device.
std::unique_ptr<Sequencer> MakeMixerSequencer();

} // namespace pelloria
