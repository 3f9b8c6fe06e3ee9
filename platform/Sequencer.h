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
    // False when there is no output to play on: nothing is wrong with a piece
    // that cannot be opened then.
    virtual bool OutputReady() { return true; }
    virtual bool Open(const std::filesystem::path& midiFile) = 0;
    virtual bool Play() = 0; // false when the piece does not start
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
    virtual Mode Status() = 0;
};

// General MIDI through our own FluidSynth synthesizer, mixed into the game's
// audio output, loading only the instruments a piece sounds; silent without
// a device or a sound font.
std::unique_ptr<Sequencer> MakeFluidSequencer();

} // namespace pelloria
